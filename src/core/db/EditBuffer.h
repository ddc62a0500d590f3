#pragma once
#include "db/RowStore.h"

#include <QVector>
#include <utility>

// What a query is doing: closed, browsing its rows, editing the current row, inserting a new
// row, or setting a key to look for.
enum class DatasetState { Inactive, Browse, Edit, Insert, SetKey };

// The state of a query and the values of the row being edited or inserted, with the columns
// that were changed since; the rows themselves stay as they were until the row is saved.
class EditBuffer {
public:
    DatasetState state() const { return m_state; }
    // True when the state changed.
    bool setState(DatasetState state) { return std::exchange(m_state, state) != state; }
    bool isEditing() const { return m_state == DatasetState::Edit || m_state == DatasetState::Insert; }

    // Starts from a copy of the row, nothing changed.
    void startFrom(const DatasetRow &row);
    // Starts from an empty row of width values, nothing changed.
    void startEmpty(int width);

    const DatasetRow &values() const { return m_values; }
    int width() const { return int(m_values.size()); }
    // Null beyond the row's width.
    QVariant value(int column) const { return m_values.value(column); }
    // Changes a value and marks its column; false when the column is not in the row or the
    // value is already there.
    bool change(int column, const QVariant &stored);
    // Takes a value the engine stored, without marking the column.
    void takeStored(int column, const QVariant &stored) { m_values[column] = stored; }
    bool isChanged(int column) const { return isEditing() && m_changed.value(column); }
    // Whether the column was changed, whatever the state.
    bool wasChanged(int column) const { return m_changed.value(column); }
    bool isModified() const { return m_modified; }
    void setUnmodified() { m_modified = false; }
    void clear();

private:
    DatasetState m_state = DatasetState::Inactive;
    DatasetRow m_values;
    QVector<bool> m_changed;
    bool m_modified = false;
};
