#pragma once
#include <QString>

class Database;

// What the register holds for notifying at once, added to a register of any age at every start:
//   BEKLEYENBILDIRIM   one row per save that changed what a facility's file holds, written by a
//                      trigger in the same statement (so the same transaction) as the save; it
//                      waits until a file of that facility is written (_IDBILDIRIMLER, the ledger
//                      row) and records the last attempt that failed and why.
//   MISAFIRBILDIRIM    per stay: when it was first saved, the first file that carried it, and for
//                      a departure when it was saved and the first later file without the guest.
//   CALISMA            the sessions of the open program (start and last sign of life), for the
//                      hours in which it was not running.
//   AYAR.OTOBILDIR, AYAR.OTOBILDIRGECIKME (seconds), AYAR.BILDIRIMALARMDAKIKA (minutes)
// The triggers are dropped and created again at every start, so a register always carries the
// current rules of which saves count.
class InstantSchema {
public:
    static constexpr const char *kEnabledColumn = "OTOBILDIR";
    static constexpr const char *kDelayColumn = "OTOBILDIRGECIKME";
    static constexpr const char *kAlarmColumn = "BILDIRIMALARMDAKIKA";

    // The stay columns a notification file carries: a change of any other column (the notes, the
    // departure time) changes no file, unless it changes whether the stay is present today.
    static const char *const kFileColumns[];

    // Adds what is missing and renews the triggers; running it again changes nothing else.
    static void ensure(Database &db);

    // The tables above as the embedded register's statements (the server register translates them).
    static QString tablesSql();

    // The engine's expression for "the stay r is present today" (r is old, new or a table name).
    static QString presentTodaySql(const QString &row);
};
