#pragma once
#include <QByteArray>

// An open file descriptor that is closed on every path. Its operations answer with the
// system's error number (0 when they went well), so that each caller words the failure itself.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor &&other) noexcept : m_fd(other.release()) {}
    FileDescriptor &operator=(FileDescriptor &&other) noexcept;
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;

    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }

    // Writes every byte; an interrupted or short write is continued. A write that makes no
    // progress counts as a full disk.
    int writeAll(const char *data, qint64 size);
    int writeAll(const QByteArray &bytes) { return writeAll(bytes.constData(), bytes.size()); }
    // Flushes the bytes to disk.
    int sync();
    // Closes now (nothing to do when it is not open). The descriptor is gone whatever close says; an error there is a write that did
    // not land.
    int close();
    // Gives the descriptor up to another owner, who closes it.
    int release();

private:
    int m_fd = -1;
};
