/*
 * Shows the ledger of notification runs as a read-only query in a filter grid on the first tab,
 * and the guests' notifications on the second tab. The columns are set up on the first reload and
 * then kept. The query is reread each time the program shows the dialog, and also when the ledger
 * records a run while the dialog is visible. Closing the dialog closes the query and releases the
 * guest view. Each slot runs inside ErrorSink::guard, so a database error is passed there instead
 * of leaving the slot.
 */
#include "delivery/NotificationHistoryWindow.h"

#include "controls/FilterGrid.h"
#include "db/ErrorSink.h"
#include "db/Field.h"
#include "db/Database.h"
#include "ledger/NotificationFileCheck.h"
#include "ledger/NotificationHistoryStatement.h"
#include "ledger/NotificationLedger.h"
#include "messages/MessageBoxes.h"
#include "controls/FieldSetGrid.h"
#include "fieldsets/FieldSetRoutines.h"
#include "filter/GridFilter.h"
#include "instant/GuestNotificationView.h"

#include "fieldsets/FieldSetColumns.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The columns of the grid, in order; the id and the facility's id stay hidden.
const FieldSetColumn kColumns[] = {
    {"TARIH", "ÇALIŞMA ZAMANI", "16"},
    {"GUN", "GÜN", "10"},
    {"TESISADI", "TESİS ADI", "16"},
    {"TESISKODU", "TESİS KODU", "10"},
    {"TESISBOLGE", "BÖLGE", "6"},
    {"YAZILDI", "YAZILDI", "7"},
    {"KISISAYISI", "KİŞİ", "5"},
    {"EKSIKSAYISI", "EKSİK", "6"},
    {"KAYNAKADI", "KAYNAK", "22"},
    {"DOSYA", "DOSYA", "45"},
    {"ACIKLAMA", "AÇIKLAMA", "60"},
    {"MD5", "MD5", "28"},
};

// Each entry gives the field name, the caption and the width.
Tmyfieldset historyFieldSet()
{
    return FieldSetColumns::fieldSet(kColumns);
}

} // namespace

NotificationHistoryWindow::NotificationHistoryWindow(Database *db, QWidget *parent)
    : QDialog(parent),
      m_history(db, this),
      m_fieldSet(historyFieldSet()),
      m_grid(new FilterGrid(this)),
      m_pages(new QTabWidget(this)),
      m_guests(new GuestNotificationView(db, this)),
      m_verify(new QPushButton(QStringLiteral("Dosyayı doğrula"), this)),
      m_close(new QPushButton(QStringLiteral("Kapat"), this))
{
    setObjectName(QStringLiteral("FormBildirimGecmisi"));
    setWindowTitle(QStringLiteral("Bildirim Geçmişi"));
    m_history.setSql(NotificationHistoryStatement::text(db->dialect()));
    // Both macros start as "1", the text they hold until the filter bar sets a condition.
    m_history.setMacro(QStringLiteral("filter"), QStringLiteral("1"));
    m_history.setMacro(QStringLiteral("having"), QStringLiteral("1"));
    m_history.setReadOnly(true);
    m_grid->setObjectName(QStringLiteral("smdbgrd_bildirimler"));
    m_grid->setReadOnly(true);
    m_grid->setQuery(&m_history);
    m_verify->setObjectName(QStringLiteral("btn_dogrula"));
    m_close->setObjectName(QStringLiteral("btn_kapat"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_verify);
    buttons->addWidget(m_close);
    m_pages->setObjectName(QStringLiteral("pgc_bildirimgecmisi"));
    m_pages->addTab(m_grid, QStringLiteral("Çalışmalar"));
    m_pages->addTab(m_guests, QStringLiteral("Misafirler"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);
    // The file check belongs to a run; the guests' page is read when it is first turned to.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int page) {
        // The file check is only enabled on page 0, the runs page.
        m_verify->setEnabled(page == 0);
        // The guest view is read each time its page becomes current, with errors passed to the
        // error sink.
        if (m_pages->widget(page) == m_guests)
            ErrorSink::guard([this] { m_guests->reload(); });
    });

    connect(m_grid, &FilterGrid::filterChanged, this, [this] { ErrorSink::guard([this] { filterChanged(); }); });
    connect(m_verify, &QPushButton::clicked, this, [this] { ErrorSink::guard([this] { verifyCurrentFile(); }); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
    // A run recorded while the dialog is hidden is not read here; the next show reloads.
    connect(&NotificationLedger::instance(), &NotificationLedger::recorded, this, [this] {
        if (isVisible())
            ErrorSink::guard([this] { reload(); });
    });
    resize(1100, 560);
}

void NotificationHistoryWindow::prepareOnce()
{
    if (m_prepared)
        return;
    // Creates the fields, hides them all, then lets the field set show its own; fields that are
    // not in kColumns, such as the ids, stay hidden.
    alanlariOlustur(m_history);
    for (int i = 0; i < m_history.fieldCount(); ++i)
        m_history.field(i)->setVisible(false);
    fieldSetAlanlaraUygula(m_history, m_fieldSet);
    // The grid's existing columns are removed first, so the field set's columns are not added
    // twice.
    m_grid->clearColumns();
    fieldSetGrideUygula(*m_grid, m_fieldSet, m_history);
    m_prepared = true;
}

void NotificationHistoryWindow::reload()
{
    prepareOnce();
    // Close then open rereads the ledger; the macros set by the filter bar are kept, so the filter
    // stays in force.
    m_history.close();
    m_history.open();
    // The guest page is reread only when it is the page being shown.
    if (m_pages->currentWidget() == m_guests)
        m_guests->reload();
}

void NotificationHistoryWindow::filterChanged()
{
    // Passes the grid's current filter columns and the field set to filtreDegisti, which works on
    // the history query.
    filtreDegisti(m_history, m_fieldSet, m_grid->filterColumns());
}

void NotificationHistoryWindow::verifyCurrentFile()
{
    // A closed or empty ledger gets an information box, and no file check runs.
    if (!m_history.isOpen() || m_history.isEmpty()) {
        MessageBoxes::showInformation(this, QStringLiteral("Doğrulanacak bildirim yok."));
        return;
    }
    // Checks the current row's file name against its stored MD5; the state Intact gives an
    // information box, and any other state gives a warning with the check's message.
    const NotificationFileCheck::Result result =
        NotificationFileCheck::verify(m_history.fieldByName(QStringLiteral("DOSYA")).asString(),
                                      m_history.fieldByName(QStringLiteral("MD5")).asString());
    if (result.state == NotificationFileCheck::State::Intact)
        MessageBoxes::showInformation(this, result.message);
    else
        MessageBoxes::showWarning(this, result.message);
}

void NotificationHistoryWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Shows caused by the window system are skipped; only shows started by the program reload the
    // ledger.
    if (!event->spontaneous())
        ErrorSink::guard([this] { reload(); });
}

void NotificationHistoryWindow::closeEvent(QCloseEvent *event)
{
    // Closing the query and releasing the guest view leaves no rows held while the dialog is
    // hidden; the next show opens them again.
    m_history.close();
    m_guests->release();
    QDialog::closeEvent(event);
}
