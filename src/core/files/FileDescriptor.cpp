/*
 * Owns one POSIX descriptor, with -1 meaning none; the destructor, move assignment and close each
 * close an owned descriptor before giving it up, while release hands it over without closing it.
 */
#include "files/FileDescriptor.h"

#include <cerrno>
#include <unistd.h>

FileDescriptor::~FileDescriptor()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

FileDescriptor &FileDescriptor::operator=(FileDescriptor &&other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = other.release();
    }
    return *this;
}

int FileDescriptor::writeAll(const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(m_fd, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        // A write of zero bytes would make the loop repeat forever, so it is reported as ENOSPC
        // instead.
        if (written == 0)
            return ENOSPC;
        data += written;
        size -= written;
    }
    return 0;
}

int FileDescriptor::sync()
{
    return ::fsync(m_fd) == 0 ? 0 : errno;
}

int FileDescriptor::close()
{
    if (m_fd < 0)
        return 0;
    // Released before closing, so the object holds -1 even when close fails and the destructor
    // does not close it a second time.
    const int fd = release();
    return ::close(fd) == 0 ? 0 : errno;
}

int FileDescriptor::release()
{
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}
