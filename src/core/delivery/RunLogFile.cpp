/*
 * Appends timestamped lines to a log through a raw descriptor. write opens the file on first use
 * and rotates it when the next line would pass the limit. It keeps the file's size in m_size, so
 * no per-line stat is needed. open tries an exclusive create first and falls back to openExisting,
 * whose checks decide whether an existing file may be used.
 */
#include "delivery/RunLogFile.h"

#include "files/ExclusiveFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(const QString &what, int error)
{
    return QStringLiteral("%1 (%2)").arg(what, QString::fromLocal8Bit(std::strerror(error)));
}

} // namespace

RunLogFile::RunLogFile(QString path, qint64 limitBytes) : m_path(std::move(path)), m_limit(limitBytes) {}

RunLogFile::~RunLogFile()
{
    close();
}

QString RunLogFile::stamped(const QDateTime &at, const QString &line)
{
    return at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char(' ') + line;
}

void RunLogFile::close()
{
    m_file.close();
}

bool RunLogFile::open(QString *error)
{
    const QByteArray name = QFile::encodeName(m_path);
    // O_NONBLOCK: a pipe put in the log's place must not hold the run; it is refused below.
    ExclusiveFile created(m_path, 0600, ExclusiveFile::Mode::ThroughUmask, O_APPEND | O_NONBLOCK);
    if (created.isOpen()) {
        m_file = std::move(created.descriptor());
        m_size = 0;
        return true;
    }
    // Only an existing file leads to openExisting; any other failure is returned with the system's
    // text.
    if (created.error() != EEXIST) {
        *error = systemError(QStringLiteral("\"%1\" oluşturulamadı").arg(m_path), created.error());
        return false;
    }
    return openExisting(error);
}

bool RunLogFile::openExisting(QString *error)
{
    const QByteArray name = QFile::encodeName(m_path);
    // O_NOFOLLOW makes the open fail when the name itself is a symbolic link.
    m_file = FileDescriptor(::open(name.constData(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (!m_file.isOpen()) {
        *error = systemError(QStringLiteral("\"%1\" açılamadı").arg(m_path), errno);
        return false;
    }
    struct stat status {};
    QString refusal;
    // The checks run in order and the first one that fails becomes the refusal; group and other
    // permission bits are removed only after the earlier checks pass.
    if (::fstat(m_file.get(), &status) != 0)
        refusal = systemError(QStringLiteral("\"%1\" okunamadı").arg(m_path), errno);
    else if (!S_ISREG(status.st_mode))
        refusal = QStringLiteral("\"%1\" sıradan bir dosya değil; günlük yazılmadı.").arg(m_path);
    else if (status.st_uid != ::geteuid())
        refusal = QStringLiteral("\"%1\" başka bir kullanıcıya ait; günlük yazılmadı.").arg(m_path);
    else if (status.st_nlink != 1)
        refusal = QStringLiteral("\"%1\" başka bir dosyanın bir adı (sabit bağ); günlük yazılmadı.").arg(m_path);
    else if ((status.st_mode & 077) != 0 && ::fchmod(m_file.get(), 0600) != 0)
        refusal = systemError(QStringLiteral("\"%1\" yalnız sahibine açık yapılamadı").arg(m_path), errno);
    if (!refusal.isEmpty()) {
        // Closing leaves m_file closed, so the next write tries open again.
        close();
        *error = refusal;
        return false;
    }
    // An existing log keeps counting from its current size.
    m_size = status.st_size;
    return true;
}

bool RunLogFile::rotate(QString *error)
{
    close();
    const QByteArray name = QFile::encodeName(m_path);
    const QByteArray older = QFile::encodeName(m_path + QStringLiteral(".1"));
    // rename() replaces "<name>.1" itself, also when it is a link; nothing is written through it.
    if (::rename(name.constData(), older.constData()) != 0) {
        *error = systemError(QStringLiteral("\"%1\" \"%2\" olarak saklanamadı").arg(m_path, m_path + QStringLiteral(".1")),
                             errno);
        return false;
    }
    return open(error);
}

bool RunLogFile::write(const QString &line, QString *error)
{
    QString ignored;
    QString &reason = error ? *error : ignored;
    if (!m_file.isOpen() && !open(&reason))
        return false;
    const QByteArray bytes = (stamped(QDateTime::currentDateTime(), line) + QLatin1Char('\n')).toUtf8();
    // The m_size > 0 condition lets a line longer than the limit go into an empty log instead of
    // rotating again. With the 1 MiB limit, a size of 1,048,500 and a 100-byte line, the total of
    // 1,048,600 exceeds 1,048,576, so the log rotates and the line starts the new file.
    if (m_size > 0 && m_size + bytes.size() > m_limit && !rotate(&reason))
        return false;
    if (const int failure = m_file.writeAll(bytes)) {
        reason = systemError(QStringLiteral("\"%1\" yazılamadı").arg(m_path), failure);
        return false;
    }
    m_size += bytes.size();
    return true;
}
