#pragma once
#include "db/AppError.h"

#include <QString>

class BackupProgress;
class Database;

// Copies a register so that a copy is consistent even while the register is being written, and
// checks copies. Register files are copied page by page with the engine's online backup; the
// program's open register through its storage. Errors carry the engine's own text
// (DatabaseError with the kind of failure).
class RegisterCopier {
public:
    // Thrown when the operator stopped a copy.
    class Cancelled : public AppError {
    public:
        Cancelled() : AppError(QStringLiteral("İptal edildi")) {}
    };

    // Writes the database at `source` into `target`, an empty file made for it, and checks the
    // result: sound, the same tables, as many stays. The source is read in one transaction, so
    // that the count it is compared with is that of the pages copied. Throws DatabaseError,
    // AppError when the check fails and Cancelled when `progress` stopped it; the target is then
    // left for the caller to remove.
    static void copy(const QString &source, const QString &target, BackupProgress *progress = nullptr);
    // The same from a connection the caller holds open (the program's own, in exclusive mode).
    static void copy(Database &source, const QString &target, BackupProgress *progress = nullptr);
    // Throws DatabaseError when the file is not a sound database (an integrity check).
    static void check(const QString &file);
    // What makes a copy unfit to be trusted at a glance, without reading every page: no regular
    // file of ours, a journal beside it (a copy stopped half way), a size other than its pages,
    // no tables. Empty when nothing was found.
    static QString structuralProblem(const QString &file);
};
