#pragma once
#include "notify/ExportOutcome.h"

#include <QChar>
#include <QDate>
#include <QList>
#include <QString>
#include <functional>

class Database;

// Writes the files of missed days late: for each missed day (MissedDays), oldest first, one run
// for the facilities missing it, with that day and the current time of day as its moment. The
// ledger marks the rows late. The catch-up shows no message windows: it runs at a start or
// before a scheduled export, where nobody waits for it; what it did goes to the trace, the
// ledger and the warning bar.
class MissedDayCatchUp {
public:
    struct Result {
        bool ran = true;    // false: the settings or the register stopped it
        QString failure;    // why it did not run
        QList<ExportOutcome> days; // one per missed day tried
        int filesWritten() const;
        int filesNotWritten() const;
        // Every missed day of every facility got its file with every present guest.
        bool allDelivered() const;
    };
    using Trace = std::function<void(const QString &line)>;

    // Never throws. `source` is the ledger's KAYNAK of the rows; every line of the trace is
    // complete, without the line break. Nothing is traced when no day is missing.
    static Result run(Database &db, const QDate &today, QChar source, const Trace &trace = {});

private:
    static ExportOutcome writeDay(Database &db, const QDate &day, const QSet<qint64> &facilities, QChar source);
    static void traceDay(const ExportOutcome &outcome, const Trace &trace);
};
