/*
 * HeldRowStore copies every row of its source statement into memory as it is read. Each row gets
 * one extra trailing slot that holds the ordinal given to it on arrival. Keys are compared
 * straight from the held values. sortBy reorders the rows in place and reports where the current
 * row went.
 */
#include "db/HeldRowStore.h"

#include "db/Field.h"
#include "db/LanguageCollation.h"
#include "db/SortKeyColumn.h"
#include "db/Statement.h"

#include <QCollator>
#include <algorithm>
#include <numeric>

HeldRowStore::HeldRowStore(std::unique_ptr<Statement> source, int columnCount)
    : RowStore(std::move(source), columnCount)
{
}

void HeldRowStore::take(const Statement &source)
{
    // The slot after the last column holds the arrival ordinal, which is the sort key used when no
    // terms are given.
    Row row(columnCount() + 1);
    for (int column = 0; column < columnCount(); ++column)
        row[column] = source.columnValue(column);
    row[columnCount()] = takeOrdinal();
    m_rows.push_back(std::move(row));
}

QVariant HeldRowStore::keyAt(int row, const Field *key) const
{
    const Row &values = m_rows[size_t(row)];
    return key && key->columnIndex() < values.size() ? values.at(key->columnIndex()) : QVariant();
}

bool HeldRowStore::holdsKey(int row, const Field *key, const QVariant &stored) const
{
    const QVariant value = keyAt(row, key);
    // A null key never matches, not even a null stored value.
    return !value.isNull() && value == stored;
}

void HeldRowStore::forEachRow(const Visit &visit) const
{
    for (const Row &row : m_rows)
        visit(row);
}

// Orders the rows held; equal rows keep their order.
int HeldRowStore::sortBy(const std::vector<FieldCatalogue::SortTerm> &terms, int current)
{
    struct Key {
        int column;
        FieldType type;
        bool descending;
    };
    std::vector<Key> keys;
    for (const FieldCatalogue::SortTerm &term : terms)
        keys.push_back({term.field->columnIndex(), term.field->type(), term.descending});
    // With no usable terms, sorting on the ordinal restores the order in which the rows arrived.
    if (keys.empty())
        keys.push_back({columnCount(), FieldType::Integer, false}); // the order of arrival
    // Text is compared in the sorting locale, ignoring case.
    QCollator collator{LanguageCollation::sortingLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<SortKeyColumn> columns;
    columns.reserve(keys.size());
    for (const Key &key : keys)
        columns.emplace_back(m_rows, key.column, key.type, collator);
    std::vector<int> order(m_rows.size());
    std::iota(order.begin(), order.end(), 0);
    // Indices are sorted rather than rows. The first term whose comparison is not zero decides the
    // order, and a descending term reverses it.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (size_t k = 0; k < keys.size(); ++k) {
            const int c = columns[k].compare(a, b);
            if (c != 0)
                return keys[k].descending ? c > 0 : c < 0;
        }
        return false;
    });
    std::vector<Row> sorted;
    sorted.reserve(m_rows.size());
    // If current is not the index of any row, for example -1, the function returns -1.
    int moved = -1;
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i] == current)
            moved = int(i);
        sorted.push_back(std::move(m_rows[size_t(order[i])]));
    }
    m_rows = std::move(sorted);
    return moved;
}
