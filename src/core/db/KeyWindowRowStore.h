#pragma once
#include "db/KeyedSelectBuilder.h"
#include "db/PageCache.h"
#include "db/RowStore.h"

#include <QVariantMap>

class Database;

// A store that reads only the keys of the rows, in the order shown, and the rows themselves a
// page at a time by key as they are shown, holding a bounded number of them. Its order comes
// from the engine.
class KeyWindowRowStore : public RowStore {
public:
    // Rows read by key at a time, and the most rows held at once.
    static constexpr int kPageRows = 100;
    static constexpr size_t kHeldRowLimit = 4000;

    // keys is the started key statement; keyColumn the key's column in the query's rows.
    KeyWindowRowStore(const Database &db, KeyedSelectBuilder statements, const QVariantMap &params,
                      std::unique_ptr<Statement> keys, int columnCount, int keyColumn);

    int count() const override { return int(m_keys.size()); }
    const Row &rowAt(int row, int current) const override;
    QVariant keyAt(int row, const Field *) const override { return QVariant(m_keys[size_t(row)]); }
    bool holdsKey(int row, const Field *, const QVariant &stored) const override;
    void insertRow(int at, const Row &row) override;
    void replaceRow(int at, const Row &row, const QVariant &key) override;
    void eraseRow(int at) override;
    bool keepsEveryRow() const override { return false; }
    int boundedRowCount() const override { return int(m_rows.size()); }
    void forEachRow(const Visit &visit) const override;
    int sortBy(const std::vector<FieldCatalogue::SortTerm> &, int current) override { return current; }

protected:
    void take(const Statement &source) override;

private:
    void loadPage(int row, int current) const;
    Row rowFrom(const Statement &statement, int place) const;

    const Database &m_db;
    KeyedSelectBuilder m_statements;
    QVariantMap m_params;
    int m_keyColumn;
    std::vector<qint64> m_keys;
    mutable PageCache<Row> m_rows;
};
