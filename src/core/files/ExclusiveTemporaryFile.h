#pragma once
#include "files/FileDescriptor.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>

// A temporary file that is certainly new and ours: created with O_CREAT|O_EXCL|O_NOFOLLOW, so an
// existing name or a link planted there by another account is never opened, let alone written
// through. It is written, flushed and closed, then moved to its name by the caller, who checks
// with isAt() that the name holds this very file. Until released it is removed again when it
// goes out of scope (only while its name still holds it).
class ExclusiveTemporaryFile {
public:
    // Tries preferredPath first; a leftover regular file of our own there (a killed run's) is
    // removed and the name taken. Anything else in the way (a link, another account's file, a
    // file that came back) makes it take randomPathFor(preferredPath) names instead. Throws
    // AppError with the system's text.
    explicit ExclusiveTemporaryFile(const QString &preferredPath);
    ~ExclusiveTemporaryFile();
    ExclusiveTemporaryFile(const ExclusiveTemporaryFile &) = delete;
    ExclusiveTemporaryFile &operator=(const ExclusiveTemporaryFile &) = delete;

    QString path() const { return m_path; }

    // Writes every byte (a short write is retried), flushes it to disk and closes the file.
    // Throws AppError with the system's text.
    void writeDurablyAndClose(const QByteArray &bytes);

    // Whether path names this file now (not a link, not another file put there meanwhile).
    // A name that is gone is reported through `gone`.
    bool isAt(const QString &path, bool *gone = nullptr) const;

    // The file has been moved to its name: it is no longer removed at the end.
    void release() { m_released = true; }

    // The name with a random part that is used when preferredPath is taken.
    static QString randomPathFor(const QString &preferredPath);

private:
    bool tryCreate(const QString &path);
    static bool isOwnLeftover(const QString &path);

    QString m_path;
    FileDescriptor m_file;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    bool m_released = false;
};
