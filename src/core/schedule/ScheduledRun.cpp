/*
 * Keeps a run's program and its folder, absolute and cleaned, and derives the folder's id from
 * that folder.
 */
#include "schedule/ScheduledRun.h"

#include <QCryptographicHash>
#include <QDir>

ScheduledRun::ScheduledRun(const QString &folder, const QString &program)
    : m_folder(QDir::cleanPath(QDir(folder).absolutePath())), m_program(program)
{
}

QString ScheduledRun::id() const
{
    // The first 8 hex digits of the SHA-1 of the cleaned path.
    return QString::fromLatin1(QCryptographicHash::hash(m_folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
}
