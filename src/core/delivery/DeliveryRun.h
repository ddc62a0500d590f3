#pragma once
#include "notify/ExportOutcome.h"

#include <QChar>
#include <QDateTime>
#include <QList>

class Database;

// One export run as every caller starts it: the files for the day of the moment, then the
// ledger's rows with the source that asked for the run, then what the files prove per guest.
class DeliveryRun {
public:
    // Raises what the export raises when it cannot run (settings, register). A ledger that
    // cannot be written is reported as an error message and kept in the outcome (the run then
    // counts as not delivered in full); it never undoes a file.
    // With onlyFacilities (IDTESISLER) only those active facilities are written.
    static ExportOutcome run(Database &db, const QDateTime &moment, QChar source,
                             const QList<qint64> &onlyFacilities = {});
    // The same on the register of the process.
    static ExportOutcome run(const QDateTime &moment, QChar source, const QList<qint64> &onlyFacilities = {});
};
