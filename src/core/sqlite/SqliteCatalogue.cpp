#include "sqlite/SqliteCatalogue.h"

#include "db/Database.h"
#include "db/DatabaseError.h"
#include "sqlite/SqliteConnection.h"
#include "sqlite/SqliteError.h"
#include "sqlite/SqliteStatement.h"

#include <sqlite3.h>

namespace {

// Wraps a name in double quotes and doubles any quote inside it, so my"db becomes "my""db".
QString quoted(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// Cache keys and column comparisons use upper case, so "misafir" and "MISAFIR" find the same
// entry.
QString caseless(const QString &name)
{
    return name.toUpper();
}

} // namespace

SqliteCatalogue::SqliteCatalogue(sqlite3 *db, const QString &schema) : m_db(db), m_schema(schema) {}

std::unique_ptr<ColumnCatalogue> SqliteCatalogue::ofSchema(const Database &db, const QString &schema)
{
    sqlite3 *handle = SqliteConnection::handleOf(db);
    if (!handle) {
        // handleOf gives null both for a closed register and for another engine. A closed one
        // raises its own last error; the other case is reported as misuse.
        if (!db.isOpen())
            db.raiseLastError();
        throw DatabaseError(QStringLiteral("attached databases belong to a register file"), DatabaseErrorKind::Misuse);
    }
    return std::make_unique<SqliteCatalogue>(handle, schema);
}

QString SqliteCatalogue::masterTable() const
{
    return m_schema.isEmpty() ? QStringLiteral("sqlite_master") : quoted(m_schema) + QStringLiteral(".sqlite_master");
}

QStringList SqliteCatalogue::names(const char *type, const QString &table) const
{
    QString sql = QStringLiteral("SELECT name FROM %1 WHERE type=:type").arg(masterTable());
    // A null table omits the filter, while an empty but non-null one would match only rows whose
    // tbl_name is empty.
    if (!table.isNull())
        sql += QStringLiteral(" AND tbl_name=:table COLLATE NOCASE");
    sql += QStringLiteral(" ORDER BY name");
    SqliteStatement statement(m_db, sql);
    statement.bind(QStringLiteral("type"), QString::fromLatin1(type));
    if (!table.isNull())
        statement.bind(QStringLiteral("table"), table);
    QStringList found;
    while (statement.step())
        found << statement.columnValue(0, nullptr).toString();
    return found;
}

bool SqliteCatalogue::hasTable(const QString &table) const
{
    SqliteStatement statement(m_db, QStringLiteral("SELECT 1 FROM %1 WHERE type='table' AND name=:name COLLATE NOCASE")
                                        .arg(masterTable()));
    statement.bind(QStringLiteral("name"), table);
    return statement.step();
}

QStringList SqliteCatalogue::tables() const
{
    return names("table", QString());
}

bool SqliteCatalogue::hasIndex(const QString &table, const QString &index) const
{
    // Only the table name ignores case here; the index name must match as stored.
    SqliteStatement statement(m_db, QStringLiteral("SELECT 1 FROM %1 WHERE type='index' AND name=:name "
                                                   "AND tbl_name=:table COLLATE NOCASE")
                                        .arg(masterTable()));
    statement.bind(QStringLiteral("name"), index);
    statement.bind(QStringLiteral("table"), table);
    return statement.step();
}

QList<CatalogueColumn> SqliteCatalogue::columns(const QString &table) const
{
    forgetIfSchemaChanged();
    const QString key = caseless(table);
    auto found = m_columns.constFind(key);
    if (found == m_columns.cend())
        found = m_columns.insert(key, readColumns(table));
    return *found;
}

std::optional<CatalogueColumn> SqliteCatalogue::column(const QString &table, const QString &column) const
{
    const QString wanted = caseless(column);
    for (const CatalogueColumn &candidate : columns(table)) {
        if (caseless(candidate.name) == wanted)
            return candidate;
    }
    return std::nullopt;
}

// The schema version is kept in the file's header, so asking for it reads no table.
void SqliteCatalogue::forgetIfSchemaChanged() const
{
    SqliteStatement statement(m_db, m_schema.isEmpty() ? QStringLiteral("PRAGMA schema_version")
                                                       : QStringLiteral("PRAGMA %1.schema_version").arg(quoted(m_schema)));
    // -1 stands for no row. It matches the starting value, so nothing is cleared until a real
    // version has been read.
    const qint64 version = statement.step() ? statement.columnValue(0, nullptr).toLongLong() : -1;
    if (version != m_schemaVersion) {
        m_columns.clear();
        m_schemaVersion = version;
    }
}

QList<CatalogueColumn> SqliteCatalogue::readColumns(const QString &table) const
{
    // hidden 1 marks the hidden columns of a virtual table, which are left out. 0 is an ordinary
    // column, and 2 and 3 are generated columns, virtual and stored.
    SqliteStatement statement(m_db, QStringLiteral("SELECT name,type,\"notnull\",dflt_value,pk "
                                                   "FROM pragma_table_xinfo(:table%1) WHERE hidden IN (0,2,3)")
                                        .arg(m_schema.isEmpty() ? QString() : QStringLiteral(",:schema")));
    statement.bind(QStringLiteral("table"), table);
    if (!m_schema.isEmpty())
        statement.bind(QStringLiteral("schema"), m_schema);
    QList<CatalogueColumn> columns;
    while (statement.step()) {
        CatalogueColumn column;
        column.table = table;
        column.name = statement.columnValue(0, nullptr).toString();
        column.declaredType = statement.columnValue(1, nullptr).toString();
        column.notNull = statement.columnValue(2, nullptr).toLongLong() != 0;
        column.defaultExpression = statement.columnValue(3, nullptr).toString();
        column.primaryKey = statement.columnValue(4, nullptr).toLongLong() != 0;
        // The engine is asked only about key columns, so other columns cost no metadata call.
        column.engineAssignedKey = column.primaryKey && engineAssignsKey(table, column.name);
        columns << column;
    }
    return columns;
}

// Only the engine knows whether a key column was declared AUTOINCREMENT.
bool SqliteCatalogue::engineAssignsKey(const QString &table, const QString &column) const
{
    int autoIncrement = 0;
    const QByteArray schema = m_schema.toUtf8();
    const int rc = sqlite3_table_column_metadata(m_db, m_schema.isEmpty() ? nullptr : schema.constData(),
                                                 table.toUtf8().constData(), column.toUtf8().constData(), nullptr,
                                                 nullptr, nullptr, nullptr, &autoIncrement);
    return rc == SQLITE_OK && autoIncrement != 0;
}
