/*
 * Judges whether a client folder lets other accounts replace its entries, and words a Turkish
 * notice when it does. notice stats the folder, passes its mode and whether its group is the
 * user's private group to isRisky, and shows the mode in octal.
 */
#include "notify/ClientFolderRisk.h"

#include <QDir>
#include <QFile>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

QString ClientFolderRisk::notice(const QString &folder, const QString &clientName)
{
    struct stat status {};
    // stat follows links, so a link to a folder is judged by the folder itself.
    if (folder.isEmpty() || ::stat(QFile::encodeName(folder).constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        return {};
    if (!isRisky(status.st_mode, groupIsUsersOwn(status.st_gid)))
        return {};
    // Permission and special bits as four octal digits; mode 040777 gives "0777".
    const QString mode = QStringLiteral("%1").arg(status.st_mode & 07777, 4, 8, QLatin1Char('0'));
    return QStringLiteral("%1 klasörüne (%2) başka hesaplar da yazabiliyor ve klasörün yapışkan biti yok (izinler "
                          "%3). Bildirim dosyaları bu klasöre yine yazılıyor, ancak o hesaplar bu dosyaları silebilir ya da yerlerine "
                          "kendi dosyalarını koyabilir. Klasöre yapışkan bit verin (chmod +t) ya da yazma iznini "
                          "yalnızca sizin ve resmî programın hesabına bırakın.")
        .arg(clientName, QDir::toNativeSeparators(folder), mode);
}

bool ClientFolderRisk::isRisky(unsigned mode, bool groupIsUsersOwn)
{
    // With the sticky bit only owners may remove or rename entries, so any write permission is
    // then accepted.
    if (mode & S_ISVTX)
        return false;
    // Examples: 0775 with a shared group is risky, 0775 with the user's own group is not, 1777 is
    // not.
    return (mode & S_IWOTH) || ((mode & S_IWGRP) && !groupIsUsersOwn);
}

// Debian gives every user a group of the same name with nobody else in it: a folder writable by
// that group is writable by the user alone.
bool ClientFolderRisk::groupIsUsersOwn(unsigned groupId)
{
    const passwd *user = ::getpwuid(::geteuid());
    // The group must be the effective user's primary group.
    if (!user || user->pw_gid != groupId)
        return false;
    const group *own = ::getgrgid(groupId);
    if (!own || QString::fromLocal8Bit(own->gr_name) != QString::fromLocal8Bit(user->pw_name))
        return false;
    // Any listed member other than the user makes the group shared; an empty member list passes.
    for (char **member = own->gr_mem; member && *member; ++member) {
        if (QString::fromLocal8Bit(*member) != QString::fromLocal8Bit(user->pw_name))
            return false;
    }
    return true;
}
