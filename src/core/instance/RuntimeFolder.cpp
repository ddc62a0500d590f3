/*
 * Picks the folders where this user's local sockets live. choose keeps each candidate that is
 * non-empty, short enough and passes refusalOf, drops duplicates, then appends the folder that
 * ownFolderIn makes below the given parent; the first kept folder is the one that answers.
 * refusalOf checks the entry itself without following links, and refusalOfParent checks that the
 * parent cannot let another account swap that folder for its own.
 */
#include "instance/RuntimeFolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A parent in which another account could rename our folder away and put its own in its place
// is not a safe place for it: it must be writable by its owner alone, or sticky (as /tmp is).
QString refusalOfParent(const QString &parent)
{
    struct stat status {};
    if (::stat(QFile::encodeName(parent).constData(), &status) != 0)
        return QStringLiteral("%1 klasörüne erişilemedi. (%2)").arg(parent, systemText(errno));
    // A parent owned by root or by this user passes only when group and others cannot write it, or
    // when the sticky bit stops them from renaming entries they do not own; a root-owned folder
    // with mode 1777 passes on the sticky bit.
    const bool ownedSafely = status.st_uid == ::geteuid() || status.st_uid == 0;
    const bool othersMayWrite = (status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    if (ownedSafely && (!othersMayWrite || (status.st_mode & S_ISVTX)))
        return {};
    return QStringLiteral("%1 klasöründe başka hesaplar birbirinin klasörlerini değiştirebilir").arg(parent);
}

bool fits(const QString &folder)
{
    return QFile::encodeName(folder).size() <= RuntimeFolder::kLongestFolderBytes;
}

} // namespace

QString RuntimeFolder::refusalOf(const QString &folder)
{
    struct stat status {};
    // lstat rather than stat, so a symbolic link at the path is reported as a link instead of
    // being followed.
    if (::lstat(QFile::encodeName(folder).constData(), &status) != 0)
        return QStringLiteral("%1 klasörüne erişilemedi. (%2)").arg(folder, systemText(errno));
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("%1 bir klasör değil, bir bağlantı").arg(folder);
    if (!S_ISDIR(status.st_mode))
        return QStringLiteral("%1 bir klasör değil").arg(folder);
    if (status.st_uid != ::geteuid())
        return QStringLiteral("%1 klasörü başka bir hesaba ait (kullanıcı kimliği %2)").arg(folder).arg(status.st_uid);
    // The mask keeps all twelve mode bits, so setuid, setgid and sticky bits are refused too; for
    // example, mode 0750 fails and is printed as 750.
    if ((status.st_mode & 07777) != 0700)
        return QStringLiteral("%1 klasörüne başka hesaplar da erişebilir (izinleri %2, 700 olmalı)")
            .arg(folder)
            .arg(status.st_mode & 07777, 3, 8, QLatin1Char('0'));
    return {};
}

QString RuntimeFolder::ownFolderIn(const QString &parent, QString *refusal)
{
    const QString folder = QDir(parent).filePath(QStringLiteral("selvane-%1").arg(::geteuid()));
    if (QString parentRefusal = refusalOfParent(parent); !parentRefusal.isEmpty()) {
        *refusal = parentRefusal;
        return {};
    }
    const QByteArray path = QFile::encodeName(folder);
    // mkdir fails with EEXIST when the folder is already there, and that case falls through to the
    // same check as a new folder.
    if (::mkdir(path.constData(), 0700) == 0) {
        // The umask may have taken bits away; the folder is ours and new, so it gets exactly 700.
        const int descriptor = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (descriptor >= 0) {
            ::fchmod(descriptor, 0700);
            ::close(descriptor);
        }
    } else if (errno != EEXIST) {
        *refusal = QStringLiteral("%1 klasörü oluşturulamadı. (%2)").arg(folder, systemText(errno));
        return {};
    }
    // Made just now or found: either way it is checked, since another account may have made it first.
    *refusal = refusalOf(folder);
    return refusal->isEmpty() ? folder : QString();
}

RuntimeFolder::Folders RuntimeFolder::choose(const QString &sessionFolder, const QString &systemFolder,
                                             const QString &ownFolderParent)
{
    Folders folders;
    // When XDG_RUNTIME_DIR names /run/user/<uid> itself, the duplicate check keeps that folder
    // only once.
    for (const QString &candidate : {sessionFolder, systemFolder}) {
        if (!candidate.isEmpty() && fits(candidate) && refusalOf(candidate).isEmpty() &&
            !folders.searched.contains(candidate))
            folders.searched << candidate;
    }
    QString ownRefusal;
    const QString own = ownFolderIn(ownFolderParent, &ownRefusal);
    if (!own.isEmpty() && fits(own))
        folders.searched << own;
    // When no folder is left, the reason is the own folder's refusal, or the length reason when
    // the own folder was made but its path is too long.
    if (folders.searched.isEmpty()) {
        folders.refusal = own.isEmpty() ? ownRefusal : QStringLiteral("%1 yolu yerel soket için çok uzun").arg(own);
        return folders;
    }
    folders.answering = folders.searched.first();
    return folders;
}

RuntimeFolder::Folders RuntimeFolder::forThisUser()
{
    return choose(qEnvironmentVariable("XDG_RUNTIME_DIR"), QStringLiteral("/run/user/%1").arg(::geteuid()),
                  QStringLiteral("/tmp"));
}
