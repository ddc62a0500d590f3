#include "controls/DbLookupComboBox.h"

#include "controls/TypedRowSearch.h"
#include "controls/EditorBinding.h"
#include "db/Field.h"
#include "db/Query.h"

#include <QApplication>
#include <algorithm>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QScreen>
#include <QStandardItemModel>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QTableView>

DbLookupComboBox::DbLookupComboBox(QWidget *parent) : QComboBox(parent), m_model(new QStandardItemModel(this))
{
    setModel(m_model);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMaxVisibleItems(16);
    watchView();
}

// The box's own menu-like painter of the drop-down ignores the theme's colours for the
// highlighted row and drew it blank; the plain item painter follows them.
void DbLookupComboBox::watchView()
{
    view()->setItemDelegate(new QStyledItemDelegate(view()));
    view()->installEventFilter(this);
}

void DbLookupComboBox::fillFrom(Query &list, const QString &keyField, const QStringList &listFields,
                                const QString &shownField)
{
    const QSignalBlocker blocker(this);
    m_model->clear();
    m_model->setColumnCount(int(listFields.size()));
    QList<const Field *> fields;
    for (int column = 0; column < listFields.size(); ++column) {
        const Field &field = list.fieldByName(listFields.at(column));
        fields << &field;
        m_model->setHorizontalHeaderItem(column, new QStandardItem(field.displayLabel()));
    }
    const Field &key = list.fieldByName(keyField);
    const int rows = list.recordCount();
    for (int row = 0; row < rows; ++row) {
        const QString keyText = key.textFor(list.rawValue(row, key.columnIndex()));
        QList<QStandardItem *> items;
        for (const Field *field : std::as_const(fields)) {
            auto *item = new QStandardItem(field->displayTextFor(list.rawValue(row, field->columnIndex())));
            item->setData(keyText, Qt::UserRole);
            item->setEditable(false);
            items << item;
        }
        m_model->appendRow(items);
    }
    setModelColumn(qMax(0, int(listFields.indexOf(shownField))));
    m_contextColumn = m_contextFieldName.isEmpty() ? -1 : int(listFields.indexOf(m_contextFieldName));
    useTableView(int(listFields.size()));
    if (auto *table = qobject_cast<QTableView *>(view())) {
        for (int column = 0; column + 1 < m_model->columnCount(); ++column)
            table->resizeColumnToContents(column);
    }
    m_typed.clear();
    setCurrentIndex(-1);
}

void DbLookupComboBox::clearList()
{
    const QSignalBlocker blocker(this);
    m_model->removeRows(0, m_model->rowCount());
    setCurrentIndex(-1);
}

QString DbLookupComboBox::currentKey() const
{
    return currentIndex() < 0 ? QString() : currentData().toString();
}

// Several columns need a table for the drop-down; one column keeps the plain list.
void DbLookupComboBox::useTableView(int columns)
{
    if (columns < 2 || qobject_cast<QTableView *>(view()))
        return;
    auto *table = new QTableView(this);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setShowGrid(false);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setWordWrap(false);
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    setView(table);
    watchView();
}

// Some styles open a combo box's list as a menu over the whole screen. The drop-down here is a
// list of at most maxVisibleItems rows under the box (above it when the screen ends), as wide as
// asked and aligned to the box's right edge, scrolled to the chosen row.
void DbLookupComboBox::showPopup()
{
    QComboBox::showPopup();
    placePopup();
}

void DbLookupComboBox::placePopup()
{
    QWidget *popup = view()->window();
    const QList<int> shownRows = rowsInDropDown();
    if (popup == window() || shownRows.isEmpty())
        return;
    // The height a row takes on the screen (a table's rows are taller than their text).
    const int rowHeight = qMax(1, view()->visualRect(model()->index(shownRows.first(), modelColumn())).height());
    const int overhead = popup->height() - view()->viewport()->height();
    const int rows = qMin(int(shownRows.size()), maxVisibleItems());
    // Never narrower than the box it drops from.
    const int width = std::max({m_dropDownWidth, this->width(), contentWidth()});
    const QPoint boxBottomRight = mapToGlobal(QPoint(this->width() - 1, this->height()));
    QRect frame(0, 0, width, rows * rowHeight + overhead);
    frame.moveTopRight(boxBottomRight);
    if (const QScreen *display = screen()) {
        const QRect available = display->availableGeometry();
        if (frame.bottom() > available.bottom())
            frame.moveBottom(mapToGlobal(QPoint(0, 0)).y() - 1);
        // A list wider than the room left of the box's right edge moves right, never off screen.
        if (frame.width() > available.width())
            frame.setWidth(available.width());
        if (frame.left() < available.left())
            frame.moveLeft(available.left());
    }
    popup->setGeometry(frame);
    if (view()->currentIndex().isValid())
        view()->scrollTo(view()->currentIndex(), QAbstractItemView::PositionAtCenter);
}

void DbLookupComboBox::hidePopup()
{
    QComboBox::hidePopup();
    // The next opening shows the whole list again.
    if (auto *table = qobject_cast<QTableView *>(view())) {
        for (int row = 0; row < count(); ++row)
            table->setRowHidden(row, false);
    }
}

QList<int> DbLookupComboBox::rowsInDropDown() const
{
    QList<int> rows;
    auto *table = qobject_cast<QTableView *>(view());
    for (int row = 0; row < count(); ++row) {
        if (!table || !table->isRowHidden(row))
            rows << row;
    }
    return rows;
}

QString DbLookupComboBox::shownText() const
{
    if (currentIndex() < 0)
        return QString();
    if (m_contextColumn < 0)
        return currentText();
    return model()->index(currentIndex(), m_contextColumn).data().toString() + QStringLiteral(" / ") + currentText();
}

void DbLookupComboBox::keyPressEvent(QKeyEvent *event)
{
    if (m_clearOnCtrlDelete && event->key() == Qt::Key_Delete
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
        setCurrentIndex(-1);
        m_typed.clear();
        emit clearedByUser();
        event->accept();
        return;
    }
    if (!isEditable() && isSearchKey(event)) {
        if (m_contextColumn >= 0) {
            searchAmongCandidates(event->text());
        } else if (const int row = searchTyped(event->text()); row >= 0) {
            chooseRow(row);
        }
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

// While the drop-down is open the keys go to its view; they search the same way there and only
// move the highlight, which Enter or a click then chooses.
bool DbLookupComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view() && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (!isEditable() && isSearchKey(key)) {
            if (m_contextColumn >= 0) {
                searchAmongCandidates(key->text());
            } else if (const int row = searchTyped(key->text()); row >= 0) {
                showFoundRowInView(row);
            }
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

// Printable keys search. A space that does not go on with what is being typed keeps its usual
// effect of opening the drop-down; within a search it is part of the name ("KUZEY KIBRIS").
bool DbLookupComboBox::isSearchKey(const QKeyEvent *event) const
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event->text();
    if (text.isEmpty() || !text.at(0).isPrint())
        return false;
    return event->key() != Qt::Key_Space || typingGoesOn();
}

bool DbLookupComboBox::typingGoesOn() const
{
    return m_sinceLastKey.isValid() && m_sinceLastKey.elapsed() <= QApplication::keyboardInputInterval();
}

bool DbLookupComboBox::startOrContinueSearch(const QString &key)
{
    const bool goesOn = typingGoesOn();
    m_sinceLastKey.start();
    if (!goesOn)
        m_choiceBeforeSearch = currentIndex();
    m_typed = goesOn ? m_typed + key : key;
    return goesOn;
}

int DbLookupComboBox::searchTyped(const QString &key)
{
    startOrContinueSearch(key);
    const int current = view()->isVisible() ? view()->currentIndex().row() : currentIndex();
    // A row that reads exactly as typed comes first: "11" is room 11, not room 110 listed before it.
    const int exact = findRow(m_typed, qMax(0, current), Match::Whole);
    if (exact >= 0)
        return exact;
    const int row = findRow(m_typed, qMax(0, current), Match::Beginning);
    if (row >= 0)
        return row;
    // One letter pressed again and again ("GG") moves on to the next row that starts with it,
    // as in any list, when no row starts with the letters themselves ("11" is a room).
    const bool oneLetterRepeated = m_typed.count(key) * key.size() == m_typed.size();
    return oneLetterRepeated && m_typed.size() > 1 ? findRow(key, current + 1, Match::Beginning) : -1;
}

// The first row from startRow on (wrapping round) whose shown text is, or starts with, what was
// typed.
int DbLookupComboBox::findRow(const QString &typed, int startRow, Match match) const
{
    const int rows = count();
    const QString wanted = TypedRowSearch::searchForm(typed);
    for (int step = 0; step < rows; ++step) {
        const int row = (startRow + step) % rows;
        const QString shown = TypedRowSearch::searchForm(itemText(row));
        if (match == Match::Whole ? shown == wanted : shown.startsWith(wanted))
            return row;
    }
    return -1;
}

void DbLookupComboBox::searchAmongCandidates(const QString &key)
{
    startOrContinueSearch(key);
    QList<TypedRowSearch::Row> rows;
    rows.reserve(count());
    for (int row = 0; row < count(); ++row)
        rows.append({itemText(row), model()->index(row, m_contextColumn).data().toString()});
    const TypedRowSearch::Result found = TypedRowSearch(rows).find(m_typed);
    if (found.rows.isEmpty())
        return; // nothing is meant so: the box keeps what it had
    if (found.isUnique()) {
        if (view()->isVisible())
            hidePopup();
        chooseRow(found.rows.first());
        return;
    }
    // A room number of several facilities: the choice stays what it was before the typing.
    if (currentIndex() != m_choiceBeforeSearch) {
        if (m_choiceBeforeSearch >= 0) {
            chooseRow(m_choiceBeforeSearch);
        } else {
            setCurrentIndex(-1);
            emit clearedByUser();
        }
    }
    offerCandidates(found.rows);
}

// The drop-down shows the rows that fit what was typed and nothing else, the first highlighted
// (or the one already chosen); Enter or a click takes one.
void DbLookupComboBox::offerCandidates(const QList<int> &rows)
{
    auto *table = qobject_cast<QTableView *>(view());
    if (!table)
        return;
    for (int row = 0; row < count(); ++row)
        table->setRowHidden(row, !rows.contains(row));
    if (!view()->isVisible())
        QComboBox::showPopup();
    const int highlighted = rows.contains(currentIndex()) ? currentIndex() : rows.first();
    view()->setCurrentIndex(model()->index(highlighted, modelColumn()));
    placePopup();
}

void DbLookupComboBox::chooseRow(int row)
{
    if (row == currentIndex())
        return;
    setCurrentIndex(row);
    emit activated(row);
}

void DbLookupComboBox::showFoundRowInView(int row)
{
    const QModelIndex index = model()->index(row, modelColumn());
    view()->setCurrentIndex(index);
    view()->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

int DbLookupComboBox::contentWidth() const
{
    const QFontMetrics metrics = view()->fontMetrics();
    // Room for the cell's margins on both sides of the text.
    const int cellPadding = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view()) + 1) + 8;
    int width = 0;
    for (int column = 0; column < m_model->columnCount(); ++column) {
        if (auto *table = qobject_cast<QTableView *>(view()); table && table->isColumnHidden(column))
            continue;
        int widest = 0;
        for (int row = 0; row < m_model->rowCount(); ++row)
            widest = qMax(widest, metrics.horizontalAdvance(m_model->item(row, column)->text()));
        width += widest + cellPadding;
    }
    const int scrollBar = count() > maxVisibleItems() ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view()) : 0;
    return width + scrollBar + 2 * view()->frameWidth() + 4;
}

// The box shows the chosen value from its beginning: when the box is too narrow, the end gives
// way to "…" and the whole value is the tool tip.
void DbLookupComboBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect textRect = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    const QString whole = shownText().isEmpty() ? option.currentText : shownText();
    const int room = qMax(0, textRect.width() - 4);
    if (m_contextColumn >= 0 && currentIndex() >= 0) {
        // The value always shows whole; its context takes what room is left.
        const QString value = QStringLiteral(" / ") + option.currentText;
        const QString context = model()->index(currentIndex(), m_contextColumn).data().toString();
        const int contextRoom = room - fontMetrics().horizontalAdvance(value);
        option.currentText = contextRoom > fontMetrics().horizontalAdvance(QStringLiteral("A…"))
                                 ? fontMetrics().elidedText(context, Qt::ElideRight, contextRoom) + value
                                 : fontMetrics().elidedText(option.currentText, Qt::ElideRight, room);
    } else {
        option.currentText = fontMetrics().elidedText(whole, Qt::ElideRight, room);
    }
    const QString tip = option.currentText == whole ? QString() : whole;
    if (toolTip() != tip)
        setToolTip(tip);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void DbLookupComboBox::bindField(EditorBinding &binding, DbLookupComboBox *box, const QString &fieldName)
{
    binding.bind(box, fieldName);
    connect(box, &DbLookupComboBox::clearedByUser, &binding, [&binding, box] { binding.editorChanged(box); });
}
