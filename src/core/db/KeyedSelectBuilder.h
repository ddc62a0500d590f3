#pragma once
#include "db/FieldCatalogue.h"
#include "db/SelectClauses.h"

#include <QString>
#include <optional>
#include <vector>

class Field;
class SqlDialect;

// The statements of a list read by key: the key statement gives the keys of the rows in the order
// shown, the page statement reads the rows of a set of keys, the ordered statement reads every row
// in the order shown. The order is the title-click ordering, then the query's own ordering, then
// the key, so that it is complete and the same at every run.
class KeyedSelectBuilder {
public:
    // Nothing when the query cannot be read by key: it is not a simple "SELECT * FROM ...", its
    // update table's integer key is not among its columns under a name of its own, or a field of
    // the ordering is not a column of a table.
    // The dialect names the tables and columns and places NULL first in an ascending order, as
    // the embedded engine sorts it, on every engine.
    static std::optional<KeyedSelectBuilder> forQuery(const QString &expandedSql, const FieldCatalogue &fields,
                                                      const Field *key, const QString &sortOrder,
                                                      const SqlDialect &dialect);

    QString keyStatement() const;
    QString orderedStatement() const;
    QString pageStatement(const std::vector<qint64> &keys) const;

private:
    KeyedSelectBuilder(const QString &expandedSql, const Field &key, const SqlDialect &dialect);
    bool setOrder(const std::vector<FieldCatalogue::SortTerm> &sortTerms, const Field &key);

    QString m_sql;
    SelectClauses m_clauses;
    QString m_keyTerm;
    QString m_keyName;
    QString m_orderTerms;
    QString m_derivedTableName;
    QString m_quotedKeyName;
    const SqlDialect *m_dialect;
};
