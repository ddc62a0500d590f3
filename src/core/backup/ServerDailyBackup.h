#pragma once
#include <QDate>
#include <QString>

class Database;

// The day's copy of a server register, taken with pg_dump by the desk that writes the
// notification files, at its first start of the day, into that desk's backup folder
// (ServerBackupFolder: yedek/qrt-YYYYMMDD.dump). The same rules as the copies of a register file:
// written under a temporary name, owner-only, and given the day's name only after pg_restore has
// read it back; a copy under the day's name that cannot be read back is set aside and made again;
// the copies no longer kept (BackupRetention) are removed after a new one is made.
class ServerDailyBackup {
public:
    enum class Outcome {
        AlreadyMadeToday,
        Made,
        Skipped, // not this desk's work: the unattended run, a desk that does not write the files, an embedded register
        Failed,  // reported; the program goes on without today's copy
    };

    // Makes today's copy of the open server register when there is none yet. `registerPath` is
    // where qrt.db would be; the copies go to the folder beside it. Throws AppError with the
    // tool's text; every earlier copy is then left in place and no file takes the day's name.
    static Outcome makeCopy(Database &openRegister, const QString &registerPath, const QDate &today);

    // The call at start-up, once the server register is open: only in the window, only on the
    // desk that writes the notification files (NotificationWriterDesk), only for a server
    // register. A failure is reported once and never stops the start.
    static Outcome atWriterDeskStart(Database &openRegister, const QString &registerPath = QStringLiteral("qrt.db"));

    // For work that must not start without a copy of the register as it was (an erasure): makes
    // today's copy when there is none, on whichever desk does the work. Throws AppError when there
    // is still no sound copy of today after that.
    static void requireCopyOfToday(Database &openRegister, const QString &registerPath);

    // Whether the open register is a server register (shared by desks, copied with pg_dump).
    static bool isServerRegister(Database &openRegister);

private:
    static bool trustExisting(const QString &registerPath, const QDate &today);
};
