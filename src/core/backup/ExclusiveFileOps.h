#pragma once
#include <QString>
#include <sys/types.h>

// The file operations the backups and the restore build on, for folders that other accounts may
// reach: a new file is always created (never an existing name, never through a link), a name is
// taken without replacing what is there, and what must survive a power cut is flushed to disk
// together with its folder. Failures throw AppError with the system's own text.
class ExclusiveFileOps {
public:
    // Creates a new empty file, owner-only, named `stem` plus a random suffix in `folder`, and
    // returns its path.
    static QString createUnique(const QString &folder, const QString &stem);
    // Creates `path` new, owner-only, with `bytes` in it, flushed to disk.
    static void createWith(const QString &path, const QByteArray &bytes);
    // Copies the bytes of `from` into the existing empty file `to` (opened without following a
    // link) and flushes them to disk.
    static void copyInto(const QString &from, const QString &to);
    // Flushes a file's bytes, or a folder's list of names, to disk.
    static void syncFile(const QString &path);
    static void syncFolder(const QString &path);
    // Renames `from` to `to` when `to` does not exist; returns false when it does.
    static bool renameWithoutReplacing(const QString &from, const QString &to);
    // Renames `from` over `to` in one step.
    static void renameReplacing(const QString &from, const QString &to);
    // Removes a file (a link itself, never its target); a missing file is no error.
    static void removeIfPresent(const QString &path);

    // What lstat finds at a path: no link is followed.
    struct Entry {
        bool exists = false;
        bool isLink = false;
        bool isFolder = false;
        bool isRegularFile = false;
        bool ownedByUser = false;
        dev_t device = 0;
        ino_t inode = 0;
    };
    static Entry inspect(const QString &path);

    // The system's text for the last failure.
    static QString systemText(int error);
};
