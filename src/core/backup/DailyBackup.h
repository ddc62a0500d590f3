#pragma once
#include <QDate>
#include <QString>
#include <functional>
#include <memory>

class BackupProgress;
class Database;

// The day's copy of the register, made at the first interactive start of a day, before the
// program opens the register, so that a copy never holds a half-applied upgrade of the tables.
// A day's copy is whole or absent: it is written under a temporary name and takes the day's name
// only after it has passed its check; a copy found under the day's name is checked before it is
// trusted, and one that fails is set aside under a name of its own and made again.
class DailyBackup {
public:
    enum class Outcome {
        NoRegister,       // nothing to copy yet: the first start creates the register
        AlreadyMadeToday, // an earlier start of the day made the copy, and it passed its check
        Made,
        RegisterInUse,    // another running copy of the program holds the register
        NotADatabase,     // the opening that follows reports it with the same engine text
    };
    // How closely a copy found under the day's name is looked at before it is trusted.
    enum class Trust {
        Structure, // at start: a glance that finds a copy stopped half way or left empty
        Integrity, // before an erasure: every page read (the engine's integrity check) as well
    };
    using ProgressSource = std::function<std::unique_ptr<BackupProgress>()>;

    // Makes the copy for `today` when there is none yet (or the one there failed its check),
    // then removes the copies no longer kept. A failure leaves every earlier copy in place and
    // no file under the day's name. A broken copy set aside is reported through ErrorSink.
    // Throws AppError (also when the operator cancelled the copy).
    static Outcome makeCopy(const QString &registerPath, const QDate &today, Trust trust = Trust::Structure,
                            BackupProgress *progress = nullptr);
    // The same from the program's own open connection to the register.
    static Outcome makeCopyFrom(Database &openRegister, const QString &registerPath, const QDate &today);

    // The call at start-up: does nothing in the unattended run; reports a failure once and never
    // stops the start. Shows its progress through the source set with setProgressSource.
    static void atInteractiveStart(const QString &registerPath);
    static void setProgressSource(ProgressSource source);
    // Makes today's copy when there is none yet (or the one there is not sound), from the open
    // connection when one is given; throws AppError when there is still no sound copy after that,
    // for work that must not start without a copy of the register as it was. An open server
    // register gets its pg_dump copy (ServerDailyBackup) in the folder beside registerPath.
    static void requireCopyOfToday(const QString &registerPath, Database *openRegister = nullptr);

private:
    static Outcome makeWith(const QString &registerPath, const QDate &today, Trust trust,
                            const std::function<void(const QString &target)> &write);
    static bool trustExisting(const QString &registerPath, const QDate &today, Trust trust);
    static ProgressSource &progressSource();
};
