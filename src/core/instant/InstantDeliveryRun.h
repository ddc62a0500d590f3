#pragma once
#include "notify/ExportOutcome.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

class Database;

// The export run that follows saves: the files of the given facilities for the moment, written as
// the export writes them and recorded in the ledger as written after a save. Nothing is shown:
// the notices a run would show go to its result, so the operator's typing is not interrupted.
class InstantDeliveryRun {
public:
    struct Result {
        ExportOutcome outcome;
        QStringList notices; // what the run would have shown
    };

    // Never raises: a run that could not start marks the facilities' waiting notifications with
    // the reason, and a facility the run passed over (switched off, gone) settles them.
    static Result run(Database &db, const QList<qint64> &facilityIds, const QDateTime &moment);
};
