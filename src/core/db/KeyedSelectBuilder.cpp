/*
 * Builds the statements for a list whose rows are read by key. forQuery turns a query away unless
 * its integer key column is usable, the query is a simple SELECT *, and every ordering field has
 * an origin column. Otherwise setOrder joins the title-click terms, then the query's own ORDER BY
 * terms, then the key term, and stores the result once. The key and ordered statements pair that
 * order with the parsed body of the query. The page statement wraps the whole expanded SQL as a
 * derived table and filters it by a list of keys.
 */
#include "db/KeyedSelectBuilder.h"

#include "db/Field.h"
#include "db/LanguageCollation.h"
#include "db/SqlDialect.h"
#include "db/SqlName.h"

#include <QStringList>

namespace {

// Rows are read back by the key's result name, which must name that column alone (a repeated
// name is given a "_1" suffix when the fields are made).
bool keyNameIsItsOwn(const FieldCatalogue &fields, const Field &key)
{
    // A key whose own name looks like a repeated name is refused. For example, "KOD" with no
    // "KOD_1" field passes, but "KOD_2" fails because the part after the last "_" reads as a
    // number.
    bool suffixIsNumber = false;
    key.name().section(QLatin1Char('_'), -1).toInt(&suffixIsNumber);
    return !fields.find(key.name() + QStringLiteral("_1")) && !(key.name().contains(QLatin1Char('_')) && suffixIsNumber);
}

// An ordering that already ends on the key is complete; repeating the key would cost the engine a
// sort where it could walk the table by key.
bool endsWithKey(const QString &orderTerms, const Field &key)
{
    // Only the last comma-separated term is compared. For example, own terms "ad, t.id desc" give
    // "T.ID DESC", which the loop cuts to "T.ID".
    QString last = orderTerms.section(QLatin1Char(','), -1).trimmed().toUpper();
    // Both suffixes are tried in turn, and each is cut only when the term ends with it.
    for (const char *direction : {" ASC", " DESC"}) {
        if (last.endsWith(QLatin1String(direction)))
            last.chop(int(qstrlen(direction)));
    }
    // Quotes are removed so that a quoted "T"."ID" compares equal to T.ID.
    last = last.trimmed().remove(QLatin1Char('"'));
    // With no ordering of its own, the query never ends on the key, so the key term is appended.
    if (last.isEmpty())
        return false;
    // The comparison accepts either the bare column or table.column, both uppercased.
    const QString column = key.originColumn().toUpper();
    return last == column || last == key.originTable().toUpper() + QLatin1Char('.') + column;
}

} // namespace

// m_keyTerm is the quoted table.column used to select and order by the key. m_quotedKeyName is the
// result name, which the page statement uses outside the derived table.
KeyedSelectBuilder::KeyedSelectBuilder(const QString &expandedSql, const Field &key, const SqlDialect &dialect)
    : m_sql(expandedSql), m_clauses(SelectClauses::parse(expandedSql)),
      m_keyTerm(dialect.quotedName(key.originTable()) + QLatin1Char('.') + dialect.quotedName(key.originColumn())),
      m_keyName(key.name()), m_derivedTableName(dialect.derivedTableName()), m_quotedKeyName(dialect.quotedName(key.name())),
      m_dialect(&dialect)
{
}

std::optional<KeyedSelectBuilder> KeyedSelectBuilder::forQuery(const QString &expandedSql, const FieldCatalogue &fields,
                                                               const Field *key, const QString &sortOrder,
                                                               const SqlDialect &dialect)
{
    // Keys are held as qint64 and written as plain numbers into the page statement, so only Id and
    // Integer keys with an origin column qualify.
    if (!key || (key->type() != FieldType::Id && key->type() != FieldType::Integer) || key->originColumn().isEmpty())
        return std::nullopt;
    KeyedSelectBuilder builder(expandedSql, *key, dialect);
    // Any failed check gives nothing. The caller can then fall back to reading every row.
    if (!builder.m_clauses.isSimple() || builder.m_clauses.selectList() != QLatin1String("*")
        || !keyNameIsItsOwn(fields, *key) || !builder.setOrder(fields.sortTerms(sortOrder), *key))
        return std::nullopt;
    return builder;
}

// Returns false as soon as a sort field lacks an origin table or column. forQuery then gives
// nothing.
bool KeyedSelectBuilder::setOrder(const std::vector<FieldCatalogue::SortTerm> &sortTerms, const Field &key)
{
    QStringList parts;
    for (const FieldCatalogue::SortTerm &sortTerm : sortTerms) {
        const Field &field = *sortTerm.field;
        if (field.originTable().isEmpty() || field.originColumn().isEmpty())
            return false;
        QString term = m_dialect->quotedName(field.originTable()) + QLatin1Char('.') + m_dialect->quotedName(field.originColumn());
        // Text terms compare under the Turkish collation so that the engine's order matches the
        // program's in-memory sorting.
        if (isTextType(field.type()))
            term += QStringLiteral(" COLLATE ") + QLatin1String(LanguageCollation::name);
        if (sortTerm.descending)
            term += QStringLiteral(" DESC");
        // The dialect appends its clause for placing NULL first in an ascending order.
        term += m_dialect->nullsAsSmallest(sortTerm.descending);
        parts << term;
    }
    const QString own = m_clauses.orderTerms();
    if (!own.isEmpty())
        parts << own;
    // For example, a click on title with own order "ad" and key t.id gives: quoted title COLLATE
    // TURKCE, then ad, then the quoted key term.
    if (!endsWithKey(own, key))
        parts << m_keyTerm;
    m_orderTerms = parts.join(QLatin1Char(','));
    return true;
}

QString KeyedSelectBuilder::keyStatement() const
{
    return QStringLiteral("SELECT %1 %2 ORDER BY %3").arg(m_keyTerm, m_clauses.body(), m_orderTerms);
}

QString KeyedSelectBuilder::orderedStatement() const
{
    return QStringLiteral("SELECT %1 %2 ORDER BY %3").arg(m_clauses.selectList(), m_clauses.body(), m_orderTerms);
}

QString KeyedSelectBuilder::pageStatement(const std::vector<qint64> &keys) const
{
    QStringList list;
    list.reserve(qsizetype(keys.size()));
    for (const qint64 key : keys)
        list << QString::number(key);
    // SQL's IN does not order the result, so rows come back in the engine's order, not in the
    // order of keys.
    return QStringLiteral("SELECT * FROM (%1)%2 WHERE %3 IN (%4)")
        .arg(m_sql, m_derivedTableName, m_quotedKeyName, list.join(QLatin1Char(',')));
}
