#include "files/ExclusiveTemporaryFile.h"

#include "db/AppError.h"
#include "files/ExclusiveFile.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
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
    m_file.close();
    // Only our own file is removed: a name that another account has taken over is left to it.
    if (!m_released && !m_path.isEmpty() && isAt(m_path))
        ::unlink(nativeName(m_path).constData());
}

// True when created; false when the name is taken (by anything, a link included). Other
// failures (no such folder, no permission, a full disk) end the write.
bool ExclusiveTemporaryFile::tryCreate(const QString &path)
{
    ExclusiveFile file(path, 0666);
    if (!file.isOpen()) {
        if (file.nameTaken())
            return false;
        throw AppError(qt_error_string(file.error()));
    }
    struct stat status {};
    if (::fstat(file.descriptor().get(), &status) != 0) {
        const int error = errno;
        file.descriptor().close();
        ::unlink(nativeName(path).constData());
        throw AppError(qt_error_string(error));
    }
    m_file = std::move(file.descriptor());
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
    int error = m_file.writeAll(bytes);
    if (error == 0)
        error = m_file.sync();
    if (error == 0)
        error = m_file.close();
    if (error != 0)
        throw AppError(qt_error_string(error));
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
