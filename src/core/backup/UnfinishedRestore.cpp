/*
 * Settles a register-file restore cut off before it finished. It reads the restore record and
 * always removes prepared copies. It then compares the register's device and inode with the
 * recorded ones. If the register is unchanged, the restore is undone. If the register is missing
 * but the kept file is the recorded one, the kept file is linked back. Otherwise the restore
 * counts as finished. The folder is synced before the record is removed, so an interruption before
 * that point leaves the record for the next start.
 */
#include "backup/UnfinishedRestore.h"

#include "backup/BackupRestore.h"
#include "backup/ExclusiveFileOps.h"
#include "backup/RestoreRecord.h"
#include "db/AppError.h"
#include "db/ErrorSink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <unistd.h>

namespace {

QString shown(const QString &path)
{
    // Only the file name reaches the operator's message.
    return QDir::toNativeSeparators(QFileInfo(path).fileName());
}

bool sameFile(const ExclusiveFileOps::Entry &entry, const RestoreRecord &record)
{
    // Identity is the device and inode, not the name; an entry that does not exist never matches.
    return entry.exists && entry.device == record.device && entry.inode == record.inode;
}

} // namespace

UnfinishedRestore::Result UnfinishedRestore::settle(const QString &registerPath)
{
    const std::optional<RestoreRecord> record = RestoreRecord::read(registerPath);
    // Without a record no restore got past its start; a record killed while it was written is
    // among the prepared copies.
    BackupRestore::removePreparedCopies(registerPath);
    if (!record)
        return {};
    const ExclusiveFileOps::Entry current = ExclusiveFileOps::inspect(registerPath);
    const ExclusiveFileOps::Entry kept =
        record->keptPath.isEmpty() ? ExclusiveFileOps::Entry{} : ExclusiveFileOps::inspect(record->keptPath);
    Result result;
    // A restore that began with a register left it untouched if the same inode is still there; one
    // that began without a register left it untouched if there is still none.
    const bool untouched = record->hadRegister ? sameFile(current, *record) : !current.exists;
    if (untouched) {
        // The kept name is only a second name of the register in use; the restore never happened.
        if (sameFile(kept, *record))
            QFile::remove(record->keptPath);
        result.outcome = Outcome::Undone;
        result.message = QStringLiteral("Yarıda kesilen bir geri yükleme geri alındı: kayıt dosyası geri yüklemeden önceki "
                                        "haliyle duruyor, %1 yerine konmadı. İsterseniz geri yüklemeyi yeniden yapın.")
                             .arg(shown(record->copyPath));
    } else if (!current.exists && sameFile(kept, *record)) {
        // No register at all cannot come from the restore; the one it began with goes back.
        if (::link(QFile::encodeName(record->keptPath).constData(), QFile::encodeName(registerPath).constData()) != 0)
            throw AppError(QStringLiteral("Kayıt dosyası geri konamadı: %1 (%2)")
                               .arg(shown(registerPath), ExclusiveFileOps::systemText(errno)));
        result.outcome = Outcome::Undone;
        result.message = QStringLiteral("Yarıda kesilen bir geri yükleme geri alındı: kayıt dosyası yoktu, geri yüklemeden "
                                        "önceki kayıt dosyası %1 yerine kondu.")
                             .arg(shown(record->keptPath));
    } else {
        // In every other case the register file has been replaced, so the restore counts as
        // finished.
        result.outcome = Outcome::Finished;
        result.message = QStringLiteral("Yarıda kesilen bir geri yükleme tamamlandı: %1 kayıt dosyasının yerinde; "
                                        "kaydedilmiş silmeler ona uygulanmıştı.")
                             .arg(shown(record->copyPath));
        if (kept.exists)
            result.message += QStringLiteral(" Önceki kayıt dosyası %1 adıyla saklanıyor.").arg(shown(record->keptPath));
    }
    ExclusiveFileOps::syncFolder(QFileInfo(registerPath).absolutePath());
    RestoreRecord::remove(registerPath);
    return result;
}

void UnfinishedRestore::atStart(const QString &registerPath)
{
    ErrorSink::guard([&] {
        const Result result = settle(registerPath);
        // Outcome::None means no record was found, so nothing is reported.
        if (result.outcome != Outcome::None)
            ErrorSink::report(result.message);
    });
}
