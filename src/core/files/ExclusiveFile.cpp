/*
 * Creates a new file with the exclusive flags and keeps its descriptor, or records errno for the
 * caller; nameTaken tells a held name apart from other failures.
 */
#include "files/ExclusiveFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

ExclusiveFile::ExclusiveFile(const QString &path, mode_t mode, Mode modePolicy, int extraFlags) : m_path(path)
{
    create(mode, modePolicy, extraFlags);
}

void ExclusiveFile::create(mode_t mode, Mode modePolicy, int extraFlags)
{
    const QByteArray name = QFile::encodeName(m_path);
    FileDescriptor created(::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | extraFlags, mode));
    if (!created.isOpen()) {
        m_error = errno;
        return;
    }
    // open's mode has been reduced by the umask, so Exact sets it again. If that fails, the newly
    // created file is closed and removed so that no file with the wrong mode remains.
    if (modePolicy == Mode::Exact && ::fchmod(created.get(), mode) != 0) {
        m_error = errno;
        created.close();
        ::unlink(name.constData());
        return;
    }
    m_descriptor = std::move(created);
}

bool ExclusiveFile::nameTaken() const
{
    // With O_NOFOLLOW some systems answer a link at the name with ELOOP instead of EEXIST.
    return m_error == EEXIST || m_error == ELOOP;
}
