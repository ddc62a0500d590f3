#pragma once
#include "files/FileDescriptor.h"

#include <QString>
#include <sys/types.h>

// A file that is certainly new and ours. Other accounts share the computer and may plant a file
// or a link at a name in a folder they can reach, so a file is only ever created with
// O_CREAT|O_EXCL|O_NOFOLLOW|O_CLOEXEC: an existing name or a link there is never opened, let
// alone written through. The descriptor is closed when the object goes; the file stays.
class ExclusiveFile {
public:
    enum class Mode {
        ThroughUmask, // the mode given, less what the umask takes away
        Exact,        // the mode given whatever the umask (set again after creation)
    };

    // Tries to create `path` for writing, with `extraFlags` (O_APPEND, O_NONBLOCK) added. Whether
    // it worked is isOpen(); why not, error().
    ExclusiveFile(const QString &path, mode_t mode, Mode modePolicy = Mode::ThroughUmask, int extraFlags = 0);

    bool isOpen() const { return m_descriptor.isOpen(); }
    // The system's error number of a creation that failed (0 when the file is open).
    int error() const { return m_error; }
    // The creation failed because something already holds the name: a file, a folder or a link.
    bool nameTaken() const;
    QString path() const { return m_path; }
    FileDescriptor &descriptor() { return m_descriptor; }

private:
    void create(mode_t mode, Mode modePolicy, int extraFlags);

    QString m_path;
    FileDescriptor m_descriptor;
    int m_error = 0;
};
