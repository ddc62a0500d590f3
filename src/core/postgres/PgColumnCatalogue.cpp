/*
 * Answers schema questions about the tables of the server's current schema from its catalogue,
 * describing each column as a CatalogueColumn with upper-case table and column names. Names asked
 * for are lowered before comparison. columnOf reads all columns of a table on the first request
 * for any of them and keeps them in m_byNumber, keyed by table oid and column number, for later
 * calls on the same object.
 */
#include "postgres/PgColumnCatalogue.h"

#include "postgres/PgConnection.h"

namespace {

// One row per column: oid, number, TABLE, COLUMN, declared type, not null, default, key, identity.
const char *const kColumns =
    "SELECT c.oid, a.attnum, upper(c.relname), upper(a.attname), coalesce(col_description(c.oid, a.attnum), ''), "
    "a.attnotnull, pg_get_expr(d.adbin, d.adrelid), "
    "EXISTS (SELECT 1 FROM pg_index i WHERE i.indrelid = c.oid AND i.indisprimary AND a.attnum = ANY(i.indkey)), "
    "a.attidentity <> '' "
    "FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid "
    "LEFT JOIN pg_attrdef d ON d.adrelid = c.oid AND d.adnum = a.attnum "
    "WHERE c.relkind IN ('r','p') AND c.relnamespace = current_schema()::regnamespace "
    "AND a.attnum > 0 AND NOT a.attisdropped";

CatalogueColumn columnOfRow(const PgResult &rows, int row)
{
    CatalogueColumn column;
    column.table = rows.value(row, 2).toString();
    column.name = rows.value(row, 3).toString();
    // The declared type is the column's catalogue comment, empty when it has none.
    column.declaredType = rows.value(row, 4).toString();
    // An identity column is the server's key: NOT NULL and its default are the server's own, as
    // the embedded register's row key declares neither.
    const bool identity = rows.value(row, 8).toLongLong() != 0;
    column.notNull = rows.value(row, 5).toLongLong() != 0 && !identity;
    if (!rows.isNull(row, 6) && !identity) {
        QString expression = rows.value(row, 6).toString();
        // The server writes a text default with its type ('x'::text); the script wrote 'x'.
        expression.remove(QStringLiteral("::text"));
        column.defaultExpression = expression;
    }
    // Each column of a composite primary key is flagged.
    column.primaryKey = rows.value(row, 7).toLongLong() != 0;
    column.engineAssignedKey = identity;
    return column;
}

} // namespace

PgColumnCatalogue::PgColumnCatalogue(const PgConnection &connection) : m_connection(connection) {}

bool PgColumnCatalogue::hasTable(const QString &table) const
{
    // Relkinds 'r' and 'p' are ordinary and partitioned tables, so a view or sequence of that name
    // counts as absent.
    return m_connection
               .scalar(QStringLiteral("SELECT count(*) FROM pg_class WHERE relkind IN ('r','p') "
                                      "AND relnamespace = current_schema()::regnamespace AND relname = lower($1)"),
                       {table})
               .toLongLong()
        > 0;
}

QStringList PgColumnCatalogue::tables() const
{
    QStringList names;
    // Names are sorted in lower case, then upper-cased.
    const PgResult rows = m_connection.run(QStringLiteral(
        "SELECT upper(relname) FROM pg_class WHERE relkind IN ('r','p') "
        "AND relnamespace = current_schema()::regnamespace ORDER BY relname"));
    for (int row = 0; row < rows.rowCount(); ++row)
        names << rows.value(row, 0).toString();
    return names;
}

QList<CatalogueColumn> PgColumnCatalogue::columns(const QString &table) const
{
    QList<CatalogueColumn> result;
    const PgResult rows =
        m_connection.run(QString::fromLatin1(kColumns) + QStringLiteral(" AND c.relname = lower($1) ORDER BY a.attnum"), {table});
    for (int row = 0; row < rows.rowCount(); ++row)
        result << columnOfRow(rows, row);
    return result;
}

std::optional<CatalogueColumn> PgColumnCatalogue::column(const QString &table, const QString &column) const
{
    const PgResult rows = m_connection.run(
        QString::fromLatin1(kColumns) + QStringLiteral(" AND c.relname = lower($1) AND a.attname = lower($2)"), {table, column});
    // A table name is unique within a schema and a column name within a table, so at most one row
    // comes back.
    if (rows.rowCount() == 0)
        return std::nullopt;
    return columnOfRow(rows, 0);
}

bool PgColumnCatalogue::hasIndex(const QString &table, const QString &index) const
{
    // pg_indexes also lists the index behind a primary key or unique constraint.
    return m_connection
               .scalar(QStringLiteral("SELECT count(*) FROM pg_indexes WHERE schemaname = current_schema() "
                                      "AND tablename = lower($1) AND indexname = lower($2)"),
                       {table, index})
               .toLongLong()
        > 0;
}

std::optional<CatalogueColumn> PgColumnCatalogue::columnOf(unsigned tableOid, int columnNumber) const
{
    // An oid of 0 or a column number of zero or less returns nothing without a query.
    if (tableOid == 0 || columnNumber <= 0)
        return std::nullopt;
    const QPair<unsigned, int> key(tableOid, columnNumber);
    auto found = m_byNumber.constFind(key);
    if (found == m_byNumber.constEnd()) {
        // Read all columns of that table at once: a list asks for every column of its result.
        const PgResult rows = m_connection.run(QString::fromLatin1(kColumns) + QStringLiteral(" AND c.oid = $1::oid"),
                                               {QVariant(qint64(tableOid))});
        // A key still absent afterwards returns nullopt but is not cached, so the next call for it
        // queries again.
        for (int row = 0; row < rows.rowCount(); ++row)
            m_byNumber.insert({unsigned(rows.value(row, 0).toLongLong()), int(rows.value(row, 1).toLongLong())},
                              columnOfRow(rows, row));
        found = m_byNumber.constFind(key);
        if (found == m_byNumber.constEnd())
            return std::nullopt;
    }
    return *found;
}
