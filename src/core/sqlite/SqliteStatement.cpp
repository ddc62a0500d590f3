/*
 * Wraps one sqlite3 prepared statement behind EngineStatement. The constructor prepares the UTF-8
 * text, bind maps a QVariant to the sqlite3_bind call for its type, step advances rows, and
 * columnValue turns a column back into a QVariant. Engine failures become exceptions through
 * SqliteError::raise with the connection's current error code. When the text prepares into no
 * statement, m_stmt stays null and the calls that check it do nothing.
 */
#include "sqlite/SqliteStatement.h"

#include "db/RepeatedTextPool.h"
#include "sqlite/SqliteError.h"

#include <sqlite3.h>

SqliteStatement::SqliteStatement(sqlite3 *db, const QString &sql) : m_db(db)
{
    const QByteArray text = sql.toUtf8();
    // The byte count spares the engine a search for a terminator; with no tail pointer asked for,
    // only the first statement of the text is prepared.
    const int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_stmt, nullptr);
    if (rc != SQLITE_OK)
        SqliteError::raise(db, sqlite3_errcode(db));
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_stmt);
}

void SqliteStatement::bind(const QString &name, const QVariant &storedValue)
{
    if (!m_stmt)
        return;
    // Names come without the colon: bind("id", v) looks up ":id". Index 0 means no such parameter,
    // and the value is dropped without error.
    const int index = sqlite3_bind_parameter_index(m_stmt, (QLatin1Char(':') + name).toUtf8().constData());
    if (index == 0)
        return;
    int rc = SQLITE_OK;
    if (storedValue.isNull()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        // Only 64-bit integers, doubles and byte arrays keep their own storage class; every other
        // type is bound as its text form.
        switch (storedValue.typeId()) {
        case QMetaType::LongLong:
            rc = sqlite3_bind_int64(m_stmt, index, storedValue.toLongLong());
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(m_stmt, index, storedValue.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = storedValue.toByteArray();
            // SQLITE_TRANSIENT makes the engine take its own copy, needed because bytes is a local
            // that is freed when this case ends.
            rc = sqlite3_bind_blob64(m_stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray text = storedValue.toString().toUtf8();
            rc = sqlite3_bind_text64(m_stmt, index, text.constData(), sqlite3_uint64(text.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        SqliteError::raise(m_db, sqlite3_errcode(m_db));
}

bool SqliteStatement::step()
{
    if (!m_stmt)
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    SqliteError::raise(m_db, sqlite3_errcode(m_db));
}

void SqliteStatement::reset()
{
    if (m_stmt)
        sqlite3_reset(m_stmt);
}

int SqliteStatement::columnCount() const
{
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

QString SqliteStatement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

QString SqliteStatement::declaredType(int column) const
{
    return QString::fromUtf8(sqlite3_column_decltype(m_stmt, column));
}

QString SqliteStatement::originTable(int column) const
{
    return QString::fromUtf8(sqlite3_column_table_name(m_stmt, column));
}

QString SqliteStatement::originColumn(int column) const
{
    return QString::fromUtf8(sqlite3_column_origin_name(m_stmt, column));
}

QVariant SqliteStatement::columnValue(int column, RepeatedTextPool *sharedTexts) const
{
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_TEXT: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
        const int bytes = sqlite3_column_bytes(m_stmt, column);
        // With a pool, the column's raw UTF-8 bytes and its number go to it; otherwise they are
        // decoded here. The byte count is read after the text pointer, as the engine requires once
        // a value has been converted to text.
        return QVariant(sharedTexts ? sharedTexts->text(column, text, bytes) : QString::fromUtf8(text, bytes));
    }
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(m_stmt, column));
        return QVariant(QByteArray(data, sqlite3_column_bytes(m_stmt, column)));
    }
    default:
        // SQLITE_NULL gives a null QVariant, the same value that bind turns back into NULL.
        return QVariant();
    }
}
