/*
 * Copies a SQLite register page by page into an existing target file and proves the copy before
 * returning. It also inspects a file for signs that it is not a usable register. A copy begins a
 * read transaction unless one is open, records the table names and stay count, and copies the
 * pages with the online backup interface. It then runs quick_check on the target and compares the
 * two records. Any failure rolls back a transaction it began and is rethrown.
 */
#include "sqlite/SqliteFileCopy.h"

#include "backup/BackupProgress.h"
#include "backup/RegisterCopier.h"
#include "backup/ExclusiveFileOps.h"
#include "db/DatabaseError.h"
#include "sqlite/SqliteError.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

// Pages copied between two looks at the progress: 4 MB with the engine's usual page size.
constexpr int kPagesPerStep = 1024;

// One connection for the length of a copy or a check, closed on every path.
class Connection {
public:
    Connection(const QString &path, int flags)
    {
        // New files are created owner-only from the start: the umask is narrowed around the call.
        const mode_t previous = ::umask(077);
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr);
        ::umask(previous);
        if (rc != SQLITE_OK) {
            const QString message = SqliteError::messageOf(m_db, rc);
            sqlite3_close_v2(m_db);
            SqliteError::raise(message, rc);
        }
        sqlite3_extended_result_codes(m_db, 0);
    }
    ~Connection() { sqlite3_close_v2(m_db); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    sqlite3 *handle() const { return m_db; }

private:
    sqlite3 *m_db = nullptr;
};

[[noreturn]] void fail(sqlite3 *db, int rc)
{
    SqliteError::raise(db, rc);
}

void execute(sqlite3 *db, const char *sql)
{
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fail(db, rc);
}

// Every row's first column of a statement, as text.
QStringList column(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK)
        fail(db, rc);
    QStringList lines;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        lines << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE)
        fail(db, rc);
    return lines;
}

// What the check compares between the register and its copy.
struct Contents {
    QStringList tables;
    // Two files without the table both hold -1, so they still compare equal.
    qint64 stays = -1; // no MISAFIR table

    static Contents of(sqlite3 *db)
    {
        Contents contents;
        contents.tables = column(db, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name");
        if (contents.tables.contains(QStringLiteral("MISAFIR")))
            contents.stays = column(db, "SELECT count(*) FROM MISAFIR").value(0).toLongLong();
        return contents;
    }
};

void checkConnection(sqlite3 *db)
{
    const QStringList lines = column(db, "PRAGMA quick_check");
    // quick_check answers with the single row "ok" when it finds nothing. Otherwise its first
    // three findings at most become the error's text.
    if (lines != QStringList{QStringLiteral("ok")})
        throw DatabaseError(lines.mid(0, 3).join(QLatin1Char('\n')), DatabaseErrorKind::Corrupt);
}

void copyPages(sqlite3 *from, sqlite3 *to, BackupProgress *progress)
{
    sqlite3_backup *backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup)
        fail(to, sqlite3_errcode(to));
    int stepped = SQLITE_OK;
    bool cancelled = false;
    while (stepped == SQLITE_OK) {
        // Each step copies up to 1024 pages. SQLITE_OK means more remain and SQLITE_DONE that all
        // are copied; anything else, such as busy or locked, stops the loop.
        stepped = sqlite3_backup_step(backup, kPagesPerStep);
        if (stepped != SQLITE_OK && stepped != SQLITE_DONE)
            break;
        const qint64 total = sqlite3_backup_pagecount(backup);
        // Progress is pages done out of the total, e.g. 3072 of 10000 after three full steps. A
        // false answer stops the copy, but after the last step it counts as finished, not
        // cancelled.
        if (progress && !progress->advance(total - sqlite3_backup_remaining(backup), total)) {
            cancelled = stepped != SQLITE_DONE;
            break;
        }
    }
    // The backup is finished on every path before anything is thrown, so the target's handle is
    // never left with a backup running.
    const int finished = sqlite3_backup_finish(backup);
    if (cancelled)
        throw RegisterCopier::Cancelled();
    if (stepped != SQLITE_DONE)
        SqliteError::raise(QString::fromUtf8(sqlite3_errstr(stepped)), stepped);
    if (finished != SQLITE_OK)
        fail(to, finished);
}

void compare(const Contents &source, const Contents &copy)
{
    if (copy.tables != source.tables)
        throw AppError(QStringLiteral("yedekteki tablolar kayıt dosyasındakilerle aynı değil"));
    if (copy.stays != source.stays)
        throw AppError(QStringLiteral("yedekteki konaklama sayısı (%1) kayıt dosyasındakine (%2) eşit değil")
                           .arg(copy.stays)
                           .arg(source.stays));
}

// The source is read inside one transaction: the counted stays are the copied ones.
void copyWithinReadTransaction(sqlite3 *source, const QString &target, BackupProgress *progress)
{
    // copyOpen may be called inside the caller's transaction. That transaction is reused and left
    // open, neither committed nor rolled back here.
    const bool ownTransaction = sqlite3_get_autocommit(source) != 0;
    if (ownTransaction)
        execute(source, "BEGIN");
    try {
        const Contents original = Contents::of(source);
        // Without SQLITE_OPEN_CREATE the target must already exist, and NOFOLLOW refuses a name
        // that is a symbolic link.
        const Connection to(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW);
        // The copy is written under a temporary name: a copy stopped half way is thrown away
        // whole, so it needs no journal.
        execute(to.handle(), "PRAGMA journal_mode=OFF");
        copyPages(source, to.handle(), progress);
        checkConnection(to.handle());
        compare(original, Contents::of(to.handle()));
    } catch (...) {
        if (ownTransaction)
            sqlite3_exec(source, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    if (ownTransaction)
        execute(source, "COMMIT");
}

} // namespace

void SqliteFileCopy::copyFile(const QString &source, const QString &target, BackupProgress *progress)
{
    // The source is opened for writing, without creating it, so that a journal left by a crash
    // is rolled back before its pages are read.
    const Connection from(source, SQLITE_OPEN_READWRITE);
    copyWithinReadTransaction(from.handle(), target, progress);
}

void SqliteFileCopy::copyOpen(sqlite3 *source, const QString &target, BackupProgress *progress)
{
    copyWithinReadTransaction(source, target, progress);
}

void SqliteFileCopy::check(const QString &file)
{
    // A missing file is reported before any open, with the engine's usual text for a file it
    // cannot open.
    if (!QFile::exists(file))
        throw DatabaseError(QStringLiteral("unable to open database file"), DatabaseErrorKind::CannotOpen);
    const Connection connection(file, SQLITE_OPEN_READONLY);
    checkConnection(connection.handle());
}

QString SqliteFileCopy::structuralProblem(const QString &file)
{
    // Checks run on the file's own entry before any engine open: existence, kind, owner and a
    // leftover journal, then the database itself. Returns an empty text when none applies.
    const ExclusiveFileOps::Entry entry = ExclusiveFileOps::inspect(file);
    if (!entry.exists)
        return QStringLiteral("dosya yok");
    if (entry.isLink || !entry.isRegularFile)
        return QStringLiteral("düz bir dosya değil, bir bağlantı ya da başka bir şey");
    if (!entry.ownedByUser)
        return QStringLiteral("başka bir kullanıcı hesabına ait");
    const QFileInfo journal(file + QStringLiteral("-journal"));
    // An empty journal is ignored; only one holding bytes is reported.
    if (journal.exists() && journal.size() > 0)
        return QStringLiteral("yazılırken yarıda kalmış (yanında günlük dosyası var)");
    try {
        const Connection connection(file, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW);
        const qint64 pages = column(connection.handle(), "PRAGMA page_count").value(0).toLongLong();
        const qint64 pageSize = column(connection.handle(), "PRAGMA page_size").value(0).toLongLong();
        if (pages == 0 || column(connection.handle(), "SELECT count(*) FROM sqlite_master WHERE type='table'").value(0).toInt() == 0)
            return QStringLiteral("boş, hiç tablo yok");
        // A whole file is exactly page_count × page_size bytes, e.g. 10 pages of 4096 make 40960;
        // any other size is reported.
        if (QFileInfo(file).size() != pages * pageSize)
            return QStringLiteral("boyu sayfalarına uymuyor");
    } catch (const DatabaseError &error) {
        // An error from opening or reading is returned as its message instead of being thrown.
        return error.message();
    }
    return {};
}
