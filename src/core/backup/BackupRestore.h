#pragma once
#include <QDateTime>
#include <QString>
#include <functional>

// Puts a copy in place of the register so that the restore finishes or never happened. The copy
// is prepared beside the register under a temporary name, gets every erasure recorded in the
// register in use, and takes the register's place in one rename; the register in use is kept in
// the backup folder as qrt-geri-yukleme-oncesi-<time>.db, so that a restore can itself be undone.
// A record written before the first change (RestoreRecord) lets the next start finish or undo a
// restore that was cut off (UnfinishedRestore).
class BackupRestore {
public:
    // Told the name of each step as it is done (the tests stop the program there).
    using StepObserver = std::function<void(const char *step)>;

    // Throws AppError when the copy is not a sound database; nothing has changed then.
    static void checkCopy(const QString &copyPath);

    // Restores `copyPath`. The caller has closed its connection to the register first. On failure
    // before the copy took the register's place nothing has changed and AppError is thrown.
    // Returns where the previous register was kept (empty when there was none).
    static QString putInPlace(const QString &registerPath, const QString &copyPath, const QDateTime &moment,
                              const StepObserver &observer = {});

    // Removes the restored copy a restore was preparing (with its journal).
    static void removePreparedCopies(const QString &registerPath);

private:
    static QString freeKeptPath(const QString &registerPath, const QDateTime &moment);
    static QString prepareCopy(const QString &registerPath, const QString &copyPath, bool hadRegister);
    static void keepRegister(const QString &registerPath, const QString &keptPath);
};
