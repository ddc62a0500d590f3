#include "db/TableColumnFacts.h"

#include "db/Statement.h"

#include <QRegularExpression>

namespace {

// The table's columns, and its definition for the AUTOINCREMENT keyword; a temporary table is
// looked for first, as a statement naming the table would find it.
const char *const kColumnsOfTable =
    "SELECT c.name, c.\"notnull\", c.pk, c.type, (SELECT s.sql FROM (SELECT sql, name, type, 0 AS o FROM "
    "sqlite_temp_master UNION ALL SELECT sql, name, type, 1 FROM sqlite_master) s WHERE s.type='table' AND "
    "s.name=:table COLLATE NOCASE ORDER BY s.o LIMIT 1) FROM pragma_table_info(:table) c";

// Names every table has for its row key, also when no column of its own declares it.
bool isRowKeyName(const QString &upperName)
{
    return upperName == QLatin1String("ROWID") || upperName == QLatin1String("OID")
        || upperName == QLatin1String("_ROWID_");
}

} // namespace

TableColumnFacts::Facts TableColumnFacts::of(const QString &table, const QString &column)
{
    const QString tableKey = table.toUpper();
    auto found = m_tables.constFind(tableKey);
    if (found == m_tables.cend())
        found = m_tables.insert(tableKey, readTable(table));
    const QString columnKey = column.toUpper();
    const auto facts = found->constFind(columnKey);
    if (facts != found->cend())
        return facts.value();
    Facts rowKey;
    rowKey.key = !found->isEmpty() && isRowKeyName(columnKey);
    return rowKey;
}

TableColumnFacts::TableFacts TableColumnFacts::readTable(const QString &table) const
{
    // The keyword stands only right after the key's PRIMARY KEY (its order and its conflict
    // clause between them).
    static const QRegularExpression autoIncrementWord(
        QStringLiteral("\\bPRIMARY\\s+KEY(\\s+(ASC|DESC))?(\\s+ON\\s+CONFLICT\\s+\\w+)?\\s+AUTOINCREMENT\\b"),
        QRegularExpression::CaseInsensitiveOption);
    Statement statement(m_db, QString::fromLatin1(kColumnsOfTable));
    statement.bind(QStringLiteral("table"), table);
    TableFacts columns;
    QList<QString> keyColumns;
    bool autoIncrementTable = false;
    while (statement.step()) {
        Facts facts;
        facts.notNull = statement.columnValue(1).toLongLong() != 0;
        facts.key = statement.columnValue(2).toLongLong() != 0;
        const QString name = statement.columnValue(0).toString().toUpper();
        if (facts.key && statement.columnValue(3).toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
            keyColumns << name;
        else if (facts.key)
            keyColumns << QString(); // a key of several columns or of another type is not numbered
        autoIncrementTable = autoIncrementWord.match(statement.columnValue(4).toString()).hasMatch();
        columns.insert(name, facts);
    }
    // Only an INTEGER key of a single column is numbered by AUTOINCREMENT.
    if (autoIncrementTable && keyColumns.size() == 1 && !keyColumns.first().isEmpty())
        columns[keyColumns.first()].autoIncrement = true;
    return columns;
}
