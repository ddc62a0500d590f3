#include "backup/BackupRestore.h"

#include "backup/AfterRestore.h"
#include "backup/BackupFolder.h"
#include "backup/ExclusiveFileOps.h"
#include "backup/RegisterCopier.h"
#include "backup/RestoreRecord.h"
#include "db/DatabaseError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <unistd.h>

namespace {

constexpr QFileDevice::Permissions kOwnerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOthersBits = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                                 | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

QString journalOf(const QString &databasePath)
{
    return databasePath + QStringLiteral("-journal");
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

void tell(const BackupRestore::StepObserver &observer, const char *step)
{
    if (observer)
        observer(step);
}

} // namespace

void BackupRestore::checkCopy(const QString &copyPath)
{
    QString problem = RegisterCopier::structuralProblem(copyPath);
    if (problem.isEmpty()) {
        try {
            RegisterCopier::check(copyPath);
        } catch (const DatabaseError &error) {
            problem = error.message();
        }
    }
    if (!problem.isEmpty())
        throw AppError(QStringLiteral("Seçilen yedek kullanılamaz: %1 (%2)").arg(QFileInfo(copyPath).fileName(), problem));
}

QString BackupRestore::putInPlace(const QString &registerPath, const QString &copyPath, const QDateTime &moment,
                                  const StepObserver &observer)
{
    const BackupFolder folder(registerPath);
    folder.prepare();
    if (ExclusiveFileOps::inspect(RestoreRecord::pathFor(registerPath)).exists)
        throw AppError(QStringLiteral("Yarım kalmış bir geri yükleme var; program yeniden açıldığında tamamlanır ya da geri alınır. "
                                      "Bu geri yükleme yapılmadı."));
    const ExclusiveFileOps::Entry current = ExclusiveFileOps::inspect(registerPath);
    RestoreRecord record;
    record.copyPath = QFileInfo(copyPath).absoluteFilePath();
    record.hadRegister = current.exists;
    record.device = current.device;
    record.inode = current.inode;
    record.keptPath = current.exists ? freeKeptPath(registerPath, moment) : QString();
    record.write(registerPath);
    tell(observer, "kayit");

    const QString absoluteRegister = QFileInfo(registerPath).absoluteFilePath();
    try {
        const QString prepared = prepareCopy(absoluteRegister, copyPath, current.exists);
        tell(observer, "hazir");
        if (current.exists) {
            keepRegister(absoluteRegister, record.keptPath);
            tell(observer, "saklandi");
        }
        // The one step that changes what the next start opens.
        ExclusiveFileOps::renameReplacing(prepared, absoluteRegister);
    } catch (...) {
        removePreparedCopies(registerPath);
        if (current.exists) {
            const ExclusiveFileOps::Entry kept = ExclusiveFileOps::inspect(record.keptPath);
            if (kept.exists && kept.inode == current.inode && kept.device == current.device)
                QFile::remove(record.keptPath); // only a second name of the register in use
        }
        QFile::remove(RestoreRecord::pathFor(registerPath));
        throw;
    }
    tell(observer, "yerinde");
    // The restore is done; a record left by a failure here is finished by the next start.
    try {
        ExclusiveFileOps::syncFolder(QFileInfo(absoluteRegister).absolutePath());
        RestoreRecord::remove(registerPath);
    } catch (const AppError &) {
    }
    tell(observer, "bitti");
    return record.keptPath;
}

QString BackupRestore::freeKeptPath(const QString &registerPath, const QDateTime &moment)
{
    const QString first = BackupFolder(registerPath).beforeRestorePathFor(moment);
    QString candidate = first;
    for (int n = 2; ExclusiveFileOps::inspect(candidate).exists; ++n)
        candidate = first.chopped(3) + QStringLiteral("-%1.db").arg(n);
    return candidate;
}

// The copy is written beside the register under a new name, gets the recorded erasures and is
// flushed to disk: only a whole copy, with its erasures, ever takes the register's place.
QString BackupRestore::prepareCopy(const QString &registerPath, const QString &copyPath, bool hadRegister)
{
    const QString prepared =
        ExclusiveFileOps::createUnique(QFileInfo(registerPath).absolutePath(), RestoreRecord::temporaryStemFor(registerPath));
    ExclusiveFileOps::copyInto(copyPath, prepared);
    // Opening the register to read its erasures also rolls back a journal a crash left beside
    // it, which would otherwise be played into the restored copy.
    if (hadRegister)
        AfterRestore::reapplyRecordedChanges(registerPath, prepared);
    if (QFileInfo(journalOf(registerPath)).size() > 0)
        throw AppError(QStringLiteral("Kayıt dosyasının yanındaki günlük dosyası geri alınamadı: %1").arg(shown(journalOf(registerPath))));
    ExclusiveFileOps::syncFile(prepared);
    return prepared;
}

// The register in use gets a second name in the backup folder before the copy replaces it, so
// that it is never without a name; where a hard link cannot be made (another file system, a
// file of another account) it is copied there instead.
void BackupRestore::keepRegister(const QString &registerPath, const QString &keptPath)
{
    if (::link(QFile::encodeName(registerPath).constData(), QFile::encodeName(keptPath).constData()) != 0) {
        if (errno != EXDEV && errno != EPERM && errno != EMLINK)
            throw AppError(QStringLiteral("Kayıt dosyası kenara alınamadı: %1 (%2)")
                               .arg(shown(keptPath), ExclusiveFileOps::systemText(errno)));
        ExclusiveFileOps::createWith(keptPath, {});
        ExclusiveFileOps::copyInto(registerPath, keptPath);
    }
    const ExclusiveFileOps::Entry kept = ExclusiveFileOps::inspect(keptPath);
    // The mode of another account's file is never changed.
    if (kept.ownedByUser && (QFile::permissions(keptPath) & kOthersBits))
        QFile::setPermissions(keptPath, kOwnerOnlyFile);
    ExclusiveFileOps::syncFolder(QFileInfo(keptPath).absolutePath());
}

void BackupRestore::removePreparedCopies(const QString &registerPath)
{
    const QFileInfo registerFile(registerPath);
    const QDir folder = registerFile.absoluteDir();
    const QStringList names = folder.entryList({RestoreRecord::temporaryStemFor(registerPath) + QLatin1Char('*')},
                                               QDir::Files | QDir::System | QDir::Hidden);
    for (const QString &name : names) {
        const ExclusiveFileOps::Entry entry = ExclusiveFileOps::inspect(folder.filePath(name));
        if (entry.ownedByUser || entry.isLink)
            QFile::remove(folder.filePath(name));
    }
}
