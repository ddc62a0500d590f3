/*
 * Moves a row position over a row store that is read only as far as needed, through its count and
 * read-more members, and keeps the begin and end flags. Most moves only return the target row and
 * leave making it current to the caller. leave() remembers the current key and row, and restore()
 * finds that key again or falls back to the same row number.
 */
#include "db/Cursor.h"

#include "db/Database.h"
#include "db/RowStore.h"

#include <algorithm>
#include <utility>

int Cursor::first()
{
    const int count = m_count();
    setEnds(true, count == 0);
    return count == 0 ? -1 : 0;
}

int Cursor::last()
{
    // Reads in batches of 4096 until a read brings nothing, so the row returned is the true last
    // one.
    while (m_readMore(4096) > 0) {
    }
    const int count = m_count();
    setEnds(count == 0, true);
    return count - 1;
}

std::optional<int> Cursor::next()
{
    // Reads one more row only when the next one is not loaded yet; if none comes, the cursor is at
    // the end.
    if (m_row + 1 >= m_count())
        m_readMore(1);
    if (m_row + 1 >= m_count()) {
        m_eof = true;
        return std::nullopt;
    }
    setEnds(false, false);
    return m_row + 1;
}

std::optional<int> Cursor::prior()
{
    if (m_row <= 0) {
        m_bof = true;
        return std::nullopt;
    }
    setEnds(false, false);
    return m_row - 1;
}

std::optional<int> Cursor::moveTo(int row)
{
    // Reads just enough rows to reach the asked row: with 10 loaded and row 14 asked, 5 more are
    // requested.
    if (row >= m_count())
        m_readMore(row - m_count() + 1);
    if (row < 0 || row >= m_count())
        return std::nullopt;
    setEnds(false, false);
    return row;
}

void Cursor::leave(const QVariant &key)
{
    // Only a row inside the loaded range is remembered; otherwise restore starts from the first
    // row.
    m_last = m_row >= 0 && m_row < m_count() ? Position{key, m_row} : Position{};
    m_row = -1;
    setEnds(true, true);
}

void Cursor::restore(RowStore &rows, const Database &db, const Field *key)
{
    const Position last = std::exchange(m_last, {});
    int row = rows.count() == 0 ? -1 : 0;
    // A remembered first row without a key needs no search, so row 0 is kept.
    if (last.row > 0 || !last.key.isNull()) {
        const int found = key && !last.key.isNull() ? findRecord(rows, db, key, last.key) : -1;
        if (found >= 0) {
            row = found;
        } else if (last.row > 0) {
            Database::CommandScope scope(db);
            // Reads until the old row number is loaded or the rows run out, then clamps to the
            // last loaded row.
            while (rows.count() <= last.row && rows.readOne()) {
            }
            row = std::min(last.row, rows.count() - 1);
        }
    }
    m_row = row;
    setEnds(row <= 0, rows.count() == 0);
}

int Cursor::findRecord(RowStore &rows, const Database &db, const Field *key, const QVariant &stored)
{
    for (int row = 0; row < rows.count(); ++row) {
        if (rows.holdsKey(row, key, stored))
            return row;
    }
    Database::CommandScope scope(db);
    // After the loaded rows, the rest are read one at a time, stopping at the first match.
    while (rows.readOne()) {
        if (rows.holdsKey(rows.count() - 1, key, stored))
            return rows.count() - 1;
    }
    return -1;
}
