#pragma once
#include <QString>

// When a guest counts as present: on the day of arrival and on every day up to the one before
// departure; without a departure day (or one that is not read as a date), on every day from the
// arrival on. A guest who arrives and leaves on the same day is present on that day. Every list
// and export of present guests builds its statement from this one condition.
class PresentOnDay {
public:
    // The condition, in parentheses, that a stay of MISAFIR is present on `day` (an SQL
    // expression: a parameter such as ":tarih", or "date('now','localtime')"). `stay` names the
    // stays' table or its alias in the statement ("M"); empty leaves the columns unqualified.
    static QString condition(const QString &day = QStringLiteral(":tarih"), const QString &stay = {});

    // The last day a stay is present, from its departure (an SQL expression, "AYRILISTARIH" or a
    // guarded form of it): the day before; NULL when the departure is not read as a date.
    static QString lastDay(const QString &departure = QStringLiteral("AYRILISTARIH"));
};
