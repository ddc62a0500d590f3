/*
 * Makes the day's pg_dump copy of a server register. atWriterDeskStart skips the unattended run,
 * non-server registers and desks that do not write the files, and turns failures into
 * Outcome::Failed. requireCopyOfToday always calls makeCopy and rethrows. makeCopy first tidies
 * the folder and asks trustExisting whether the day's file is usable; if it is not, it dumps into
 * a temporary file. The file gets the day's name only through a rename that never replaces, and
 * old copies are pruned only after that rename.
 */
#include "backup/ServerDailyBackup.h"

#include "backup/ExclusiveFileOps.h"
#include "backup/ServerBackupFolder.h"
#include "backup/ServerDump.h"
#include "commandline/CommandLine.h"
#include "db/AppError.h"
#include "db/Database.h"
#include "db/ErrorSink.h"
#include "db/RegisterStorage.h"
#include "server/NotificationWriterDesk.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Only the backup folder's name and the file name are shown, not the full path.
QString shownName(const QString &path)
{
    return QLatin1String(BackupFolder::kFolderName) + QDir::separator() + QFileInfo(path).fileName();
}

// What makes a copy found under the day's name unfit: not a file of our own, or a file
// pg_restore cannot read back.
QString problemOf(const QString &copy)
{
    // A non-empty result means the day's file cannot be trusted.
    const ExclusiveFileOps::Entry entry = ExclusiveFileOps::inspect(copy);
    if (!entry.isRegularFile || !entry.ownedByUser)
        return QStringLiteral("bu hesabın bir dosyası değil");
    return ServerDump::listProblem(copy);
}

} // namespace

bool ServerDailyBackup::isServerRegister(Database &openRegister)
{
    // A storage that needs one program per register is the embedded file; anything else is shared
    // through the server.
    return openRegister.isOpen() && !openRegister.storage().needsOneProgramPerRegister();
}

ServerDailyBackup::Outcome ServerDailyBackup::makeCopy(Database &openRegister, const QString &registerPath, const QDate &today)
{
    const ServerBackupFolder folder(registerPath);
    folder.folder().prepare();
    // Temporary files left by killed runs go before the day's file is judged.
    folder.folder().removeUnfinishedCopies();
    if (trustExisting(registerPath, today))
        return Outcome::AlreadyMadeToday;
    const QString target = folder.copyPathFor(today);
    // The temporary stem differs from the day's name, so a crash mid-dump never leaves a file
    // under the day's name.
    const QString partial = ExclusiveFileOps::createUnique(folder.path(), ServerBackupFolder::temporaryStemFor(today));
    try {
        // The storage runs pg_dump into the file and reads the result back with pg_restore --list.
        const Database::CommandScope command(openRegister);
        openRegister.storage().copyTo(partial, nullptr);
    } catch (const AppError &error) { // a DatabaseError too: the server's own text
        ExclusiveFileOps::removeIfPresent(partial);
        throw AppError(QStringLiteral("Günün yedeği alınamadı: %1 (%2).").arg(shownName(target), error.message()));
    }
    ExclusiveFileOps::syncFile(partial);
    // Another start of the same day that got there first keeps its copy.
    if (!ExclusiveFileOps::renameWithoutReplacing(partial, target)) {
        ExclusiveFileOps::removeIfPresent(partial);
        return Outcome::AlreadyMadeToday;
    }
    // Older copies go only after the new one is durable under its name, so a failure earlier
    // leaves every earlier copy.
    ExclusiveFileOps::syncFolder(folder.path());
    folder.folder().removeCopiesNoLongerKept();
    return Outcome::Made;
}

bool ServerDailyBackup::trustExisting(const QString &registerPath, const QDate &today)
{
    const ServerBackupFolder folder(registerPath);
    const QString copy = folder.copyPathFor(today);
    // Without a file under the day's name there is nothing to trust and a copy is made.
    if (!ExclusiveFileOps::inspect(copy).exists)
        return false;
    const QString problem = problemOf(copy);
    if (problem.isEmpty())
        return true;
    const QString aside = folder.brokenPathFor(today, QDateTime::currentDateTime());
    // A broken copy is renamed aside under a name carrying the current time; an existing file
    // there stops the work rather than being overwritten.
    if (!ExclusiveFileOps::renameWithoutReplacing(copy, aside))
        throw AppError(QStringLiteral("Bozuk yedek kenara alınamadı: %1 (%2 zaten var)").arg(shownName(copy), shownName(aside)));
    ExclusiveFileOps::syncFolder(folder.path());
    ErrorSink::report(QStringLiteral("Bugünün yedeği bozuk çıktı: %1 (%2). Bozuk dosya %3 adıyla kenara alındı; "
                                     "yeni bir yedek alınıyor.")
                          .arg(shownName(copy), problem, shownName(aside)));
    // Returning false after setting the broken file aside makes makeCopy take a fresh copy.
    return false;
}

ServerDailyBackup::Outcome ServerDailyBackup::atWriterDeskStart(Database &openRegister, const QString &registerPath)
{
    // mid(1) drops the program name, as modeFor expects.
    if (CommandLine::modeFor(QCoreApplication::arguments().mid(1)) == CommandLine::Mode::Unattended)
        return Outcome::Skipped;
    if (!isServerRegister(openRegister) || !NotificationWriterDesk::writes())
        return Outcome::Skipped;
    try {
        return makeCopy(openRegister, registerPath, QDate::currentDate());
    } catch (const AppError &error) {
        ErrorSink::report(error.message()
                          + QStringLiteral(" Program yedeksiz açılıyor; bir sonraki açılışta yeniden yedek alır."));
    } catch (...) {
        // Exceptions other than AppError are reported too, so the start still goes on.
        ErrorSink::reportCurrentException();
    }
    return Outcome::Failed;
}

void ServerDailyBackup::requireCopyOfToday(Database &openRegister, const QString &registerPath)
{
    try {
        // Made and AlreadyMadeToday both leave a sound copy of today, so the outcome is not looked
        // at.
        makeCopy(openRegister, registerPath, QDate::currentDate());
    } catch (const AppError &error) {
        throw AppError(QStringLiteral("Bugünün yedeği alınamadı; hiçbir kayıt silinmedi.\n") + error.message());
    }
}
