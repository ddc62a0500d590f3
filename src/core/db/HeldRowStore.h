/*
 * HeldRowStore keeps its rows in a vector whose order is the order they are shown in. Inserts,
 * replacements and erasures edit that vector directly by position. Every row is always in memory,
 * so the current-row argument of rowAt is not needed.
 */
#pragma once
#include "db/RowStore.h"

// A store that keeps every row it reads, in memory, and orders them itself.
class HeldRowStore : public RowStore {
public:
    HeldRowStore(std::unique_ptr<Statement> source, int columnCount);

    int count() const override { return int(m_rows.size()); }
    const Row &rowAt(int row, int) const override { return m_rows[size_t(row)]; }
    QVariant keyAt(int row, const Field *key) const override;
    bool holdsKey(int row, const Field *key, const QVariant &stored) const override;
    void insertRow(int at, const Row &row) override { m_rows.insert(m_rows.begin() + at, row); }
    // The key is not needed here, because it is read from the row's own values when it is asked
    // for.
    void replaceRow(int at, const Row &row, const QVariant &) override { m_rows[size_t(at)] = row; }
    void eraseRow(int at) override { m_rows.erase(m_rows.begin() + at); }
    bool keepsEveryRow() const override { return true; }
    void forEachRow(const Visit &visit) const override;
    int sortBy(const std::vector<FieldCatalogue::SortTerm> &terms, int current) override;

protected:
    void take(const Statement &source) override;

private:
    std::vector<Row> m_rows;
};
