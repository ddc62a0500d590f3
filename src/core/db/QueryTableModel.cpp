/*
 * Adapts a Query to Qt's table model for grids. setQuery connects the query's signals: opening,
 * closing and reordering rebuild the model, while loaded, inserted, removed and updated rows
 * become row-level notifications. The model keeps its own copy of the query's loaded row count,
 * which changes only through these handlers, so a view sees rows only as they are read. Columns
 * are rebuilt from the query's fields at every reset unless clearColumns or addColumn has set
 * them. Cells are read through the query's rawValue. Cells are written by moving the query to the
 * row, entering edit state and setting the field's text, inside ErrorSink::guard.
 */
#include "db/QueryTableModel.h"

#include "db/ErrorSink.h"
#include "db/OpenListRefresh.h"
#include "db/Query.h"

#include <algorithm>

QueryTableModel::QueryTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void QueryTableModel::setQuery(Query *query)
{
    // Cuts every connection from the previous query to this model, so its signals stop changing
    // this model's rows.
    if (m_query)
        disconnect(m_query, nullptr, this, nullptr);
    m_query = query;
    if (query) {
        // A list shown follows the other desks' changes where the register has any (looked for
        // again at each opening, in case listening started after the list was made).
        OpenListRefresh::followWhereListened(*query);
        // Qt calls slots in the order they were connected, so at each opening this hook runs
        // before reset rebuilds the model.
        connect(query, &Query::opened, this, [query] { OpenListRefresh::followWhereListened(*query); });
        connect(query, &Query::opened, this, &QueryTableModel::reset);
        connect(query, &Query::closed, this, &QueryTableModel::reset);
        connect(query, &Query::rowsReordered, this, &QueryTableModel::reset);
        connect(query, &Query::rowsLoaded, this, &QueryTableModel::onRowsLoaded);
        connect(query, &Query::rowInserted, this, &QueryTableModel::onRowInserted);
        connect(query, &Query::rowRemoved, this, &QueryTableModel::onRowRemoved);
        connect(query, &Query::rowUpdated, this, &QueryTableModel::onRowUpdated);
        connect(query, &Query::fieldChanged, this, &QueryTableModel::onFieldChanged);
    }
    // Also runs for a null query, leaving no rows and, without explicit columns, no columns.
    reset();
}

void QueryTableModel::reset()
{
    beginResetModel();
    // Every open, close or reordering starts the fetch batches small again.
    m_fetchBatch = kFirstFetch;
    // Only the rows already read are counted. A closed query or no query gives 0.
    m_rowCount = m_query && m_query->isOpen() ? m_query->loadedCount() : 0;
    if (!m_explicitColumns) {
        m_columns.clear();
        for (int i = 0; m_query && i < m_query->fieldCount(); ++i) {
            const Field *field = m_query->field(i);
            // A field with no result column, whose columnIndex is negative, gets no grid column.
            if (field->columnIndex() < 0)
                continue;
            GridColumn column;
            column.fieldName = field->name();
            column.title = field->displayLabel();
            column.visible = field->isVisible();
            column.alignment = column.titleAlignment = field->alignment();
            m_columns << column;
        }
    }
    endResetModel();
}

void QueryTableModel::clearColumns()
{
    beginResetModel();
    m_columns.clear();
    // From here on reset keeps these columns instead of rebuilding them from the fields.
    m_explicitColumns = true;
    endResetModel();
    emit columnsChanged();
}

void QueryTableModel::addColumn(const GridColumn &column)
{
    m_explicitColumns = true;
    // The new column is announced at index size(), after the last one.
    beginInsertColumns(QModelIndex(), int(m_columns.size()), int(m_columns.size()));
    m_columns << column;
    endInsertColumns();
    emit columnsChanged();
}

const GridColumn *QueryTableModel::columnAt(int column) const
{
    return column >= 0 && column < m_columns.size() ? &m_columns[column] : nullptr;
}

Field *QueryTableModel::fieldAt(int column) const
{
    const GridColumn *gridColumn = columnAt(column);
    // The field is found by name at each call. A column naming a field the query lacks gives null,
    // so its cells are empty and not editable.
    return gridColumn && m_query ? m_query->findField(gridColumn->fieldName) : nullptr;
}

int QueryTableModel::columnOfField(const QString &fieldName) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        // Names match ignoring case. With duplicate names the first column wins.
        if (m_columns[i].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int QueryTableModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invalid root index has rows.
    return parent.isValid() ? 0 : m_rowCount;
}

int QueryTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant QueryTableModel::data(const QModelIndex &index, int role) const
{
    const Field *field = fieldAt(index.column());
    // Rows past m_rowCount have not been announced to the view yet, so they give nothing.
    if (!field || index.row() >= m_rowCount)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        // Display text and edit text both come from the stored value. For the current row while
        // editing, this is the edit buffer's value.
        return field->displayTextFor(m_query->rawValue(index.row(), field->columnIndex()));
    case Qt::EditRole:
        return field->textFor(m_query->rawValue(index.row(), field->columnIndex()));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(m_columns[index.column()].alignment | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant QueryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    const GridColumn *column = columnAt(section);
    if (!column)
        return {};
    if (role == Qt::DisplayRole)
        return column->title;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(column->titleAlignment | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags QueryTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    const GridColumn *column = columnAt(index.column());
    const Field *field = fieldAt(index.column());
    // Editable only when the column, its field and the query all allow writing, and the field
    // exists.
    if (column && field && !column->readOnly && !field->isReadOnly() && m_query && !m_query->isReadOnly())
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool QueryTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    Field *field = fieldAt(index.column());
    // Checks flags again, so a caller cannot write into a cell the view would show as locked.
    if (role != Qt::EditRole || !field || !(flags(index) & Qt::ItemIsEditable))
        return false;
    return ErrorSink::guard([&] {
        // When the row cannot be reached, nothing is edited.
        if (!m_query->moveTo(index.row()))
            return;
        // Enters edit state on that row before setting the text. The change comes back through
        // fieldChanged to onFieldChanged.
        m_query->edit();
        field->setAsString(value.toString());
    });
}

bool QueryTableModel::canFetchMore(const QModelIndex &parent) const
{
    // Only the root has more rows, and only while the open query has rows left to read.
    return !parent.isValid() && m_query && m_query->isOpen() && !m_query->isFullyLoaded();
}

void QueryTableModel::fetchMore(const QModelIndex &parent)
{
    if (canFetchMore(parent))
        ErrorSink::guard([&] {
            // For a windowed query, batches go 200, 400, 800 and so on up to 20000; other queries
            // always read 200.
            m_query->fetchMore(m_fetchBatch);
            // A windowed list reads only keys, so a reader who keeps scrolling down gets ever
            // larger batches; the first batch stays small, because under a filter that few stays
            // meet it can mean reading the whole table.
            if (m_query->isWindowed())
                m_fetchBatch = std::min(m_fetchBatch * 2, kLargestFetch);
        });
}

void QueryTableModel::onRowsLoaded(int first, int last)
{
    // New rows must follow directly after the model's last row. Any gap or overlap, such as rows
    // restarting at 0, rebuilds the whole model instead.
    if (first != m_rowCount) {
        reset();
        return;
    }
    beginInsertRows(QModelIndex(), first, last);
    // For example, with 200 rows shown, rows 200 to 399 arrive and the count becomes 400.
    m_rowCount = last + 1;
    endInsertRows();
}

// The counts are taken from the query: a listener that read more rows while the query was
// announcing the change may already have brought the model up to date.
void QueryTableModel::onRowInserted(int row)
{
    const int rows = m_query->loadedCount();
    if (rows == m_rowCount)
        return;
    // Exactly one row is announced at the given place, while the count is taken from the query.
    beginInsertRows(QModelIndex(), row, row);
    m_rowCount = rows;
    endInsertRows();
}

void QueryTableModel::onRowRemoved(int row)
{
    const int rows = m_query->loadedCount();
    if (rows == m_rowCount)
        return;
    // Announces the single removed row, with the count again taken from the query.
    beginRemoveRows(QModelIndex(), row, row);
    m_rowCount = rows;
    endRemoveRows();
}

void QueryTableModel::onRowUpdated(int row)
{
    // Repaints the whole row across every column. Rows the view does not know yet are ignored.
    if (row >= 0 && row < m_rowCount && !m_columns.isEmpty())
        emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
}

void QueryTableModel::onFieldChanged(Field *field)
{
    // The field's grid column is found by name, and the row is the query's current row, because
    // field changes apply to the current record. No notification is sent when the field has no
    // column.
    const int column = columnOfField(field->name());
    const int row = m_query->row();
    if (column >= 0 && row >= 0 && row < m_rowCount)
        emit dataChanged(index(row, column), index(row, column));
}
