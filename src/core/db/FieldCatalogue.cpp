/*
 * The catalogue owns a query's fields, each held by unique_ptr so its address never changes as the
 * vector grows. Each open calls bind: all fields are unbound first, then every result column is
 * matched by name, without regard to case, to an existing field or a new one. Fields from earlier
 * opens therefore keep their settings. The lookups that follow skip fields with no column in the
 * current result.
 */
#include "db/FieldCatalogue.h"

#include "db/AppError.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Statement.h"
#include "db/TableColumnFacts.h"

#include <QHash>
#include <QStringList>

FieldCatalogue::FieldCatalogue(Query *owner) : m_owner(owner) {}

FieldCatalogue::~FieldCatalogue() = default;

Field *FieldCatalogue::find(const QString &name) const
{
    for (const auto &field : m_fields) {
        // A linear search that ignores case; the first match wins.
        if (field->name().compare(name, Qt::CaseInsensitive) == 0)
            return field.get();
    }
    return nullptr;
}

Field &FieldCatalogue::byName(const QString &name) const
{
    Field *field = find(name);
    if (!field)
        throw AppError(QStringLiteral("Field '%1' not found").arg(name));
    return *field;
}

int FieldCatalogue::columnOf(const QString &name) const
{
    const Field *field = find(name);
    return field ? field->columnIndex() : -1;
}

void FieldCatalogue::bind(const Statement &statement, const Database &db)
{
    // Fields whose column is gone from the new result are left at -1, so keyOf, applyDefaults and
    // sortTerms pass over them.
    for (auto &field : m_fields)
        field->unbind();
    TableColumnFacts tables(db);
    QHash<QString, int> seen;
    for (int column = 0; column < statement.columnCount(); ++column) {
        QString name = statement.columnName(column);
        // Repeats are counted without regard to case. For example, columns ID, id and ID become
        // ID, id_1 and ID_2.
        const int repeats = seen[name.toUpper()]++;
        if (repeats > 0)
            name += QLatin1Char('_') + QString::number(repeats);
        Field *field = find(name);
        if (!field) {
            // A Field pointer stays valid for the catalogue's lifetime, so SortTerm pointers and
            // other held pointers do not dangle after a re-bind.
            m_fields.push_back(std::make_unique<Field>(m_owner, name));
            field = m_fields.back().get();
        }
        Field::Origin origin;
        origin.table = statement.originTable(column);
        origin.column = statement.originColumn(column);
        // Expression columns have no origin table, so their key, not-null and auto-increment facts
        // stay false.
        if (!origin.table.isEmpty()) {
            const TableColumnFacts::Facts facts = tables.of(origin.table, origin.column);
            origin.notNull = facts.notNull;
            origin.key = facts.key;
            origin.autoIncrement = facts.autoIncrement;
        }
        field->bindColumn(column, fieldTypeFromDeclared(statement.declaredType(column)), origin);
    }
}

QString FieldCatalogue::firstOriginTable() const
{
    for (const auto &field : m_fields) {
        if (!field->originTable().isEmpty())
            return field->originTable();
    }
    return QString();
}

Field *FieldCatalogue::keyOf(const QString &table) const
{
    for (const auto &field : m_fields) {
        if (field->isKey() && field->columnIndex() >= 0
            && field->originTable().compare(table, Qt::CaseInsensitive) == 0)
            return field.get();
    }
    return nullptr;
}

void FieldCatalogue::applyDefaults(Database &db) const
{
    for (const auto &field : m_fields) {
        if (field->defaultExpression().isEmpty() || field->columnIndex() < 0)
            continue;
        // Each default is computed by the engine and written through setValue, so conversion and
        // the length check apply. If one throws, the fields before it remain set.
        field->setValue(db.scalar(QStringLiteral("SELECT ") + field->defaultExpression()));
    }
}

std::vector<FieldCatalogue::SortTerm> FieldCatalogue::sortTerms(const QString &order) const
{
    std::vector<SortTerm> terms;
    // For example, "NAME:A, AGE:d" orders by NAME ascending, then AGE descending. A direction
    // starting with D means descending; a missing or other direction means ascending.
    for (const QString &part : order.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const Field *field = find(part.section(QLatin1Char(':'), 0, 0).trimmed());
        if (!field || field->columnIndex() < 0)
            continue;
        const QString direction = part.section(QLatin1Char(':'), 1, 1).trimmed().toUpper();
        terms.push_back({field, direction.startsWith(QLatin1Char('D'))});
    }
    return terms;
}
