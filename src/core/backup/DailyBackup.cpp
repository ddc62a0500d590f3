/*
 * Makes the day's copy of a register in the backup folder, either from the file or through an open
 * connection, and decides when a missing copy stops the caller. Both routes go through makeWith.
 * It prepares the folder and clears unfinished copies, then keeps a sound copy already named for
 * today. Otherwise it writes a uniquely named temporary file, renames it to the day's name without
 * replacing, and prunes old copies. atInteractiveStart reports failures and lets the program open.
 * requireCopyOfToday turns any outcome except Made or AlreadyMadeToday into an AppError, and hands
 * server registers to ServerDailyBackup.
 */
#include "backup/DailyBackup.h"

#include "commandline/CommandLine.h"
#include "backup/BackupFolder.h"
#include "backup/BackupProgress.h"
#include "backup/ExclusiveFileOps.h"
#include "backup/RegisterCopier.h"
#include "backup/ServerDailyBackup.h"
#include "db/DatabaseError.h"
#include "db/ErrorSink.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Messages name a copy as folder and file name, not as the full path.
QString shownName(const QString &path)
{
    return QLatin1String(BackupFolder::kFolderName) + QDir::separator() + QFileInfo(path).fileName();
}

void removeWithJournal(const QString &path)
{
    QFile::remove(path + QStringLiteral("-journal"));
    QFile::remove(path);
}

// The structure is always checked. The full integrity check runs only under Trust::Integrity, and
// only after the structure passed. An empty result means the copy is usable.
QString problemOf(const QString &copy, DailyBackup::Trust trust)
{
    QString problem = RegisterCopier::structuralProblem(copy);
    if (problem.isEmpty() && trust == DailyBackup::Trust::Integrity) {
        try {
            RegisterCopier::check(copy);
        } catch (const AppError &error) {
            problem = error.message();
        }
    }
    return problem;
}

} // namespace

DailyBackup::Outcome DailyBackup::makeCopy(const QString &registerPath, const QDate &today, Trust trust,
                                           BackupProgress *progress)
{
    // With no register file, NoRegister is returned and the backup folder is never touched.
    if (!QFileInfo(registerPath).isFile())
        return Outcome::NoRegister;
    try {
        return makeWith(registerPath, today, trust,
                        [&](const QString &target) { RegisterCopier::copy(registerPath, target, progress); });
    } catch (const DatabaseError &error) {
        // A register held by another running copy, or a file that is no database at all, is
        // reported by the opening that follows; one message for one cause.
        if (error.kind() == DatabaseErrorKind::InUse)
            return Outcome::RegisterInUse;
        if (error.kind() == DatabaseErrorKind::NotADatabase)
            return Outcome::NotADatabase;
        // Other database error kinds reach the caller unchanged.
        throw;
    }
}

DailyBackup::Outcome DailyBackup::makeCopyFrom(Database &openRegister, const QString &registerPath, const QDate &today)
{
    // Trust::Integrity is fixed here: an existing copy for today is accepted only after the full
    // check.
    return makeWith(registerPath, today, Trust::Integrity,
                    [&](const QString &target) { RegisterCopier::copy(openRegister, target); });
}

DailyBackup::Outcome DailyBackup::makeWith(const QString &registerPath, const QDate &today, Trust trust,
                                           const std::function<void(const QString &target)> &write)
{
    const BackupFolder folder(registerPath);
    folder.prepare();
    // Leftovers of a start that was killed are cleared before a new temporary file is created.
    folder.removeUnfinishedCopies();
    // A sound copy for today ends the call. A broken one has already been renamed aside by
    // trustExisting, which frees the day's name.
    if (trustExisting(registerPath, today, trust))
        return Outcome::AlreadyMadeToday;
    const QString target = folder.copyPathFor(today);
    // The unique tail lets starts running at once write to different files. An interrupted file
    // keeps the temporary mark, so the next call removes it.
    const QString partial = ExclusiveFileOps::createUnique(folder.path(), BackupFolder::temporaryStemFor(today));
    try {
        write(partial);
    } catch (const RegisterCopier::Cancelled &) {
        removeWithJournal(partial);
        throw AppError(QStringLiteral("Günün yedeği iptal edildi; bugün için yedek yok (%1 yazılmadı).")
                           .arg(shownName(target)));
    } catch (const DatabaseError &error) {
        removeWithJournal(partial);
        // These two kinds pass through unchanged so that makeCopy can turn them into RegisterInUse
        // and NotADatabase.
        if (error.kind() == DatabaseErrorKind::InUse || error.kind() == DatabaseErrorKind::NotADatabase)
            throw;
        throw AppError(QStringLiteral("Günün yedeği alınamadı: %1 (%2).").arg(shownName(target), error.message()));
    } catch (const AppError &error) {
        removeWithJournal(partial);
        throw AppError(QStringLiteral("Günün yedeği alınamadı: %1 (%2).").arg(shownName(target), error.message()));
    }
    // Another start of the same day that got there first keeps its copy.
    if (!ExclusiveFileOps::renameWithoutReplacing(partial, target)) {
        removeWithJournal(partial);
        return Outcome::AlreadyMadeToday;
    }
    // The folder is synced after the rename so that the new name is on disk before old copies are
    // pruned.
    ExclusiveFileOps::syncFolder(folder.path());
    // An AppError from pruning reaches the caller even though the new copy is already in place.
    folder.removeCopiesNoLongerKept();
    return Outcome::Made;
}

// A copy under the day's name that fails its check is renamed out of the way, with its
// journal, and kept for whoever wants to look at it; a new copy takes the name.
bool DailyBackup::trustExisting(const QString &registerPath, const QDate &today, Trust trust)
{
    const BackupFolder folder(registerPath);
    const QString copy = folder.copyPathFor(today);
    if (!ExclusiveFileOps::inspect(copy).exists)
        return false;
    const QString problem = problemOf(copy, trust);
    if (problem.isEmpty())
        return true;
    // The current time in the aside name lets several broken copies of one day exist side by side.
    // If that name is taken, an AppError is thrown and nothing is overwritten.
    const QString aside = folder.brokenPathFor(today, QDateTime::currentDateTime());
    if (!ExclusiveFileOps::renameWithoutReplacing(copy, aside))
        throw AppError(QStringLiteral("Bozuk yedek kenara alınamadı: %1 (%2 zaten var)").arg(shownName(copy), shownName(aside)));
    // The journal is moved to the matching aside name, so it stays paired with its copy and is not
    // left beside the new one.
    if (QFileInfo::exists(copy + QStringLiteral("-journal")))
        ExclusiveFileOps::renameWithoutReplacing(copy + QStringLiteral("-journal"), aside + QStringLiteral("-journal"));
    ExclusiveFileOps::syncFolder(folder.path());
    ErrorSink::report(QStringLiteral("Bugünün yedeği bozuk çıktı: %1 (%2). Bozuk dosya %3 adıyla kenara alındı; "
                                     "yeni bir yedek alınıyor.")
                          .arg(shownName(copy), problem, shownName(aside)));
    return false;
}

DailyBackup::ProgressSource &DailyBackup::progressSource()
{
    // A function-local static, created on first use and shared by all callers; an empty function
    // means no progress object.
    static ProgressSource source;
    return source;
}

void DailyBackup::setProgressSource(ProgressSource source)
{
    progressSource() = std::move(source);
}

void DailyBackup::atInteractiveStart(const QString &registerPath)
{
    // Unattended runs, judged from the arguments after the program name, make no copy here.
    if (CommandLine::modeFor(QCoreApplication::arguments().mid(1)) == CommandLine::Mode::Unattended)
        return;
    try {
        // Here an existing copy is accepted after the structural check alone. The progress object
        // lives until makeCopy returns.
        const std::unique_ptr<BackupProgress> progress = progressSource() ? progressSource()() : nullptr;
        makeCopy(registerPath, QDate::currentDate(), Trust::Structure, progress.get());
    } catch (const AppError &error) {
        ErrorSink::report(error.message()
                          + QStringLiteral(" Program yedeksiz açılıyor; bir sonraki açılışta yeniden yedek alır."));
    } catch (...) {
        ErrorSink::reportCurrentException();
    }
}

void DailyBackup::requireCopyOfToday(const QString &registerPath, Database *openRegister)
{
    // A register on a server is copied with pg_dump, into the same folder under its own names.
    if (openRegister && ServerDailyBackup::isServerRegister(*openRegister)) {
        ServerDailyBackup::requireCopyOfToday(*openRegister, registerPath);
        return;
    }
    const QDate today = QDate::currentDate();
    // One message serves every refusal; the cause, when there is one, follows on the next line.
    const QString refused = QStringLiteral("Bugünün yedeği alınamadı; hiçbir kayıt silinmedi.");
    Outcome outcome = Outcome::NoRegister;
    try {
        outcome = openRegister ? makeCopyFrom(*openRegister, registerPath, today) : makeCopy(registerPath, today, Trust::Integrity);
    } catch (const AppError &error) {
        throw AppError(refused + QLatin1Char('\n') + error.message());
    }
    // NoRegister, RegisterInUse and NotADatabase also refuse the call, with no cause added.
    if (outcome != Outcome::Made && outcome != Outcome::AlreadyMadeToday)
        throw AppError(refused);
}
