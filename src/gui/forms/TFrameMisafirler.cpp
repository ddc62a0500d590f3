/*
 * Builds and runs the guest list: one query over the stays, shown read-only in a filter grid. A
 * choice between today's guests and all stays rewrites the query's staticfilter macro and reopens
 * it. The query's before-post hook runs the guest save check on every save, and its after-post
 * hook reads the rows again. The entry and check-out windows arrive later through setWindows.
 * Opening a stay from the room plan narrows the query to that stay, or to rows newer than the
 * current highest key, and runs the entry window; a scope guard then restores the macros and the
 * chosen view.
 */
#include "forms/TFrameMisafirler.h"

#include "controls/FilterGrid.h"
#include "datamodule/Tdm1.h"
#include "db/AppError.h"
#include "db/ErrorSink.h"
#include "messages/PendingEditQuestion.h"
#include "forms/TFormMisafirCikis.h"
#include "forms/TFormMisafirEdit.h"
#include "forms/TFrameMisafirEdit.h"
#include "db/Database.h"
#include "controls/FieldSetGrid.h"
#include "fieldsets/FieldSetRoutines.h"
#include "filter/GridFilter.h"
#include "guestsave/GuestSaveRule.h"
#include "notice/TransientMessage.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QScopeGuard>

namespace {
constexpr int kPrintIcon = 13;
}

TFrameMisafirler::TFrameMisafirler(Tdm1 *dataModule, QWidget *parent)
    : TFrameBase(parent), m_dm(dataModule), m_misafirler(dataModule->dbMain())
{
    m_misafirler.setSql(ListStatements(dataModule->dbMain()).guestList());
    // All three macros start as "1", so the statement reads every stay until a view or the filter
    // bar narrows it.
    for (const char *macro : {"staticfilter", "filter", "having"})
        m_misafirler.setMacro(QLatin1String(macro), QStringLiteral("1"));
    m_misafirler.setUpdateTable(QStringLiteral("MISAFIR"));
    m_misafirler.setRowWindow(true); // a register can hold a million stays
    m_misafirler.onBeforePost = [this](Query &query) { fdqry_misafirlerBeforePost(query); };
    m_misafirler.onAfterPost = [this](Query &query) { fdqry_misafirlerAfterPost(query); };

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *pnl3 = new QWidget(this);
    pnl3->setFixedHeight(41);
    auto *top = new QHBoxLayout(pnl3);
    top->setContentsMargins(4, 0, 4, 2);
    m_goster = new QGroupBox(QStringLiteral("Göster"), pnl3);
    m_goster->setFixedWidth(206);
    auto *choices = new QHBoxLayout(m_goster);
    choices->setContentsMargins(6, 0, 6, 0);
    m_konaklayanlar = new QRadioButton(QStringLiteral("Konaklayanlar"), m_goster);
    m_tumu = new QRadioButton(QStringLiteral("Tümü"), m_goster);
    choices->addWidget(m_konaklayanlar);
    choices->addWidget(m_tumu);
    m_gosterGroup = new QButtonGroup(this);
    m_gosterGroup->addButton(m_konaklayanlar, 0);
    m_gosterGroup->addButton(m_tumu, 1);
    // Only a change of the choice reads the list again; a click on the chosen item does nothing.
    connect(m_gosterGroup, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        // idToggled fires for the button that loses the check as well as the one that gains it;
        // only the checked one reads again, so each change runs onfiltre once.
        if (checked)
            ErrorSink::guard([this] { onfiltre(); });
    });
    top->addWidget(m_goster);
    top->addStretch();
    m_print = new QPushButton(QStringLiteral("Listeyi Yazdır"), pnl3);
    m_print->setMinimumWidth(104); // wider where the font needs it
    // The print icon is set only when there is a data module with an image list.
    if (m_dm && m_dm->il_db())
        m_print->setIcon(m_dm->il_db()->icon(kPrintIcon));
    connect(m_print, &QPushButton::clicked, this, [this] { ErrorSink::guard([this] { gridyazdir(); }); });
    top->addWidget(m_print);
    layout->addWidget(pnl3);

    m_grid = new FilterGrid(this);
    m_grid->setTitleHeight(24);
    m_grid->setDefaultRowHeight(18);
    m_grid->setAlternatingRowColors(false);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_grid->setWordWrap(true);
    m_grid->setReadOnly(true);
    m_grid->setTitleSort(true);
    m_grid->setKeyFieldName(QStringLiteral("IDMISAFIR"));
    connect(m_grid, &FilterGrid::filterChanged, this, &TFrameMisafirler::smdbgrd_misafirFilterChanged);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] { ErrorSink::guard([this] { misafireditac(); }); });
    layout->addWidget(m_grid, 1);
}

void TFrameMisafirler::setWindows(TFormMisafirEdit *entry, TFormMisafirCikis *checkOut)
{
    m_entry = entry;
    m_checkOut = checkOut;
}

void TFrameMisafirler::doshow()
{
    // On the first showing only, the grid is bound to the query and the field set is applied;
    // m_mainFieldset later carries the filter bar's conditions into the query.
    if (!m_doneFirst) {
        m_grid->setQuery(&m_misafirler);
        if (m_dm->FDT())
            m_mainFieldset = applyFieldSetFirstShow(*m_dm->FDT(), QStringLiteral("MISAFIR"), m_misafirler, m_grid);
        m_doneFirst = true;
    }
    // If Konaklayanlar is already checked, no toggle fires and onfiltre does not run; the open
    // below then reads with the macro as it stands.
    chooseKonaklayanlar();
    // Each showing starts with the guests staying today and an empty filter bar.
    if (m_grid->hasFilterText())
        m_grid->clearFilters();
    if (!m_misafirler.isOpen())
        m_misafirler.open();
}

bool TFrameMisafirler::resolvePendingEdit()
{
    return PendingEditQuestion(this, {&m_misafirler}).resolve();
}

void TFrameMisafirler::dohide()
{
    m_misafirler.close();
}

// Choosing runs onfiltre through the group when the choice changes.
void TFrameMisafirler::chooseKonaklayanlar()
{
    m_konaklayanlar->setChecked(true);
}

void TFrameMisafirler::onfiltre()
{
    // The query is closed before its macro changes, so the new condition takes effect on the open
    // at the end.
    m_misafirler.close();
    if (m_konaklayanlar->isChecked())
        makroSartAta(m_misafirler, QStringLiteral("staticfilter"), ListStatements(m_misafirler.database()).presentToday());
    else if (m_tumu->isChecked())
        makroSartAta(m_misafirler, QStringLiteral("staticfilter"), QStringLiteral("1"));
    m_misafirler.open();
}

void TFrameMisafirler::smdbgrd_misafirFilterChanged()
{
    filtreDegisti(m_misafirler, m_mainFieldset, m_grid->filterColumns());
}

// Every save of a stay, from whichever window, passes the guest validation: a failure is shown
// briefly, the focus goes to the field concerned and the row stays in editing.
void TFrameMisafirler::fdqry_misafirlerBeforePost(Query &query)
{
    // With no entry window, a default EntryWindow is passed to the check.
    GuestSaveRule::check(query, this, m_entry ? m_entry->saveRuleEntry() : GuestSaveRule::EntryWindow{});
}

void TFrameMisafirler::fdqry_misafirlerAfterPost(Query &query)
{
    query.refresh();
}

void TFrameMisafirler::misafireditac()
{
    if (!m_entry)
        return;
    // The entry window edits this list's own query, so its saves pass through the before-post
    // check above.
    m_entry->setDataSet(&m_misafirler);
    m_entry->exec();
}

void TFrameMisafirler::yenigiris()
{
    if (!m_misafirler.isOpen())
        m_misafirler.open();
    // The row is inserted before the window opens, so the window starts on the new, empty stay.
    m_misafirler.insert();
    misafireditac();
}

void TFrameMisafirler::konaklamaac(qint64 stayKey)
{
    openEntryOnlyOn(QStringLiteral("MISAFIR.IDMISAFIR=%1").arg(stayKey), [this] { m_misafirler.first(); });
}

// Only rows saved from now on are read: a new stay stays on the list after its save.
void TFrameMisafirler::yenigiris(qint64 roomId, const QDate &arrival)
{
    // COALESCE gives 0 on an empty table. If the highest key is 120, the list then reads only
    // IDMISAFIR>120: empty until the new stay is saved, and holding it afterwards.
    const qint64 lastKey = m_dm->dbMain()->scalar(QStringLiteral("SELECT COALESCE(MAX(IDMISAFIR),0) FROM MISAFIR")).toLongLong();
    if (m_entry)
        m_entry->FrameMisafirEdit1()->setNewRowPreset(
            {{QStringLiteral("_IDODAEV"), roomId}, {QStringLiteral("GELISTARIH"), arrival}});
    // The preset is cleared on every way out, including an early return or an exception in
    // openEntryOnlyOn, so a later plain new entry gets no room or arrival day.
    const auto clearPreset = qScopeGuard([this] {
        if (m_entry)
            m_entry->FrameMisafirEdit1()->setNewRowPreset({});
    });
    openEntryOnlyOn(QStringLiteral("MISAFIR.IDMISAFIR>%1").arg(lastKey), [this] { m_misafirler.insert(); });
}

void TFrameMisafirler::openEntryOnlyOn(const QString &staticFilter, const std::function<void()> &prepare)
{
    // Returns with the query untouched when there is no entry window or the pending edit is not
    // resolved; the restoring guard does not exist yet.
    if (!m_entry || !resolvePendingEdit())
        return;
    const bool wasOpen = m_misafirler.isOpen();
    // On leaving, the filter bar's macros go back to "1". A list that was open reads its chosen
    // view again through onfiltre; a closed one only gets its staticfilter set for its next open.
    const auto restore = qScopeGuard([this, wasOpen] {
        m_misafirler.close();
        for (const char *macro : {"filter", "having"})
            m_misafirler.setMacro(QLatin1String(macro), QStringLiteral("1"));
        if (wasOpen)
            onfiltre();
        else
            makroSartAta(m_misafirler, QStringLiteral("staticfilter"),
                         m_tumu->isChecked() ? QStringLiteral("1") : ListStatements(m_misafirler.database()).presentToday());
    });
    m_misafirler.close();
    makroSartAta(m_misafirler, QStringLiteral("staticfilter"), staticFilter);
    for (const char *macro : {"filter", "having"})
        m_misafirler.setMacro(QLatin1String(macro), QStringLiteral("1"));
    m_misafirler.open();
    // prepare runs on the open, narrowed query: first() to reach the stay by its key, insert() for
    // a new stay.
    prepare();
    misafireditac();
}

void TFrameMisafirler::yenicikis()
{
    // Switching to today's guests re-reads the list before the check-out window opens, if the
    // choice was Tümü.
    chooseKonaklayanlar();
    // Only an accepted check-out reads the list again.
    if (m_checkOut && m_checkOut->exec() == QDialog::Accepted)
        m_misafirler.refresh();
}

void TFrameMisafirler::gridyazdir()
{
    m_dm->gridyazdir(m_grid, QStringLiteral("Kişi Listesi"));
}
