#pragma once
#include "backup/BackupCopy.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// The folder "yedek" beside the register, which holds one copy per day (qrt-YYYYMMDD.db) and the
// registers that a restore put aside (qrt-geri-yukleme-oncesi-<time>.db). A server register's
// copies take the same names with their own ending (.dump), so that the same keeping rules apply
// and neither series is ever offered for the other. The copies hold identity data, so the folder
// is the owner's alone: a folder that is a link or belongs to another account is refused, never
// changed.
class BackupFolder {
public:
    static constexpr const char *kFolderName = "yedek";
    // The endings of a register file's copies and of a server register's pg_dump copies.
    static constexpr const char *kFileCopyEnding = ".db";
    static constexpr const char *kServerCopyEnding = ".dump";

    explicit BackupFolder(const QString &registerPath, const char *ending = kFileCopyEnding);

    QString path() const { return m_path; }
    QString copyPathFor(const QDate &day) const;
    QString beforeRestorePathFor(const QDateTime &moment) const;
    // Where a day's copy that failed its check is set aside.
    QString brokenPathFor(const QDate &day, const QDateTime &moment) const;
    // The beginning of the name of a day's copy while it is being written.
    static QString temporaryStemFor(const QDate &day, const char *ending = kFileCopyEnding);
    // The day of a daily copy's file name; nothing for any other name.
    static std::optional<QDate> dayOfCopy(const QString &fileName, const char *ending = kFileCopyEnding);
    // The daily copies, newest first.
    QList<BackupCopy> copies() const;
    // The registers a restore put aside, newest first.
    QList<BackupCopy> keptBeforeRestore() const;

    // Creates the folder owner-only, or narrows one of ours found wider. Throws AppError when it
    // cannot be created, or is a link or another account's.
    void prepare() const;
    // Throws AppError when the folder is there but is a link, no folder or another account's.
    void requireTrusted() const;
    // Removes what a start killed while it wrote a copy left behind. Throws AppError.
    void removeUnfinishedCopies() const;
    // Removes the daily copies the keeping rules no longer keep (BackupRetention). Throws AppError
    // naming the ones that could not be removed.
    void removeCopiesNoLongerKept() const;

private:
    QString m_path;
    const char *m_ending;
};
