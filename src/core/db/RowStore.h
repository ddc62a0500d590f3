#pragma once
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

#include "db/FieldCatalogue.h"

class Field;
class Statement;

// One row of a query's result: its columns' stored values, and after them the ordinal in which
// the row arrived (or, for a row read by key, its place).
using DatasetRow = QVector<QVariant>;

// The rows of an open query. It reads its statement one row at a time, as the rows are wanted,
// and lets the statement go once every row is read; how the rows are kept is the concern of the
// store that derives from it.
class RowStore {
public:
    using Row = DatasetRow;
    using Visit = std::function<void(const Row &)>;

    RowStore(std::unique_ptr<Statement> source, int columnCount);
    virtual ~RowStore();
    RowStore(const RowStore &) = delete;
    RowStore &operator=(const RowStore &) = delete;

    int columnCount() const { return m_columnCount; }
    bool isFullyRead() const { return !m_source; }
    // Reads the statement's next row into the store; false when every row is read.
    bool readOne();
    // The ordinal of a row that arrives now.
    qint64 takeOrdinal() { return m_nextOrdinal++; }

    // Rows read so far.
    virtual int count() const = 0;
    // A row read so far; current is the row the cursor stands on, which stays held.
    virtual const Row &rowAt(int row, int current) const = 0;
    // The key of a row read so far, from the column of the key field.
    virtual QVariant keyAt(int row, const Field *key) const = 0;
    // Whether the row read so far is the record with that key.
    virtual bool holdsKey(int row, const Field *key, const QVariant &stored) const = 0;
    virtual void insertRow(int at, const Row &row) = 0;
    // Puts the row saved at its place, with the key it was saved under.
    virtual void replaceRow(int at, const Row &row, const QVariant &key) = 0;
    virtual void eraseRow(int at) = 0;
    // Whether every row read is kept; a store that keeps them can only be read whole by reading
    // them all.
    virtual bool keepsEveryRow() const = 0;
    // Rows held in memory by a store that keeps a bounded number of them; 0 for others.
    virtual int boundedRowCount() const { return 0; }
    // Every row once, in the order shown, the rows yet unread included.
    virtual void forEachRow(const Visit &visit) const = 0;
    // Orders the rows by the terms (an empty list: in the order of arrival) and returns where the
    // row at current went. A store whose order comes from the engine keeps it.
    virtual int sortBy(const std::vector<FieldCatalogue::SortTerm> &terms, int current) = 0;

protected:
    virtual void take(const Statement &source) = 0;

private:
    std::unique_ptr<Statement> m_source;
    int m_columnCount;
    qint64 m_nextOrdinal = 0;
};
