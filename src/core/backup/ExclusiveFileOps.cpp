/*
 * Carries out the exclusive file operations with POSIX calls. Each path is turned into the file
 * system's byte encoding, each call's result is checked, and any failure becomes an AppError
 * joining a fixed message, the native path and strerror's text. New files go through ExclusiveFile
 * with owner-only mode, so a name is only ever created, never reused. Copies and flushes work on
 * FileDescriptor, whose writeAll, sync and close return an errno value instead of throwing. A
 * durable change needs the steps in order: create and write, flush the file, rename, then flush
 * the folder, as RestoreRecord::write does.
 */
#include "backup/ExclusiveFileOps.h"

#include "db/AppError.h"
#include "files/ExclusiveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Read and write for the owner only, so other accounts that reach the folder cannot open the files
// made here.
constexpr mode_t kOwnerOnly = 0600;
// How many random names createUnique draws; only a name already taken earns another draw.
constexpr int kNameTries = 20;

// Paths reach the system calls in the file system's local 8-bit encoding, not as Qt's UTF-16.
QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Every failure leaves through here; `error` is an errno value, so the message reads "what: path
// (system text)".
[[noreturn]] void fail(const QString &what, const QString &path, int error)
{
    throw AppError(QStringLiteral("%1: %2 (%3)").arg(what, shown(path), ExclusiveFileOps::systemText(error)));
}

// FileDescriptor::writeAll returns zero on success and an errno value otherwise; any nonzero value
// aborts with an AppError.
void writeAll(FileDescriptor &fd, const char *data, qint64 size, const QString &path)
{
    if (const int error = fd.writeAll(data, size))
        fail(QStringLiteral("Dosyaya yazılamadı"), path, error);
}

void syncDescriptor(FileDescriptor &fd, const QString &path)
{
    if (const int error = fd.sync())
        fail(QStringLiteral("Dosya diske yazdırılamadı"), path, error);
}

} // namespace

// strerror's text comes in the local 8-bit encoding, hence fromLocal8Bit.
QString ExclusiveFileOps::systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString ExclusiveFileOps::createUnique(const QString &folder, const QString &stem)
{
    // ExclusiveFile creates only a new name, so two callers drawing the same suffix cannot share a
    // file; the loser sees nameTaken and draws again.
    for (int i = 0; i < kNameTries; ++i) {
        // The 64-bit random number is reduced modulo a fixed bound and written in base 36, giving
        // a short suffix of digits and lowercase letters.
        const QString path = QDir(folder).filePath(
            stem + QString::number(QRandomGenerator::global()->generate64() % 0xFFFFFFFFFFull, 36));
        const ExclusiveFile file(path, kOwnerOnly);
        if (file.isOpen())
            return path;
        // Any failure other than a taken name, such as a missing folder or no permission, stops at
        // once, because another name would fail the same way.
        if (!file.nameTaken())
            fail(QStringLiteral("Geçici dosya oluşturulamadı"), path, file.error());
    }
    // Reached only after every draw hit a taken name; the error is reported as EEXIST against the
    // stem.
    fail(QStringLiteral("Geçici dosya oluşturulamadı"), QDir(folder).filePath(stem), EEXIST);
}

void ExclusiveFileOps::createWith(const QString &path, const QByteArray &bytes)
{
    // The open fails when `path` exists, so neither an existing file nor a link there is ever
    // written.
    ExclusiveFile file(path, kOwnerOnly);
    if (!file.isOpen())
        fail(QStringLiteral("Dosya oluşturulamadı"), path, file.error());
    writeAll(file.descriptor(), bytes.constData(), bytes.size(), path);
    // The bytes are flushed before close so they are on disk when the method returns; close's own
    // error is still checked and thrown.
    syncDescriptor(file.descriptor(), path);
    if (const int error = file.descriptor().close())
        fail(QStringLiteral("Dosya kapatılamadı"), path, error);
}

void ExclusiveFileOps::copyInto(const QString &from, const QString &to)
{
    // O_NOFOLLOW makes the open fail on a symbolic link instead of following it, here and for the
    // target.
    FileDescriptor source(::open(encoded(from).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!source.isOpen())
        fail(QStringLiteral("Dosya okunamadı"), from, errno);
    // No O_CREAT: the target must already exist, normally a file from createUnique; O_TRUNC drops
    // any bytes already in it.
    FileDescriptor target(::open(encoded(to).constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_TRUNC));
    if (!target.isOpen())
        fail(QStringLiteral("Dosya açılamadı"), to, errno);
    // A one-megabyte buffer, left uninitialized because only the bytes each read fills are written
    // out.
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        // A read cut short by a signal (EINTR) is retried; a read of zero bytes is the end of the
        // file.
        const ssize_t got = ::read(source.get(), buffer.data(), size_t(buffer.size()));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            fail(QStringLiteral("Dosya okunamadı"), from, errno);
        }
        if (got == 0)
            break;
        writeAll(target, buffer.constData(), got, to);
    }
    // Flushing before close makes the copy durable before the caller renames it into place.
    syncDescriptor(target, to);
    if (const int error = target.close())
        fail(QStringLiteral("Dosya kapatılamadı"), to, error);
}

void ExclusiveFileOps::syncFile(const QString &path)
{
    // A read-only descriptor is enough to flush the file's data.
    FileDescriptor fd(::open(encoded(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.isOpen())
        fail(QStringLiteral("Dosya açılamadı"), path, errno);
    syncDescriptor(fd, path);
}

void ExclusiveFileOps::syncFolder(const QString &path)
{
    // O_DIRECTORY makes the open fail when the path is not a folder; flushing the folder writes
    // its list of names, so a rename or removal in it survives a power cut.
    FileDescriptor fd(::open(encoded(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.isOpen())
        fail(QStringLiteral("Klasör açılamadı"), path, errno);
    if (const int error = fd.sync())
        fail(QStringLiteral("Klasör diske yazdırılamadı"), path, error);
}

bool ExclusiveFileOps::renameWithoutReplacing(const QString &from, const QString &to)
{
    // RENAME_NOREPLACE renames in one step only when `to` is free; EEXIST means it is taken, and
    // false comes back with both files untouched.
    if (::renameat2(AT_FDCWD, encoded(from).constData(), AT_FDCWD, encoded(to).constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    // EINVAL or ENOSYS means the flag or the call is not supported, which leads to the fallback;
    // any other errno is a real failure.
    if (errno != EINVAL && errno != ENOSYS)
        fail(QStringLiteral("Dosyanın adı değiştirilemedi"), to, errno);
    // A file system without the flag: a hard link takes the name only when it is free.
    if (::link(encoded(from).constData(), encoded(to).constData()) != 0) {
        if (errno == EEXIST)
            return false;
        fail(QStringLiteral("Dosyanın adı değiştirilemedi"), to, errno);
    }
    ::unlink(encoded(from).constData());
    return true;
}

void ExclusiveFileOps::renameReplacing(const QString &from, const QString &to)
{
    // rename puts `from` over `to` in one step, so a reader sees either the old file or the new
    // one.
    if (::rename(encoded(from).constData(), encoded(to).constData()) != 0)
        fail(QStringLiteral("Dosya yerine konamadı"), to, errno);
}

void ExclusiveFileOps::removeIfPresent(const QString &path)
{
    // unlink removes a link itself; ENOENT counts as success, so removing twice is harmless.
    if (::unlink(encoded(path).constData()) != 0 && errno != ENOENT)
        fail(QStringLiteral("Dosya silinemedi"), path, errno);
}

ExclusiveFileOps::Entry ExclusiveFileOps::inspect(const QString &path)
{
    Entry entry;
    struct stat status {};
    // lstat looks at the path itself, not a link's target; when it fails, the entry keeps exists
    // false and every other field at its default.
    if (::lstat(encoded(path).constData(), &status) != 0)
        return entry;
    entry.exists = true;
    entry.isLink = S_ISLNK(status.st_mode);
    entry.isFolder = S_ISDIR(status.st_mode);
    entry.isRegularFile = S_ISREG(status.st_mode);
    // Compared with the effective user id, the account the process acts as.
    entry.ownedByUser = status.st_uid == ::geteuid();
    // Device and inode identify the file itself, so a later inspect can tell whether the name
    // still leads to the same file.
    entry.device = status.st_dev;
    entry.inode = status.st_ino;
    return entry;
}
