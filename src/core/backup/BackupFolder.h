#pragma once
#include "backup/BackupCopy.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// The folder "yedek" beside the register, which holds one copy per day (qrt-YYYYMMDD.db) and the
// registers that a restore put aside (qrt-geri-yukleme-oncesi-<time>.db). The copies hold
// identity data, so the folder is the owner's alone: a folder that is a link or belongs to
// another account is refused, never changed.
class BackupFolder {
public:
    static constexpr const char *kFolderName = "yedek";

    explicit BackupFolder(const QString &registerPath);

    QString path() const { return m_path; }
    QString copyPathFor(const QDate &day) const;
    QString beforeRestorePathFor(const QDateTime &moment) const;
    // Where a day's copy that failed its check is set aside.
    QString brokenPathFor(const QDate &day, const QDateTime &moment) const;
    // The beginning of the name of a day's copy while it is being written.
    static QString temporaryStemFor(const QDate &day);
    // The day of a daily copy's file name; nothing for any other name.
    static std::optional<QDate> dayOfCopy(const QString &fileName);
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

private:
    QString m_path;
};
