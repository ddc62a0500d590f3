/*
 * Decides whether there is room for the start-up VACUUM on the register's disk, and on the
 * engine's temporary folder when that lies on another device, and runs VACUUM only then. diskOf
 * reads each folder's device and free bytes, temporaryFolder repeats the engine's choice of
 * folder, and the needed functions add a margin to the register's size. runIfRoom returns
 * shortage's Turkish warning, or one built from a failed VACUUM's AppError, instead of throwing;
 * an empty text means VACUUM ran.
 */
#include "sqlite/StartupVacuum.h"

#include "db/AppError.h"
#include "db/DatabaseError.h"
#include "sqlite/SqliteConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

struct Disk {
    bool known = false;
    dev_t device = 0;
    qint64 freeBytes = 0;
};

// known stays false when either call fails, and shortage then gives no judgement.
Disk diskOf(const QString &folder)
{
    Disk disk;
    struct stat status {};
    struct statvfs space {};
    const QByteArray name = QFile::encodeName(folder);
    if (::stat(name.constData(), &status) != 0 || ::statvfs(name.constData(), &space) != 0)
        return disk;
    disk.known = true;
    disk.device = status.st_dev;
    // What an ordinary account may still use; the reserve kept for root is no room to plan with.
    disk.freeBytes = qint64(space.f_bavail) * qint64(space.f_frsize);
    return disk;
}

QString megabytes(qint64 bytes)
{
    // Binary megabytes with a Turkish decimal comma: 1572864 bytes shows as "1,5 MB".
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(double(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB");
}

} // namespace

qint64 StartupVacuum::margin(qint64 registerSize)
{
    // At least 1 MiB, otherwise 5 percent: a 10 MiB register gets 1 MiB, a 100 MiB one 5 MiB.
    return std::max<qint64>(1024 * 1024, registerSize / 20);
}

qint64 StartupVacuum::neededOnRegisterDisk(qint64 registerSize, bool sameDisk)
{
    const qint64 journal = registerSize + margin(registerSize);
    // On one device the journal and the temporary copy add up: a 100 MiB register needs 105 MiB on
    // its own disk, or 210 MiB when the disk is shared.
    return sameDisk ? journal + neededOnTemporaryDisk(registerSize) : journal;
}

qint64 StartupVacuum::neededOnTemporaryDisk(qint64 registerSize)
{
    return registerSize + margin(registerSize);
}

// The engine's own order on Unix: SQLITE_TMPDIR, TMPDIR, then the usual folders, the first that
// is a folder it may write to.
QString StartupVacuum::temporaryFolder()
{
    QStringList candidates;
    for (const char *variable : {"SQLITE_TMPDIR", "TMPDIR"}) {
        if (qEnvironmentVariableIsSet(variable))
            candidates << qEnvironmentVariable(variable);
    }
    candidates << QStringLiteral("/var/tmp") << QStringLiteral("/usr/tmp") << QStringLiteral("/tmp");
    for (const QString &folder : std::as_const(candidates)) {
        const QByteArray name = QFile::encodeName(folder);
        struct stat status {};
        // An empty variable is skipped, and a folder counts only if it is a directory the program
        // can both write to and enter.
        if (!folder.isEmpty() && ::stat(name.constData(), &status) == 0 && S_ISDIR(status.st_mode)
            && ::access(name.constData(), W_OK | X_OK) == 0)
            return folder;
    }
    // With no usable candidate, the working folder is named.
    return QStringLiteral(".");
}

QString StartupVacuum::shortage(const QString &registerPath)
{
    const QFileInfo registerFile(registerPath);
    if (!registerFile.exists())
        return {};
    const qint64 size = registerFile.size();
    const Disk registerDisk = diskOf(registerFile.absolutePath());
    const Disk temporaryDisk = diskOf(temporaryFolder());
    if (!registerDisk.known || !temporaryDisk.known)
        return {}; // nothing to judge by: the engine's own error will say it, if any
    // Device numbers from stat tell whether the two folders share one file system.
    const bool sameDisk = registerDisk.device == temporaryDisk.device;
    const qint64 neededHere = neededOnRegisterDisk(size, sameDisk);
    const QString lead = QStringLiteral("Kayıt dosyası sıkıştırılmadı (VACUUM atlandı): ");
    if (registerDisk.freeBytes < neededHere)
        return lead
               + QStringLiteral("kayıt dosyasının bulunduğu diskte %1 boş yer var, sıkıştırma için %2 gerekiyor. "
                                "Program normal çalışır; diskte yer açın.")
                     .arg(megabytes(registerDisk.freeBytes), megabytes(neededHere));
    const qint64 neededThere = neededOnTemporaryDisk(size);
    // On a shared device the first check already counted the temporary copy, so this check applies
    // only to a separate disk.
    if (!sameDisk && temporaryDisk.freeBytes < neededThere)
        return lead
               + QStringLiteral("geçici dosyalar klasöründe (%1) %2 boş yer var, sıkıştırma için %3 gerekiyor. "
                                "Program normal çalışır; diskte yer açın.")
                     .arg(QDir::toNativeSeparators(temporaryFolder()), megabytes(temporaryDisk.freeBytes),
                          megabytes(neededThere));
    return {};
}

QString StartupVacuum::runIfRoom(SqliteConnection &connection, const QString &registerPath)
{
    if (const QString missing = shortage(registerPath); !missing.isEmpty())
        return missing;
    try {
        connection.executeScript(QStringLiteral("VACUUM;"), false);
    } catch (const AppError &error) {
        // A failure reported as AppError becomes the warning text instead of stopping the start.
        return QStringLiteral("Kayıt dosyası sıkıştırılamadı (VACUUM): %1. Program normal çalışır.").arg(error.message());
    }
    return {};
}
