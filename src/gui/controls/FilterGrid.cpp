/*
 * Extends the data grid with a filter header, a check-indicator header and a row-colouring
 * delegate, and passes filter, sort and look settings on to them. Edits in the filter cells reach
 * announceFilterChange, which marks cells whose text cannot be used for their field type and then
 * emits filterChanged under ErrorSink. Ticks live in m_ticks as keys produced by tickKey: the
 * query's own key, a key field's raw value, or the row position. Title clicks can reorder the
 * query through gridBaslikSirala. Each colour setter writes the active and inactive palette groups
 * together.
 */
#include "controls/FilterGrid.h"

#include "controls/CheckIndicatorHeader.h"
#include "controls/FilterHeader.h"
#include "db/ErrorSink.h"
#include "db/Field.h"
#include "db/Query.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <algorithm>
#include <QScrollBar>

namespace {

void setColorInUse(QPalette &palette, QPalette::ColorRole role, const QColor &color)
{
    // Active and inactive alike, so the grid keeps its look when the focus is elsewhere.
    palette.setColor(QPalette::Active, role, color);
    palette.setColor(QPalette::Inactive, role, color);
}

} // namespace

FilterGrid::FilterGrid(QWidget *parent)
    : DbGrid(parent),
      m_titles(new FilterHeader(this)),
      m_indicator(new CheckIndicatorHeader(this)),
      m_cellPainter(new RowColorDelegate(this))
{
    // The filter header takes the horizontal header's place. The indicator header stays hidden
    // until setCheckBoxes turns it on.
    replaceHorizontalHeader(m_titles);
    setVerticalHeader(m_indicator);
    m_indicator->hide();
    // The indicator asks this grid for each row's tick, so what it draws always comes from
    // m_ticks.
    m_indicator->setCheckedTest([this](int row) { return isChecked(row); });
    setItemDelegate(m_cellPainter);
    setTabKeyNavigation(true);

    connect(m_titles, &FilterHeader::filterChanged, this, &FilterGrid::announceFilterChange);
    connect(m_titles, &QHeaderView::sectionClicked, this, &FilterGrid::onTitleClicked);
    connect(m_indicator, &CheckIndicatorHeader::rowToggled, this,
            [this](int row) { setChecked(row, !isChecked(row)); });
    // A reset can renumber the rows, so onRowsReread decides whether the ticks still mean
    // anything.
    connect(model(), &QAbstractItemModel::modelReset, this, &FilterGrid::onRowsReread);
}

// The window's handler runs the query again; whatever it throws is reported here, because the
// change may come from a timer or a key press with no caller to pass it to. A cell that cannot be
// translated is marked first; the handler leaves it out and the other cells still filter.
void FilterGrid::announceFilterChange()
{
    markUntranslatableCells();
    ErrorSink::guard([this] { emit filterChanged(); });
}

void FilterGrid::markUntranslatableCells()
{
    for (int column = 0; column < model()->columns().size(); ++column) {
        // Calculated and lookup columns are never filtered, so their cells have nothing to mark.
        const Field *field = model()->fieldAt(column);
        // An empty problem string is passed for unfiltered columns too, which clears any mark left
        // on such a cell.
        const bool filtered = field && field->columnIndex() >= 0;
        m_titles->setFilterCellProblem(column, filtered ? filterCellProblem(filterText(column), field->type()) : QString());
    }
}

QString FilterGrid::filterText(int column) const
{
    return m_titles->filterText(column);
}

QStringList FilterGrid::filterTexts() const
{
    return m_titles->filterTexts();
}

bool FilterGrid::hasFilterText() const
{
    const QStringList texts = filterTexts();
    return std::any_of(texts.begin(), texts.end(), [](const QString &text) { return !text.isEmpty(); });
}

void FilterGrid::setFilterText(int column, const QString &text)
{
    m_titles->setFilterText(column, text);
}

void FilterGrid::setFilterTexts(const QStringList &texts)
{
    m_titles->setFilterTexts(texts);
}

void FilterGrid::clearFilters()
{
    m_titles->clearFilters();
}

void FilterGrid::setFilterDelay(int milliseconds)
{
    m_titles->setFilterDelay(milliseconds);
}

QList<FilterColumn> FilterGrid::filterColumns() const
{
    QList<FilterColumn> columns;
    // Walks the visual positions and maps each one to its logical column, so the list follows the
    // order the user dragged the columns into. A logical index outside the model's columns is
    // skipped.
    for (int visual = 0; visual < m_titles->count(); ++visual) {
        const int column = m_titles->logicalIndex(visual);
        if (column < 0 || column >= model()->columns().size())
            continue;
        const Field *field = model()->fieldAt(column);
        FilterColumn filterColumn;
        filterColumn.fieldName = model()->columns()[column].fieldName;
        filterColumn.filterText = filterText(column);
        // A column without a field still appears, typed Unknown and with isDataField false.
        filterColumn.type = field ? field->type() : FieldType::Unknown;
        filterColumn.isDataField = field && field->columnIndex() >= 0;
        columns << filterColumn;
    }
    return columns;
}

void FilterGrid::setCheckBoxes(bool enabled)
{
    m_checkBoxes = enabled;
    m_indicator->setVisible(enabled);
    // The vertical header's width changes with its visibility, so the layout is redone; this also
    // moves the filter cells.
    updateGeometries();
}

void FilterGrid::setKeyFieldName(const QString &fieldName)
{
    m_keyFieldName = fieldName;
    // The existing ticks were keyed by the old field or by row number, so they are all dropped.
    clearChecks();
}

QString FilterGrid::tickKey(int row) const
{
    const Query *rows = query();
    // A missing or closed query, or a row outside the loaded range, gives an empty key. isChecked
    // treats that as unticked and setChecked ignores it.
    if (!rows || !rows->isOpen() || row < 0 || row >= rows->loadedCount())
        return {};
    const Field *key = m_keyFieldName.isEmpty() ? nullptr : rows->findField(m_keyFieldName);
    if (!key || key->columnIndex() < 0)
        return QLatin1Char('#') + QString::number(row);
    // The query knows its own key without reading the row, which matters for a windowed list.
    const bool queryKey = key->isKey() && key->originTable().compare(rows->updateTable(), Qt::CaseInsensitive) == 0;
    // keyAt is used only for a key field whose origin table matches the query's update table,
    // compared case-insensitively. Any other field is read from the loaded row's raw value.
    const QVariant value = queryKey ? rows->keyAt(row) : rows->rawValue(row, key->columnIndex());
    // A null value gives an empty key, so such a row cannot be ticked.
    return value.isNull() ? QString() : value.toString();
}

bool FilterGrid::isChecked(int row) const
{
    const QString key = tickKey(row);
    return !key.isEmpty() && m_ticks.contains(key);
}

void FilterGrid::setChecked(int row, bool checked)
{
    const QString key = tickKey(row);
    // Returns early when the row has no key or already has the requested state, so checksChanged
    // fires only on a real change.
    if (key.isEmpty() || m_ticks.contains(key) == checked)
        return;
    if (checked)
        m_ticks.insert(key);
    else
        m_ticks.remove(key);
    // The tick marks are drawn in the indicator header, so only its viewport is repainted.
    m_indicator->viewport()->update();
    emit checksChanged();
}

QList<int> FilterGrid::checkedRows()
{
    QList<int> rows;
    Query *list = query();
    if (m_ticks.isEmpty() || !list || !list->isOpen())
        return rows;
    // Ticks can belong to rows that are not loaded yet, so every row is fetched before the scan.
    // This can read the whole result.
    list->fetchAll();
    for (int row = 0; row < list->loadedCount(); ++row) {
        if (isChecked(row))
            rows << row;
    }
    return rows;
}

QStringList FilterGrid::checkedKeys() const
{
    // Sorted so the order does not depend on the set's internal order. Keys of rows that the
    // current filter leaves out are included.
    QStringList keys(m_ticks.begin(), m_ticks.end());
    keys.sort();
    return keys;
}

void FilterGrid::clearChecks()
{
    // Emits nothing when there was nothing to clear.
    if (m_ticks.isEmpty())
        return;
    m_ticks.clear();
    m_indicator->viewport()->update();
    emit checksChanged();
}

// Without a key field a tick names a row position, which means nothing once the rows are read
// again or reordered.
void FilterGrid::onRowsReread()
{
    // Ticks are cleared only when no field of that name can be found. With a key field found,
    // value-keyed ticks are kept across the reread.
    const Field *key = m_keyFieldName.isEmpty() || !query() ? nullptr : query()->findField(m_keyFieldName);
    if (!key)
        clearChecks();
}

SortMark FilterGrid::sortMark(int column) const
{
    return m_titles->sortMark(column);
}

void FilterGrid::onTitleClicked(int column)
{
    // titleClicked is emitted on every click, whether or not title sorting is on. Errors from
    // sorting are reported through ErrorSink instead of reaching the header's signal.
    emit titleClicked(column);
    if (m_titleSort)
        ErrorSink::guard([&] { gridBaslikSirala(column); });
}

void FilterGrid::gridBaslikSirala(int column)
{
    for (int other = 0; other < model()->columnCount(); ++other) {
        if (other != column)
            m_titles->setSortMark(other, SortMark::None);
    }
    const Field *clicked = model()->fieldAt(column);
    const bool sortable = clicked && clicked->columnIndex() >= 0;
    // A column without a result field (no field, or a columnIndex below zero) has its mark reset
    // to None instead of advanced.
    m_titles->setSortMark(column, sortable ? nextSortMark(m_titles->sortMark(column)) : SortMark::None);

    Query *list = query();
    // With no query, or a query that has a master, the titles show the new marks but the query's
    // order is left unchanged.
    if (!list || list->master())
        return;
    QList<QPair<QString, SortMark>> marks;
    // Collects the mark of every data column in model column order, None included. siralamaMetni
    // turns the list into the text passed to setSortOrder.
    for (int each = 0; each < model()->columnCount(); ++each) {
        const Field *field = model()->fieldAt(each);
        if (field && field->columnIndex() >= 0)
            marks.append({field->name(), m_titles->sortMark(each)});
    }
    list->setSortOrder(siralamaMetni(marks));
}

void FilterGrid::setDefaultRowHeight(int pixels)
{
    QHeaderView *rows = verticalHeader();
    // The minimum is lowered first so a larger minimum cannot hold up the new height. For example,
    // a minimum of 20 and pixels of 16 give a minimum of 16 and a default of 16.
    rows->setMinimumSectionSize(qMin(pixels, rows->minimumSectionSize()));
    rows->setDefaultSectionSize(pixels);
}

void FilterGrid::setTitleHeight(int pixels)
{
    m_titles->setTitleHeight(pixels);
}

void FilterGrid::setGridColors(const QColor &background, const QColor &text)
{
    QPalette colours = palette();
    setColorInUse(colours, QPalette::Base, background);
    setColorInUse(colours, QPalette::Window, background);
    setColorInUse(colours, QPalette::Text, text);
    setPalette(colours);
}

void FilterGrid::setOddRowColor(const QColor &color)
{
    QPalette colours = palette();
    // An invalid colour leaves AlternateBase as it was and only turns alternating rows off.
    if (color.isValid())
        setColorInUse(colours, QPalette::AlternateBase, color);
    setPalette(colours);
    setAlternatingRowColors(color.isValid());
}

void FilterGrid::setSelectionColors(const QColor &background, const QColor &text)
{
    QPalette colours = palette();
    setColorInUse(colours, QPalette::Highlight, background);
    setColorInUse(colours, QPalette::HighlightedText, text);
    setPalette(colours);
}

void FilterGrid::setTitleColors(const QColor &background, const QColor &text)
{
    // The corner above the check boxes is a button of the view's own; it belongs with the titles.
    QWidget *corner = findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly);
    // When there is no corner button, findChild gives null and the loop skips that entry.
    const QList<QWidget *> titleParts{m_titles, m_indicator, corner};
    for (QWidget *part : titleParts) {
        if (!part)
            continue;
        QPalette colours = part->palette();
        setColorInUse(colours, QPalette::Button, background);
        setColorInUse(colours, QPalette::ButtonText, text);
        // Some styles draw the sort mark in the window text colour.
        setColorInUse(colours, QPalette::WindowText, text);
        part->setPalette(colours);
    }
}

void FilterGrid::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    // When editable, editing starts on a double click, the platform edit key, or any typed key.
    setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                             : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                   | QAbstractItemView::AnyKeyPressed);
}

void FilterGrid::setRowBackground(RowColor hook)
{
    m_cellPainter->setRowBackground(std::move(hook));
    viewport()->update();
}

void FilterGrid::setRowTextColor(RowColor hook)
{
    m_cellPainter->setRowTextColor(std::move(hook));
    viewport()->update();
}

void FilterGrid::moveToNextCell()
{
    // The synthetic Tab goes straight to the base handler, so this class's keyPressEvent does not
    // handle it a second time.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    DbGrid::keyPressEvent(&tab);
}

void FilterGrid::keyPressEvent(QKeyEvent *event)
{
    // After the fetch the key still falls through to the base handling, which moves to the last
    // row.
    if (event->key() == Qt::Key_End && (event->modifiers() & Qt::ControlModifier) && query())
        ErrorSink::guard([&] { query()->fetchAll(); }); // the last row is the last of the whole list
    // A keypad modifier alone still counts as plain, so keypad Enter behaves like Return. While a
    // cell is being edited, all keys go to the base handling.
    const bool plainKey = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plainKey && state() != QAbstractItemView::EditingState) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            moveToNextCell();
            event->accept();
            return;
        case Qt::Key_Space:
            // Space toggles the tick only when check boxes are on and there is a current cell;
            // otherwise it reaches the base handler.
            if (m_checkBoxes && currentIndex().isValid()) {
                setChecked(currentIndex().row(), !isChecked(currentIndex().row()));
                event->accept();
                return;
            }
            break;
        default:
            break;
        }
    }
    DbGrid::keyPressEvent(event);
}

void FilterGrid::scrollContentsBy(int dx, int dy)
{
    DbGrid::scrollContentsBy(dx, dy);
    // Only horizontal scrolling moves the sections sideways under the filter cells.
    if (dx != 0)
        m_titles->layoutFilterEdits();
}

void FilterGrid::updateGeometries()
{
    // Any geometry update can move or resize the sections, so the filter cells are placed again
    // after it.
    DbGrid::updateGeometries();
    m_titles->layoutFilterEdits();
}
