/*
 * Wraps one sqlite3 handle as the program's engine connection. open() creates it, applies the
 * connection settings and registers the Turkish collation and LIKE; the object then owns the
 * handle until its destructor closes it. The catalogue and file storage are built on the same
 * handle at construction. Errors become DatabaseError through SqliteError, from the primary result
 * codes this connection reports.
 */
#include "sqlite/SqliteConnection.h"

#include "db/Database.h"
#include "db/DatabaseError.h"
#include "sqlite/SqliteCatalogue.h"
#include "sqlite/SqliteError.h"
#include "sqlite/SqliteFileStorage.h"
#include "sqlite/SqliteStatement.h"
#include "sqlite/SqliteTurkishCollation.h"
#include "sqlite/SqliteTurkishLike.h"

#include <sqlite3.h>

std::unique_ptr<SqliteConnection> SqliteConnection::open(const QString &fileName, Links links)
{
    sqlite3 *db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | (links == Links::Refuse ? SQLITE_OPEN_NOFOLLOW : 0);
    const int rc = sqlite3_open_v2(fileName.toUtf8().constData(), &db, flags, nullptr);
    // On failure the engine may still hand back a handle carrying the message, so the text is read
    // before the handle is closed.
    if (rc != SQLITE_OK) {
        const QString message = SqliteError::messageOf(db, rc);
        sqlite3_close_v2(db);
        SqliteError::raise(message, rc);
    }
    std::unique_ptr<SqliteConnection> connection(new SqliteConnection(db, fileName));
    connection->applyConnectionSettings();
    return connection;
}

SqliteConnection::SqliteConnection(sqlite3 *db, const QString &fileName)
    : m_db(db), m_fileName(fileName), m_catalogue(std::make_unique<SqliteCatalogue>(db)),
      m_storage(std::make_unique<SqliteFileStorage>(*this))
{
}

SqliteConnection::~SqliteConnection()
{
    // The storage and catalogue use the handle and this connection, so they go before the handle
    // is closed.
    m_storage.reset();
    m_catalogue.reset();
    sqlite3_close_v2(m_db);
}

sqlite3 *SqliteConnection::handleOf(const Database &db)
{
    const auto *connection = dynamic_cast<const SqliteConnection *>(db.engineConnection());
    return connection ? connection->handle() : nullptr;
}

// Exclusive locking keeps the file to this process; a second process fails at once with
// "database is locked" because no busy timeout is set. synchronous FULL makes a power cut lose
// at most the last change instead of corrupting the register.
void SqliteConnection::applyConnectionSettings()
{
    sqlite3_busy_timeout(m_db, 0);
    sqlite3_extended_result_codes(m_db, 0);
    executeScript(QStringLiteral("PRAGMA cache_size=10000;"
                                 "PRAGMA locking_mode=EXCLUSIVE;"
                                 "PRAGMA synchronous=FULL;"
                                 "PRAGMA journal_mode=DELETE;"
                                 "PRAGMA foreign_keys=ON;"),
                  false);
    SqliteTurkishCollation::registerOn(m_db);
    SqliteTurkishLike::registerOn(m_db);
}

std::unique_ptr<EngineStatement> SqliteConnection::prepare(const QString &sql)
{
    return std::make_unique<SqliteStatement>(m_db, sql);
}

namespace {
bool isInsert(const char *sql)
{
    // The text handed in begins where the previous statement ended, so it may start with
    // whitespace. A leading comment is not skipped, and a statement after one is not grouped.
    while (*sql == ' ' || *sql == '\t' || *sql == '\r' || *sql == '\n')
        ++sql;
    return sqlite3_strnicmp(sql, "INSERT", 6) == 0;
}
} // namespace

// Statements run one after the other in text order. A run of consecutive INSERT statements
// shares one transaction: the rows are the same as with one commit per statement, but the disk
// is synchronised once per run instead of once per row.
void SqliteConnection::executeScript(const QString &script, bool ignoreMissingObjects)
{
    const QByteArray text = script.toUtf8();
    const char *next = text.constData();
    bool grouping = false;
    int rc = SQLITE_OK;
    QString message;
    while (*next) {
        sqlite3_stmt *statement = nullptr;
        const char *current = next;
        // next moves past the statement just prepared, so the loop walks the script's text. A
        // statement that fails to prepare stops the script with nothing more run.
        rc = sqlite3_prepare_v2(m_db, current, -1, &statement, &next);
        if (rc != SQLITE_OK) {
            message = QString::fromUtf8(sqlite3_errmsg(m_db));
            break;
        }
        if (!statement)
            continue; // blanks or a comment after the last statement
        const bool insert = isInsert(current);
        // A run is opened only outside a caller's transaction; inside one, the statements already
        // share it. E.g. INSERT, INSERT, UPDATE, INSERT gives BEGIN before the first, COMMIT
        // before the UPDATE and a second BEGIN before the last INSERT.
        if (insert && !grouping && sqlite3_get_autocommit(m_db)) {
            sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr);
            grouping = true;
        } else if (!insert && grouping) {
            sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
            grouping = false;
        }
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE)
            message = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(statement);
        if (rc != SQLITE_DONE)
            break;
        rc = SQLITE_OK;
    }
    // What ran before an error stays, as it would with one commit per statement.
    if (grouping && sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK && rc == SQLITE_OK) {
        // A failed COMMIT is reported only when nothing failed earlier, so the first error is the
        // one raised.
        rc = sqlite3_errcode(m_db);
        message = QString::fromUtf8(sqlite3_errmsg(m_db));
    }
    if (rc == SQLITE_OK)
        return;
    // Only a missing table, column, index or function is ignored, and only after what ran before
    // it was committed; the rest of the script is still not run.
    if (ignoreMissingObjects && SqliteError::kindOf(rc, message) == DatabaseErrorKind::MissingObject)
        return;
    SqliteError::raise(message, rc);
}

int SqliteConnection::changedRowCount() const
{
    return sqlite3_changes(m_db);
}

qint64 SqliteConnection::lastNewRowKey() const
{
    return sqlite3_last_insert_rowid(m_db);
}

bool SqliteConnection::inTransaction() const
{
    return !sqlite3_get_autocommit(m_db);
}

// Without an observer no hook is set, so that a bulk load pays nothing for it.
void SqliteConnection::setRowChangeObserver(RowChangeObserver observer)
{
    m_rowObserver = std::move(observer);
    if (!m_rowObserver) {
        sqlite3_update_hook(m_db, nullptr, nullptr);
        return;
    }
    sqlite3_update_hook(
        m_db,
        [](void *self, int, const char *, const char *table, sqlite3_int64) {
            static_cast<SqliteConnection *>(self)->m_rowObserver(table);
        },
        this);
}

namespace {

void callTextFunction(sqlite3_context *context, int, sqlite3_value **arguments)
{
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto &function = *static_cast<const EngineConnection::TextFunction *>(sqlite3_user_data(context));
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(arguments[0]));
    const QByteArray result = function(QString::fromUtf8(text, sqlite3_value_bytes(arguments[0]))).toUtf8();
    // SQLITE_TRANSIENT makes the engine copy the text, since result is freed when this function
    // returns.
    sqlite3_result_text(context, result.constData(), int(result.size()), SQLITE_TRANSIENT);
}

void deleteTextFunction(void *function)
{
    delete static_cast<EngineConnection::TextFunction *>(function);
}

} // namespace

void SqliteConnection::registerTextFunction(const QString &name, TextFunction function)
{
    auto kept = std::make_unique<TextFunction>(std::move(function));
    // The engine owns the copy from here on, also when the registration fails.
    const int rc = sqlite3_create_function_v2(m_db, name.toUtf8().constData(), 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                              kept.release(), callTextFunction, nullptr, nullptr, deleteTextFunction);
    if (rc != SQLITE_OK)
        SqliteError::raise(m_db, rc);
}

void SqliteConnection::loadExtension(const QString &path, const QString &entryPoint)
{
    // Turns on loading through the C interface for this connection, and it stays on after the
    // call.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 1, nullptr);
    char *error = nullptr;
    const int rc = sqlite3_load_extension(m_db, path.toUtf8().constData(), entryPoint.toUtf8().constData(), &error);
    // The engine's message is copied before sqlite3_free releases it. With no message, the raise
    // falls back to the code's general text.
    const QString message = error ? QString::fromUtf8(error) : QString();
    sqlite3_free(error);
    if (rc != SQLITE_OK)
        SqliteError::raise(message, rc);
}

QString SqliteConnection::lastErrorText() const
{
    return QString::fromUtf8(sqlite3_errmsg(m_db));
}

DatabaseErrorKind SqliteConnection::lastErrorKind() const
{
    return SqliteError::kindOf(sqlite3_errcode(m_db), lastErrorText());
}

const SqlDialect &SqliteConnection::dialect() const
{
    return m_dialect;
}

const ColumnCatalogue &SqliteConnection::catalogue() const
{
    return *m_catalogue;
}

RegisterStorage &SqliteConnection::storage()
{
    return *m_storage;
}

bool SqliteConnection::hasReadingStatements() const
{
    // sqlite3_next_stmt walks every statement still prepared on the handle. sqlite3_stmt_busy is
    // true for one that was stepped but not yet reset or finished.
    for (sqlite3_stmt *statement = sqlite3_next_stmt(m_db, nullptr); statement;
         statement = sqlite3_next_stmt(m_db, statement)) {
        if (sqlite3_stmt_busy(statement))
            return true;
    }
    return false;
}
