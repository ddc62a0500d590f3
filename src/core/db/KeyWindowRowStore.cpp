#include "db/KeyWindowRowStore.h"

#include "db/Database.h"
#include "db/Statement.h"

#include <QHash>

KeyWindowRowStore::KeyWindowRowStore(const Database &db, KeyedSelectBuilder statements, const QVariantMap &params,
                                     std::unique_ptr<Statement> keys, int columnCount, int keyColumn)
    : RowStore(std::move(keys), columnCount), m_db(db), m_statements(std::move(statements)), m_params(params),
      m_keyColumn(keyColumn), m_rows(kPageRows, kHeldRowLimit)
{
}

void KeyWindowRowStore::take(const Statement &source)
{
    m_keys.push_back(source.columnValue(0).toLongLong()); // the row is read by key when shown
}

const RowStore::Row &KeyWindowRowStore::rowAt(int row, int current) const
{
    if (const Row *held = m_rows.find(row))
        return *held;
    loadPage(row, current);
    return *m_rows.find(row);
}

bool KeyWindowRowStore::holdsKey(int row, const Field *, const QVariant &stored) const
{
    return m_keys[size_t(row)] == stored.toLongLong();
}

// A new row is not saved yet: the engine gives its key when it is.
void KeyWindowRowStore::insertRow(int at, const Row &row)
{
    m_keys.insert(m_keys.begin() + at, 0);
    m_rows.clear(); // every row after it moved to another place
    m_rows.hold(at, row);
}

void KeyWindowRowStore::replaceRow(int at, const Row &row, const QVariant &key)
{
    m_keys[size_t(at)] = key.toLongLong();
    m_rows.hold(at, row);
}

void KeyWindowRowStore::eraseRow(int at)
{
    m_keys.erase(m_keys.begin() + at);
    m_rows.clear(); // every row after it moved to another place
}

void KeyWindowRowStore::forEachRow(const Visit &visit) const
{
    Database::CommandScope scope(m_db);
    Statement statement(m_db, m_statements.orderedStatement());
    statement.bindAll(m_params);
    Row values(columnCount() + 1);
    while (statement.step()) {
        for (int column = 0; column < columnCount(); ++column)
            values[column] = statement.columnValue(column);
        visit(values);
    }
}

RowStore::Row KeyWindowRowStore::rowFrom(const Statement &statement, int place) const
{
    Row values(columnCount() + 1);
    for (int column = 0; column < columnCount(); ++column)
        values[column] = statement.columnValue(column);
    values[columnCount()] = place;
    return values;
}

void KeyWindowRowStore::loadPage(int row, int current) const
{
    QHash<qint64, int> wanted;
    std::vector<qint64> keys;
    for (const int place : m_rows.missingAround(row, count())) {
        wanted.insert(m_keys[size_t(place)], place);
        keys.push_back(m_keys[size_t(place)]);
    }
    Database::CommandScope scope(m_db);
    Statement statement(m_db, m_statements.pageStatement(keys));
    statement.bindAll(m_params);
    while (statement.step()) {
        const auto found = wanted.constFind(statement.columnValue(m_keyColumn).toLongLong());
        if (found == wanted.cend())
            continue;
        const int place = found.value();
        wanted.erase(found);
        m_rows.hold(place, rowFrom(statement, place));
    }
    // A row that left the result since its key was read (deleted, or changed so that the
    // conditions no longer hold) shows as empty rather than being read again and again.
    for (auto gone = wanted.cbegin(); gone != wanted.cend(); ++gone) {
        Row values(columnCount() + 1);
        values[m_keyColumn] = gone.key();
        values[columnCount()] = gone.value();
        m_rows.hold(gone.value(), std::move(values));
    }
    const auto [first, last] = m_rows.pageAround(row, count());
    m_rows.trim(first, last, current);
}
