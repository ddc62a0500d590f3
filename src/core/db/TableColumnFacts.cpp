#include "db/TableColumnFacts.h"

#include "db/ColumnCatalogue.h"
#include "db/Database.h"

namespace {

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

// The engine's catalogue knows the table's columns; a key the engine numbers itself is the
// record's own key.
TableColumnFacts::TableFacts TableColumnFacts::readTable(const QString &table) const
{
    TableFacts columns;
    for (const CatalogueColumn &column : m_db.catalogue().columns(table)) {
        Facts facts;
        facts.notNull = column.notNull;
        facts.key = column.primaryKey;
        facts.autoIncrement = column.engineAssignedKey;
        columns.insert(column.name.toUpper(), facts);
    }
    return columns;
}
