#include "notify/ExclusiveTemporaryFile.h"

#include "db/AppError.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Random names are unguessable; a few tries are enough unless something is badly wrong.
constexpr int kRandomNameTries = 64;

QByteArray nativeName(const QString &path)
{
    return QFile::encodeName(path);
}

} // namespace

ExclusiveTemporaryFile::ExclusiveTemporaryFile(const QString &preferredPath)
{
    if (tryCreate(preferredPath))
        return;
    if (isOwnLeftover(preferredPath) && ::unlink(nativeName(preferredPath).constData()) == 0
        && tryCreate(preferredPath))
        return;
    for (int attempt = 0; attempt < kRandomNameTries; ++attempt) {
        if (tryCreate(randomPathFor(preferredPath)))
            return;
    }
    throw AppError(qt_error_string(EEXIST));
}

ExclusiveTemporaryFile::~ExclusiveTemporaryFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Only our own file is removed: a name that another account has taken over is left to it.
    if (!m_released && !m_path.isEmpty() && isAt(m_path))
        ::unlink(nativeName(m_path).constData());
}

// True when created; false when the name is taken (by anything, a link included). Other
// failures (no such folder, no permission, a full disk) end the write.
bool ExclusiveTemporaryFile::tryCreate(const QString &path)
{
    const int fd = ::open(nativeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST || errno == ELOOP)
            return false;
        throw AppError(qt_error_string(errno));
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(nativeName(path).constData());
        throw AppError(qt_error_string(error));
    }
    m_fd = fd;
    m_path = path;
    m_device = status.st_dev;
    m_inode = status.st_ino;
    return true;
}

// A regular file of the account running the program: what a run killed before its move leaves.
bool ExclusiveTemporaryFile::isOwnLeftover(const QString &path)
{
    struct stat status {};
    return ::lstat(nativeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode)
           && status.st_uid == ::geteuid();
}

void ExclusiveTemporaryFile::writeDurablyAndClose(const QByteArray &bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(m_fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            throw AppError(qt_error_string(count < 0 ? errno : ENOSPC));
        written += count;
    }
    if (::fsync(m_fd) != 0)
        throw AppError(qt_error_string(errno));
    const int fd = m_fd;
    m_fd = -1;
    // The descriptor is gone whatever close says; an error there is a write that did not land.
    if (::close(fd) != 0)
        throw AppError(qt_error_string(errno));
}

bool ExclusiveTemporaryFile::isAt(const QString &path, bool *gone) const
{
    struct stat status {};
    const bool found = ::lstat(nativeName(path).constData(), &status) == 0;
    if (gone)
        *gone = !found && errno == ENOENT;
    return found && S_ISREG(status.st_mode) && status.st_dev == m_device && status.st_ino == m_inode;
}

QString ExclusiveTemporaryFile::randomPathFor(const QString &preferredPath)
{
    const quint32 random = QRandomGenerator::system()->generate();
    QString path = preferredPath;
    if (path.endsWith(QLatin1String(".tmp")))
        path.chop(4);
    return path + QStringLiteral(".%1.tmp").arg(random, 8, 16, QLatin1Char('0'));
}
