#pragma once
#include <QVariant>

#include <functional>
#include <optional>

class Database;
class Field;
class RowStore;

// Where a query stands in its rows: the current row (-1 before the first), whether a move went
// past either end, and where it stood when its rows were let go, so that the next open finds the
// same record again by its key. A move reads further rows through the query, which announces
// them; each move gives the row to stand on, or nothing when the cursor stays.
class Cursor {
public:
    using Count = std::function<int()>;
    using ReadMore = std::function<int(int)>;

    Cursor(Count count, ReadMore readMore) : m_count(std::move(count)), m_readMore(std::move(readMore)) {}

    int row() const { return m_row; }
    void setRow(int row) { m_row = row; }
    bool isEof() const { return m_eof; }
    bool isBof() const { return m_bof; }
    void setEnds(bool bof, bool eof)
    {
        m_bof = bof;
        m_eof = eof;
    }

    // The rows are read to the first one or to the last one first.
    int first();
    int last();
    std::optional<int> next();
    std::optional<int> prior();
    // A row out of the result gives nothing.
    std::optional<int> moveTo(int row);

    // Notes the record and the row it stands on before the rows are let go, and stands nowhere.
    void leave(const QVariant &key);
    // Forgets where it stood: the next open starts at the first row.
    void forgetPosition() { m_last = {}; }
    // Keeps the record it stood on, but starts at the first row when that record is gone.
    void forgetPlace() { m_last.row = std::min(m_last.row, 0); }
    // Stands on the record it stood on before its rows were let go, found by its key, reading
    // rows until it is found; on the row at the same place (the nearest one left) when the
    // record is gone.
    void restore(RowStore &rows, const Database &db, const Field *key);
    // The row of the record with the key, reading rows until one is it; -1 when none is.
    static int findRecord(RowStore &rows, const Database &db, const Field *key, const QVariant &stored);

private:
    struct Position {
        QVariant key;
        int row = -1;
    };

    Count m_count;
    ReadMore m_readMore;
    int m_row = -1;
    bool m_eof = true;
    bool m_bof = true;
    Position m_last;
};
