#pragma once
#include <QList>

class Database;
class ExportOutcome;

// What the files of a run prove, written after its ledger rows whatever started the run:
// - a facility's written file settles every notification of that facility that was waiting when
//   the run began (with the ledger row of the file);
// - each guest in a written file whose first notification is not yet recorded gets this file's
//   ledger row and the moment the file was on disk;
// - a departure saved before the run gets the first file of the guest's facility code that no
//   longer carries her;
// - a facility that got no file marks its waiting notifications with the attempt and the reason.
// A run for another day than the one it runs on proves nothing of this.
class NotificationProof {
public:
    // ledgerKeys holds the ledger row of each facility of the outcome, in its order. Runs in one
    // transaction; throws the engine's error with nothing of it written.
    static void record(Database &db, const ExportOutcome &outcome, const QList<qint64> &ledgerKeys);
};
