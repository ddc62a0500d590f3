#pragma once
#include <QString>

class SqlDialect;

// The statement of the notification history window: every run of the ledger with its facility's
// name, the result and the source as the operator reads them ("Evet", "Zamanlanmış, geç"), newest
// first. It keeps the macros "&filter" and "&having" of the filter bar, which filters on the two
// texts by their names as on every other column.
class NotificationHistoryStatement {
public:
    // The embedded register's text, or the server's beside it when the register is on the server.
    static QString text(const SqlDialect &dialect);
};
