/*
 * Puts a server copy back into the register through its own connection. First it refuses a copy
 * that is not this account's regular file or that pg_restore cannot list. Next it counts the other
 * clients on that same connection, which then becomes the Database's. Then it stores the current
 * state under a free kept name. Only after that does it run pg_restore inside
 * RecordedErasures::applyAcrossReplacement. Any refusal before pg_restore leaves the register as
 * it was.
 */
#include "backup/ServerBackupRestore.h"

#include "backup/ExclusiveFileOps.h"
#include "backup/ServerBackupFolder.h"
#include "backup/ServerDump.h"
#include "db/AppError.h"
#include "db/Database.h"
#include "db/DatabaseError.h"
#include "db/RegisterStorage.h"
#include "postgres/PgEngineConnection.h"
#include "privacy/RecordedErasures.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The kept name itself plus the suffixes -1 to -99, tried in order before keepCurrentState gives
// up.
constexpr int kKeptNameTries = 100;

// Only the backup folder's name and the file name reach the operator, never the directories above
// them.
QString shownName(const QString &path)
{
    return QLatin1String(BackupFolder::kFolderName) + QDir::separator() + QFileInfo(path).fileName();
}

// The path is expected to end in ".dump"; the number goes before that ending, so "k.dump" with 3
// gives "k-3.dump" and 0 gives "k.dump".
QString withSuffix(const QString &path, int number)
{
    if (number == 0)
        return path;
    const QString ending = QStringLiteral(".dump");
    return path.left(path.size() - ending.size()) + QStringLiteral("-%1").arg(number) + ending;
}

} // namespace

void ServerBackupRestore::checkCopy(const QString &copyPath)
{
    const ExclusiveFileOps::Entry entry = ExclusiveFileOps::inspect(copyPath);
    // Anything that is not a regular file owned by this account is refused before pg_restore is
    // ever started on it.
    if (!entry.isRegularFile || !entry.ownedByUser)
        throw AppError(QStringLiteral("Yedek geri yüklenemez: %1 bu hesabın bir dosyası değil.").arg(shownName(copyPath)));
    // A non-empty text from pg_restore --list means an unreadable copy or one without the stays
    // table.
    if (const QString problem = ServerDump::listProblem(copyPath); !problem.isEmpty())
        throw AppError(QStringLiteral("Yedek geri yüklenemez: %1 okunamıyor (%2).").arg(shownName(copyPath), problem));
}

// Every other client of the register's database: another desk's program, or a tool someone left
// connected. The server's own workers are not clients.
qint64 ServerBackupRestore::otherDesksConnected(const PgConnection &connection)
{
    // The checking session is itself a client backend; without the pid test a lone desk would
    // always count one connection and be refused.
    return connection
        .scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                               "AND pid <> pg_backend_pid() AND backend_type = 'client backend'"))
        .toLongLong();
}

QString ServerBackupRestore::refusalFor(qint64 otherDesks)
{
    // An empty text is the caller's signal that the restore may go ahead.
    if (otherDesks == 0)
        return {};
    return QStringLiteral("Yedek geri yüklenemez: kayıt defterine şu anda %1 başka bağlantı var (başka masalarda açık "
                          "program ya da araç). Bütün masalarda programı kapatın, sonra yeniden deneyin.")
        .arg(otherDesks);
}

QString ServerBackupRestore::otherDesksRefusal(const QString &connectionInfo)
{
    try {
        // The connection exists only for this one count.
        const PgConnection connection(connectionInfo);
        return refusalFor(otherDesksConnected(connection));
    } catch (const DatabaseError &error) {
        // Connection failures reach callers as AppError, the one type they catch.
        throw AppError(QStringLiteral("Sunucudaki kayıt defterine bağlanılamadı (%1)").arg(error.message()));
    }
}

QString ServerBackupRestore::keepCurrentState(Database &registerDb, const QString &registerPath, const QDateTime &moment)
{
    const ServerBackupFolder folder(registerPath);
    folder.folder().prepare();
    const QString kept = folder.beforeRestorePathFor(moment);
    // The copy is written under a unique temporary name beside the kept one, so the kept name
    // never shows a half-written file.
    const QString partial = ExclusiveFileOps::createUnique(folder.path(), QFileInfo(kept).fileName() + QStringLiteral(".yaziliyor-"));
    try {
        registerDb.storage().copyTo(partial, nullptr);
    } catch (const AppError &error) {
        // A failed copy leaves no temporary file behind.
        ExclusiveFileOps::removeIfPresent(partial);
        throw AppError(QStringLiteral("Yedek geri yüklenmedi: kayıt defterinin şimdiki hali saklanamadı (%1).").arg(error.message()));
    }
    // The contents are flushed before the file takes a kept name.
    ExclusiveFileOps::syncFile(partial);
    // With "x.dump" and "x-1.dump" already present, number 2 succeeds and "x-2.dump" is returned.
    for (int number = 0; number < kKeptNameTries; ++number) {
        if (ExclusiveFileOps::renameWithoutReplacing(partial, withSuffix(kept, number))) {
            // Syncing the folder makes the new name itself durable.
            ExclusiveFileOps::syncFolder(folder.path());
            return withSuffix(kept, number);
        }
    }
    ExclusiveFileOps::removeIfPresent(partial);
    throw AppError(QStringLiteral("Yedek geri yüklenmedi: %1 adı kullanılıyor.").arg(shownName(kept)));
}

QString ServerBackupRestore::restore(const QString &connectionInfo, const QString &registerPath, const QString &copyPath,
                                     const QDateTime &moment)
{
    // An unusable copy is refused before any connection is opened or any kept file is written.
    checkCopy(copyPath);
    Database registerDb;
    try {
        auto connection = std::make_unique<PgEngineConnection>(connectionInfo);
        // The refusal is a plain AppError, so the DatabaseError handler below passes it through
        // unchanged.
        if (const QString refused = refusalFor(otherDesksConnected(connection->connection())); !refused.isEmpty())
            throw AppError(refused);
        // registerDb takes over the very connection the count ran on.
        registerDb.open(std::move(connection), connectionInfo);
    } catch (const DatabaseError &error) {
        throw AppError(QStringLiteral("Sunucudaki kayıt defterine bağlanılamadı (%1)").arg(error.message()));
    }
    // The current state is kept before pg_restore runs, so the restore can be undone from this
    // file.
    const QString kept = keepCurrentState(registerDb, registerPath, moment);
    // This flag separates a pg_restore failure (register unchanged, rethrown as is) from a later
    // failure to reapply the erasures.
    bool restored = false;
    try {
        RecordedErasures::applyAcrossReplacement(registerDb, [&] {
            ServerDump::restore(connectionInfo, copyPath);
            restored = true;
        });
    } catch (const AppError &error) {
        if (!restored)
            throw;
        throw AppError(QStringLiteral("Yedek geri yüklendi, ancak yedekten sonra yapılan kişisel veri silmeleri yedeğe "
                                      "uygulanamadı (%1). Kişisel veri silme penceresinden silmeyi yeniden yapın.")
                           .arg(error.message()));
    }
    // This may be a suffixed name rather than beforeRestorePathFor's own.
    return kept;
}
