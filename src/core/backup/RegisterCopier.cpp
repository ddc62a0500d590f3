/*
 * Forwards each call: file copies and checks go to SqliteFileCopy, while a copy from an open
 * connection goes through that connection's storage, so the copy is taken while the program holds
 * the register.
 */
#include "backup/RegisterCopier.h"

#include "db/Database.h"
#include "db/RegisterStorage.h"
#include "sqlite/SqliteFileCopy.h"

void RegisterCopier::copy(const QString &source, const QString &target, BackupProgress *progress)
{
    SqliteFileCopy::copyFile(source, target, progress);
}

void RegisterCopier::copy(Database &source, const QString &target, BackupProgress *progress)
{
    source.storage().copyTo(target, progress);
}

void RegisterCopier::check(const QString &file)
{
    SqliteFileCopy::check(file);
}

QString RegisterCopier::structuralProblem(const QString &file)
{
    return SqliteFileCopy::structuralProblem(file);
}
