#pragma once
#include "backup/BackupCopy.h"
#include "backup/BackupFolder.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// The copies of a server register in the desk's backup folder ("yedek" beside where qrt.db would
// be): one pg_dump copy per day, qrt-YYYYMMDD.dump, named and listed by BackupFolder with the
// server copies' ending, so that the same keeping rules and the same "copy of today" apply. The
// other ending keeps the two apart: a server copy is never offered where a register file is
// expected, and a folder used by both keeps both series.
class ServerBackupFolder {
public:
    explicit ServerBackupFolder(const QString &registerPath);

    QString path() const { return m_folder.path(); }
    const BackupFolder &folder() const { return m_folder; }

    QString copyPathFor(const QDate &day) const;
    QString brokenPathFor(const QDate &day, const QDateTime &moment) const;
    // Where the register's state is kept just before a copy is restored into it.
    QString beforeRestorePathFor(const QDateTime &moment) const;
    static QString temporaryStemFor(const QDate &day);
    static std::optional<QDate> dayOfCopy(const QString &fileName);
    // The daily server copies, newest first.
    QList<BackupCopy> copies() const;
    // The states a restore kept, newest first.
    QList<BackupCopy> keptBeforeRestore() const;

private:
    BackupFolder m_folder;
};
