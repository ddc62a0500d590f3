/*
 * Hosts the room plan: a TodayPanel, a toolbar (facility, week or month, navigation, date, print,
 * statistics) and a RoomPlanView over a RoomPlanModel. Every navigation ends in showDay, which
 * sets m_first to the period start and calls reload. reload loads RoomPlanData for m_first to the
 * period end, restores the cursor, syncs the date box and rereads today's figures. m_loading marks
 * moments when the frame itself sets the facility box or the date box, so their change handlers do
 * not start another reload. Activating cells or figures only emits requests, and UI handlers run
 * their work through ErrorSink::guard.
 */
#include "roomplan/RoomPlanFrame.h"

#include "db/Database.h"
#include "db/ErrorSink.h"
#include "occupancy/ActiveFacilities.h"
#include "occupancy/RoomPlanData.h"
#include "roomplan/RoomPlanModel.h"
#include "roomplan/RoomPlanPrinter.h"
#include "roomplan/RoomPlanView.h"
#include "roomplan/StayListDialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Shared by the date box, the stay dialogs and the print title.
const QString kDateFormat = QStringLiteral("dd.MM.yyyy");
}

RoomPlanFrame::RoomPlanFrame(Database *db, QWidget *parent) : TFrameBase(parent), m_db(db)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_today = new TodayPanel(this);
    connect(m_today, &TodayPanel::figureChosen, this,
            [this](TodayPanel::Figure figure) { ErrorSink::guard([&] { showFigure(figure); }); });
    layout->addWidget(m_today);
    layout->addWidget(buildBar());
    m_model = new RoomPlanModel(this);
    m_view = new RoomPlanView(this);
    m_view->setPlanModel(m_model);
    // Double-click or Enter on a cell goes to activateCell with its row and column.
    connect(m_view, &QAbstractItemView::activated, this, [this](const QModelIndex &index) {
        ErrorSink::guard([&] { activateCell(index.row(), index.column()); });
    });
    layout->addWidget(m_view, 1);
    // The date box names the day the cursor is on.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        // The flag makes the dateChanged handler skip showDay, so moving the cursor does not
        // reload the plan.
        if (!current.isValid() || m_loading)
            return;
        m_loading = true;
        m_dateEdit->setDate(m_first.addDays(current.column()));
        m_loading = false;
    });
}

QWidget *RoomPlanFrame::buildBar()
{
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 0, 4, 0);
    auto *facilityLabel = new QLabel(QStringLiteral("&Tesis:"), bar);
    m_facilityBox = new QComboBox(bar);
    m_facilityBox->setMinimumWidth(200);
    facilityLabel->setBuddy(m_facilityBox);
    // Ignored while readFacilities refills the box, since clearing and adding items change the
    // current index.
    connect(m_facilityBox, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            ErrorSink::guard([this] { reload(); });
    });
    row->addWidget(facilityLabel);
    row->addWidget(m_facilityBox);
    row->addSpacing(12);

    m_week = new QRadioButton(QStringLiteral("&Hafta"), bar);
    m_month = new QRadioButton(QStringLiteral("A&y"), bar);
    m_week->setChecked(true);
    auto *spans = new QButtonGroup(bar);
    spans->addButton(m_week);
    spans->addButton(m_month);
    // Only the month button is connected: in the exclusive group it toggles on either choice, and
    // its checked state says which span is on.
    connect(m_month, &QRadioButton::toggled, this, [this](bool month) {
        ErrorSink::guard([&] { setSpan(month ? Span::Month : Span::Week); });
    });
    row->addWidget(m_week);
    row->addWidget(m_month);
    row->addSpacing(12);

    auto *previous = new QToolButton(bar);
    previous->setArrowType(Qt::LeftArrow);
    previous->setToolTip(QStringLiteral("Önceki hafta/ay (Alt+Sol)"));
    connect(previous, &QToolButton::clicked, this, [this] { ErrorSink::guard([this] { previousPeriod(); }); });
    auto *next = new QToolButton(bar);
    next->setArrowType(Qt::RightArrow);
    next->setToolTip(QStringLiteral("Sonraki hafta/ay (Alt+Sağ)"));
    connect(next, &QToolButton::clicked, this, [this] { ErrorSink::guard([this] { nextPeriod(); }); });
    // The shortcuts click the arrow buttons, so keyboard and mouse share one path.
    auto *back = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), this);
    connect(back, &QShortcut::activated, previous, &QToolButton::click);
    auto *forward = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Right), this);
    connect(forward, &QShortcut::activated, next, &QToolButton::click);
    m_dateEdit = new QDateEdit(bar);
    m_dateEdit->setDisplayFormat(kDateFormat);
    m_dateEdit->setCalendarPopup(true);
    // Picking or typing a date moves the plan to that day's period, unless the frame set the date
    // itself.
    connect(m_dateEdit, &QDateEdit::dateChanged, this, [this](const QDate &day) {
        if (!m_loading)
            ErrorSink::guard([&] { showDay(day); });
    });
    auto *todayButton = new QPushButton(QStringLiteral("&Bugün"), bar);
    // today() honours a day fixed by setToday.
    connect(todayButton, &QPushButton::clicked, this, [this] { ErrorSink::guard([this] { showDay(today()); }); });
    row->addWidget(previous);
    row->addWidget(m_dateEdit);
    row->addWidget(next);
    row->addWidget(todayButton);
    row->addStretch();

    auto *printButton = new QPushButton(QStringLiteral("&Yazdır"), bar);
    connect(printButton, &QPushButton::clicked, this, [this] { ErrorSink::guard([this] { print(); }); });
    m_statistics = new QPushButton(QStringLiteral("Konaklama İ&statistiği"), bar);
    // The frame does not show statistics itself; the click only goes out as statisticsRequested.
    connect(m_statistics, &QPushButton::clicked, this, &RoomPlanFrame::statisticsRequested);
    row->addWidget(printButton);
    row->addWidget(m_statistics);
    return bar;
}

void RoomPlanFrame::doshow()
{
    // Read at every showing, so facilities changed while the frame was hidden appear.
    readFacilities();
    // The first showing starts at today; later ones keep the days the operator went to.
    if (!m_shownBefore) {
        m_shownBefore = true;
        showDay(today());
    } else {
        reload();
    }
    m_view->setFocus();
}

void RoomPlanFrame::dohide()
{
    // The plan holds no statement open; what it shows is read again at the next showing.
}

void RoomPlanFrame::refresh()
{
    reload();
}

void RoomPlanFrame::setToday(const QDate &day)
{
    m_fixedToday = day;
}

QDate RoomPlanFrame::today() const
{
    // An invalid m_fixedToday, the default, means the system date.
    return m_fixedToday.isValid() ? m_fixedToday : QDate::currentDate();
}

void RoomPlanFrame::readFacilities()
{
    // The choice is remembered before the box is cleared; if that facility is gone, the first
    // entry is chosen instead.
    const qint64 chosen = facilityId();
    m_loading = true;
    m_facilityBox->clear();
    for (const ActiveFacilities::Entry &facility : ActiveFacilities::read(*m_db))
        m_facilityBox->addItem(facility.name, facility.id);
    const int index = m_facilityBox->findData(chosen);
    m_facilityBox->setCurrentIndex(index >= 0 ? index : 0);
    m_loading = false;
}

qint64 RoomPlanFrame::facilityId() const
{
    // With no entry, currentData is invalid and converts to 0.
    return m_facilityBox->currentData().toLongLong();
}

void RoomPlanFrame::chooseFacility(qint64 id)
{
    // An unknown id leaves the choice alone; a known one changes the index, and the box's handler
    // reloads.
    const int index = m_facilityBox->findData(id);
    if (index >= 0)
        m_facilityBox->setCurrentIndex(index);
}

void RoomPlanFrame::setSpan(Span span)
{
    m_span = span;
    {
        // Blocked so checking the button does not emit toggled and call setSpan again.
        const QSignalBlocker blockMonth(m_month);
        const QSignalBlocker blockWeek(m_week);
        (span == Span::Month ? m_month : m_week)->setChecked(true);
    }
    // The period around the day the cursor is on.
    const QModelIndex current = m_view->currentIndex();
    // Before the first showing there is no period, so today is used. In a week, a cursor in column
    // 2 gives that Wednesday, and the month view then starts on the 1st of its month.
    showDay(!m_first.isValid() ? today() : current.isValid() ? m_first.addDays(current.column()) : m_first);
}

void RoomPlanFrame::showDay(const QDate &day)
{
    if (!day.isValid())
        return;
    // dayOfWeek is 1 for Monday to 7 for Sunday, so a Thursday (4) moves back 3 days to Monday; a
    // month starts on its 1st.
    m_first = m_span == Span::Month ? QDate(day.year(), day.month(), 1) : day.addDays(1 - day.dayOfWeek());
    reload();
    // The cursor goes to the day asked for, in the row it was on.
    const int row = std::max(0, m_view->currentIndex().row());
    // Never negative and inside the period, since m_first was taken from this day.
    const int column = int(m_first.daysTo(day));
    if (m_model->rowCount() > 0)
        m_view->setCurrentIndex(m_model->index(std::min(row, m_model->rowCount() - 1), column));
}

void RoomPlanFrame::previousPeriod()
{
    // Months step from the 1st, so the start stays on day 1 whatever the month's length.
    showDay(m_span == Span::Month ? m_first.addMonths(-1) : m_first.addDays(-7));
}

void RoomPlanFrame::nextPeriod()
{
    showDay(m_span == Span::Month ? m_first.addMonths(1) : m_first.addDays(7));
}

void RoomPlanFrame::reload()
{
    // With no open database the model keeps its current plan and nothing else changes.
    if (!m_db || !m_db->isOpen())
        return;
    // A month ends the day before the next month's 1st (the 30th for a 30-day month); a week ends
    // six days after Monday, on Sunday.
    const QDate last = m_span == Span::Month ? m_first.addMonths(1).addDays(-1) : m_first.addDays(6);
    // Taken before setPlan, whose model reset drops the view's cursor.
    const QModelIndex current = m_view->currentIndex();
    m_model->setPlan(RoomPlanData::load(*m_db, facilityId(), m_first, last), today());
    // The old cell is clamped to the new size, since another facility may have fewer rooms or a
    // month fewer days. Without a cursor, the first room at today's column is chosen, clamped to
    // the first or last day when the period lies before or after today.
    if (current.isValid() && m_model->rowCount() > 0)
        m_view->setCurrentIndex(m_model->index(std::min(current.row(), m_model->rowCount() - 1),
                                               std::min(current.column(), m_model->columnCount() - 1)));
    else if (m_model->rowCount() > 0)
        m_view->setCurrentIndex(m_model->index(0, std::clamp(int(m_first.daysTo(today())), 0, m_model->columnCount() - 1)));
    // Guarded so the date box's dateChanged handler does not call showDay and reload again.
    m_loading = true;
    m_dateEdit->setDate(m_view->currentIndex().isValid() ? m_first.addDays(m_view->currentIndex().column()) : m_first);
    m_loading = false;
    showTodayFigures();
}

void RoomPlanFrame::showTodayFigures()
{
    // The figures of every facility are kept in m_todayFigures so showFigure can list them without
    // reading again.
    m_todayFigures = TodayFigures::read(*m_db, today());
    for (const TodayFigures::Facility &facility : std::as_const(m_todayFigures)) {
        if (facility.id == facilityId()) {
            m_today->setFigures(today(), facility);
            return;
        }
    }
    // When the chosen facility has no figures, for example with no active facility, the panel gets
    // a placeholder with id 0 and empty lists.
    m_today->setFigures(today(), TodayFigures::Facility{0, QStringLiteral("etkin tesis yok"), 0, {}, {}, {}, {}});
}

void RoomPlanFrame::activateCell(int row, int column)
{
    const QModelIndex index = m_model->index(row, column);
    if (!index.isValid())
        return;
    const QList<qint64> keys = index.data(RoomPlanModel::StayKeysRole).value<QList<qint64>>();
    // One stay opens it, an empty cell asks for a new stay in that room on that day, and several
    // go to a picking dialog.
    if (keys.size() == 1) {
        emit stayOpenRequested(keys.first());
        return;
    }
    if (keys.isEmpty()) {
        emit newStayRequested(index.data(RoomPlanModel::RoomIdRole).toLongLong(), index.data(RoomPlanModel::DayRole).toDate());
        return;
    }
    // Several guests share the room: the operator picks one.
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    QList<StayListDialog::Line> lines;
    // Lines follow the order of the cell's keys; each key is found by scanning the plan's stays,
    // and an open stay's departure is left blank.
    for (qint64 key : keys) {
        for (const RoomPlanData::Stay &stay : m_model->plan().stays()) {
            if (stay.key == key)
                lines.append({key, {stay.guestName, turkish.toString(stay.arrival, kDateFormat),
                                    stay.departure.isValid() ? turkish.toString(stay.departure, kDateFormat) : QString()}});
        }
    }
    StayListDialog dialog(QStringLiteral("Oda %1").arg(m_model->headerData(row, Qt::Vertical).toString()),
                          {QStringLiteral("Misafir"), QStringLiteral("Geliş"), QStringLiteral("Ayrılış")}, lines, this);
    // A chosen key of 0 counts as nothing chosen.
    if (dialog.exec() == QDialog::Accepted && dialog.chosenKey())
        emit stayOpenRequested(dialog.chosenKey());
}

void RoomPlanFrame::showFigure(TodayPanel::Figure figure)
{
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    // Only figures read at the last reload are used; if the current facility has none, nothing
    // opens.
    const TodayFigures::Facility *facility = nullptr;
    for (const TodayFigures::Facility &entry : std::as_const(m_todayFigures)) {
        if (entry.id == facilityId())
            facility = &entry;
    }
    if (!facility)
        return;
    // Free rooms are listed by room id, so a choice becomes a new stay request for today rather
    // than opening a stay.
    if (figure == TodayPanel::Figure::FreeRooms) {
        QList<StayListDialog::Line> lines;
        for (const TodayFigures::RoomLine &room : facility->freeTonight)
            lines.append({room.id, {room.number}});
        StayListDialog dialog(QStringLiteral("Bu gece boş odalar – %1").arg(facility->name), {QStringLiteral("Oda")}, lines, this);
        if (dialog.exec() == QDialog::Accepted && dialog.chosenKey())
            emit newStayRequested(dialog.chosenKey(), today());
        return;
    }
    // Any figure other than arrivals and departures lists the guests in house.
    const QList<TodayFigures::StayLine> &stays = figure == TodayPanel::Figure::Arrivals     ? facility->arrivals
                                                 : figure == TodayPanel::Figure::Departures ? facility->departures
                                                                                            : facility->inHouse;
    const QString caption = figure == TodayPanel::Figure::Arrivals     ? QStringLiteral("Bugün gelenler")
                            : figure == TodayPanel::Figure::Departures ? QStringLiteral("Bugün ayrılacaklar")
                                                                       : QStringLiteral("Konaklayanlar");
    QList<StayListDialog::Line> lines;
    for (const TodayFigures::StayLine &stay : stays)
        lines.append({stay.key, {stay.roomNumber, stay.guestName, turkish.toString(stay.arrival, kDateFormat),
                                 stay.departure.isValid() ? turkish.toString(stay.departure, kDateFormat) : QString()}});
    StayListDialog dialog(QStringLiteral("%1 – %2").arg(caption, facility->name),
                          {QStringLiteral("Oda"), QStringLiteral("Misafir"), QStringLiteral("Geliş"), QStringLiteral("Ayrılış")},
                          lines, this);
    if (dialog.exec() == QDialog::Accepted && dialog.chosenKey())
        emit stayOpenRequested(dialog.chosenKey());
}

QString RoomPlanFrame::title() const
{
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    // The dates come from the loaded plan, not from the date box, so the title matches what is
    // printed.
    return QStringLiteral("Oda Planı – %1 – %2 – %3")
        .arg(m_facilityBox->currentText(), turkish.toString(m_model->plan().from(), kDateFormat),
             turkish.toString(m_model->plan().to(), kDateFormat));
}

void RoomPlanFrame::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(QStringLiteral("Oda Planı – Baskı Önizleme"));
    // The preview asks again whenever it repaints, and each time the model's current plan is
    // printed afresh.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter *target) { RoomPlanPrinter(*m_model, title()).print(target); });
    preview.resize(1100, 700);
    preview.exec();
}
