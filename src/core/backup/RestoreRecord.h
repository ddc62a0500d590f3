#pragma once
#include <QString>
#include <optional>
#include <sys/types.h>

// The small file beside the register that says a restore is under way, written and flushed to
// disk before the restore changes anything and removed when it is done. A start that finds it
// knows a restore was cut off, and from the register's file (still the one it names, or not)
// whether to finish or undo it.
struct RestoreRecord {
    QString copyPath;  // the copy being restored
    QString keptPath;  // where the register in use is kept
    bool hadRegister = false;
    dev_t device = 0;  // the register in use when the restore began
    ino_t inode = 0;

    static QString pathFor(const QString &registerPath);
    // The beginning of the name of the restored copy while it is being prepared beside the register.
    static QString temporaryStemFor(const QString &registerPath);

    // Creates the record, never over an existing file or through a link, flushed to disk with its
    // folder. Throws AppError.
    void write(const QString &registerPath) const;
    // The record of an unfinished restore, if there is one. Throws AppError when a file is there
    // that is not ours or cannot be read.
    static std::optional<RestoreRecord> read(const QString &registerPath);
    // Removes the record and flushes its folder. Throws AppError.
    static void remove(const QString &registerPath);
};
