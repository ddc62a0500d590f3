#pragma once
#include <QString>

class BackupProgress;
struct sqlite3;

// Copies a register file with SQLite's online backup interface, so that a copy is a consistent
// database even while the file is being written, and checks copies. Errors carry the engine's
// own text (DatabaseError); RegisterCopier is the program's way in.
class SqliteFileCopy {
public:
    // Writes the database at `source` into `target`, an empty file made for it, and checks the
    // result: sound, the same tables, as many stays. The source is read in one transaction, so
    // that the count it is compared with is that of the pages copied. Throws DatabaseError,
    // AppError when the check fails and RegisterCopier::Cancelled when `progress` stopped it;
    // the target is then left for the caller to remove.
    static void copyFile(const QString &source, const QString &target, BackupProgress *progress);
    // The same from a connection the caller holds open (the program's own, in exclusive mode).
    static void copyOpen(sqlite3 *source, const QString &target, BackupProgress *progress);
    // Throws DatabaseError when the file is not a sound database (PRAGMA quick_check).
    static void check(const QString &file);
    // What makes a copy unfit to be trusted at a glance, without reading every page: no regular
    // file of ours, a journal beside it (a copy stopped half way), a size other than its pages,
    // no tables. Empty when nothing was found.
    static QString structuralProblem(const QString &file);
};
