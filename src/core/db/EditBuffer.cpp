/*
 * Keeps the values of the row being edited, with a change mark per column. Starting or clearing
 * resets every mark and the modified flag, while the dataset state is left as it is.
 */
#include "db/EditBuffer.h"

void EditBuffer::startFrom(const DatasetRow &row)
{
    m_values = row;
    m_changed = QVector<bool>(m_values.size(), false);
    m_modified = false;
}

void EditBuffer::startEmpty(int width)
{
    m_values = DatasetRow(width);
    m_changed = QVector<bool>(width, false);
    m_modified = false;
}

bool EditBuffer::change(int column, const QVariant &stored)
{
    if (column < 0 || column >= m_values.size())
        return false;
    // Also compares null-ness, so a null and a non-null value that compare equal still count as a
    // change.
    if (m_values[column] == stored && m_values[column].isNull() == stored.isNull())
        return false;
    m_values[column] = stored;
    m_changed[column] = true;
    m_modified = true;
    return true;
}

void EditBuffer::clear()
{
    m_values.clear();
    m_changed.clear();
    m_modified = false;
}
