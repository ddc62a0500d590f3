/*
 * Wraps a BackupFolder built with the server copies' ending and forwards each call to it: the
 * instance calls go to m_folder, and the static ones pass that ending in. Server copies thus get
 * the same naming, listing and keeping rules as register copies.
 */
#include "backup/ServerBackupFolder.h"

ServerBackupFolder::ServerBackupFolder(const QString &registerPath)
    : m_folder(registerPath, BackupFolder::kServerCopyEnding)
{
}

QString ServerBackupFolder::copyPathFor(const QDate &day) const
{
    return m_folder.copyPathFor(day);
}

QString ServerBackupFolder::brokenPathFor(const QDate &day, const QDateTime &moment) const
{
    return m_folder.brokenPathFor(day, moment);
}

QString ServerBackupFolder::beforeRestorePathFor(const QDateTime &moment) const
{
    return m_folder.beforeRestorePathFor(moment);
}

QString ServerBackupFolder::temporaryStemFor(const QDate &day)
{
    return BackupFolder::temporaryStemFor(day, BackupFolder::kServerCopyEnding);
}

std::optional<QDate> ServerBackupFolder::dayOfCopy(const QString &fileName)
{
    return BackupFolder::dayOfCopy(fileName, BackupFolder::kServerCopyEnding);
}

QList<BackupCopy> ServerBackupFolder::copies() const
{
    return m_folder.copies();
}

QList<BackupCopy> ServerBackupFolder::keptBeforeRestore() const
{
    return m_folder.keptBeforeRestore();
}
