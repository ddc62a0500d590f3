/*
 * Lets the operator pick a facility and a period, build the audit rows and print them. Göster runs
 * AuditReport::fill for the choice, shows the summary it returns and reopens the read-only rows
 * query; the query's fields and grid columns are set up on the first showing only. Yazdır shows
 * first when nothing is open, and closing the dialog closes the query.
 */
#include "instant/AuditReportWindow.h"

#include "controls/FilterGrid.h"
#include "datamodule/Tdm1.h"
#include "db/Database.h"
#include "db/ErrorSink.h"
#include "db/Field.h"
#include "db/Statement.h"
#include "controls/FieldSetGrid.h"
#include "fieldsets/FieldSetRoutines.h"
#include "fieldsets/Tmyfieldset.h"
#include "instant/AuditReport.h"

#include "fieldsets/FieldSetColumns.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Each entry names a field of the rows query, its caption in the grid and a setting string for the
// field set, in grid order.
const FieldSetColumn kColumns[] = {
    {"BOLUM", "BÖLÜM", "14"},
    {"ODA", "ODA", "6"},
    {"MISAFIR", "MİSAFİR", "24"},
    {"GELIS", "GELİŞ", "16"},
    {"KAYIT", "KAYDEDİLDİ / BAŞLANGIÇ", "19"},
    {"BILDIRIM", "BİLDİRİLDİ / BİTİŞ", "19"},
    {"GECIKME", "DAKİKA", "7"},
    {"ACIKLAMA", "AÇIKLAMA", "40"},
};

Tmyfieldset reportFieldSet()
{
    return FieldSetColumns::fieldSet(kColumns);
}

QDateEdit *dateEdit(QWidget *parent, const char *name, const QDate &date)
{
    auto *edit = new QDateEdit(date, parent);
    edit->setObjectName(QLatin1String(name));
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    return edit;
}

} // namespace

// The period starts on the first of the current month and ends today: on the 17th, addDays(1 - 17)
// moves back 16 days to the 1st.
AuditReportWindow::AuditReportWindow(Database *db, QWidget *parent)
    : QDialog(parent),
      m_db(db),
      m_rows(db, this),
      m_facility(new QComboBox(this)),
      m_from(dateEdit(this, "dtp_baslangic", QDate::currentDate().addDays(1 - QDate::currentDate().day()))),
      m_to(dateEdit(this, "dtp_bitis", QDate::currentDate())),
      m_show(new QPushButton(QStringLiteral("Göster"), this)),
      m_print(new QPushButton(QStringLiteral("Yazdır"), this)),
      m_close(new QPushButton(QStringLiteral("Kapat"), this)),
      m_summary(new QLabel(this)),
      m_grid(new FilterGrid(this))
{
    setObjectName(QStringLiteral("FormDenetimRaporu"));
    setWindowTitle(QStringLiteral("Bildirim Denetim Raporu"));
    m_facility->setObjectName(QStringLiteral("cbb_tesis"));
    m_show->setObjectName(QStringLiteral("btn_goster"));
    m_print->setObjectName(QStringLiteral("btn_yazdir"));
    m_close->setObjectName(QStringLiteral("btn_kapat"));
    m_summary->setObjectName(QStringLiteral("lbl_ozet"));
    m_summary->setWordWrap(true);
    m_rows.setSql(AuditReport::rowsSql(*db));
    m_rows.setReadOnly(true);
    m_grid->setObjectName(QStringLiteral("smdbgrd_denetim"));
    m_grid->setReadOnly(true);
    m_grid->setQuery(&m_rows);

    auto *choice = new QHBoxLayout;
    auto *facilityLabel = new QLabel(QStringLiteral("&Tesis"), this);
    facilityLabel->setBuddy(m_facility);
    auto *fromLabel = new QLabel(QStringLiteral("&Başlangıç"), this);
    fromLabel->setBuddy(m_from);
    auto *toLabel = new QLabel(QStringLiteral("B&itiş"), this);
    toLabel->setBuddy(m_to);
    choice->addWidget(facilityLabel);
    choice->addWidget(m_facility, 1);
    choice->addWidget(fromLabel);
    choice->addWidget(m_from);
    choice->addWidget(toLabel);
    choice->addWidget(m_to);
    choice->addWidget(m_show);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_summary, 1);
    buttons->addWidget(m_print);
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(choice);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);

    connect(m_show, &QPushButton::clicked, this, [this] { ErrorSink::guard([this] { showReport(); }); });
    connect(m_print, &QPushButton::clicked, this, [this] { ErrorSink::guard([this] { printReport(); }); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
    m_show->setDefault(true);
    resize(1100, 560);
}

// The chosen facility's key survives the refill while it is still in TESISLER; otherwise findData
// gives -1 and the combo stays on its first item, or stays empty when there are no facilities.
// Items read "name (code)" and carry the key as data.
void AuditReportWindow::loadFacilities()
{
    const QVariant chosen = m_facility->currentData();
    m_facility->clear();
    Statement facilities(*m_db, QStringLiteral("SELECT IDTESISLER,TESISADI,TESISKODU FROM TESISLER ORDER BY TESISADI"));
    while (facilities.step())
        m_facility->addItem(QStringLiteral("%1 (%2)").arg(facilities.columnValue(1).toString(),
                                                          facilities.columnValue(2).toString()),
                            facilities.columnValue(0));
    const int again = m_facility->findData(chosen);
    if (again >= 0)
        m_facility->setCurrentIndex(again);
}

QString AuditReportWindow::title() const
{
    return QStringLiteral("Bildirim Denetim Raporu: %1, %2 - %3")
        .arg(m_facility->currentText(), m_from->date().toString(QStringLiteral("dd.MM.yyyy")),
             m_to->date().toString(QStringLiteral("dd.MM.yyyy")));
}

void AuditReportWindow::showReport()
{
    // Does nothing without a database or without a chosen facility, as when TESISLER is empty.
    if (!m_db || m_facility->currentIndex() < 0)
        return;
    // The query stays closed while AuditReport::fill runs and is opened after it, so the grid
    // reads anew.
    m_rows.close();
    const AuditReport::Summary summary =
        AuditReport::fill(*m_db, m_facility->currentData().toLongLong(), m_from->date(), m_to->date());
    // Fields are created from the query and all hidden, then the field set shows the ones it names
    // and builds the grid's columns; the flag limits this to the first showing.
    if (!m_columnsReady) {
        const Tmyfieldset fieldset = reportFieldSet();
        alanlariOlustur(m_rows);
        for (int i = 0; i < m_rows.fieldCount(); ++i)
            m_rows.field(i)->setVisible(false);
        fieldSetAlanlaraUygula(m_rows, fieldset);
        m_grid->clearColumns();
        fieldSetGrideUygula(*m_grid, fieldset, m_rows);
        m_columnsReady = true;
    }
    m_rows.open();
    m_summary->setText(summary.text());
}

void AuditReportWindow::printReport()
{
    // An unopened query is shown first, which still does nothing when no facility is chosen.
    // Printing needs the global data module, and the summary is appended to the title in brackets.
    if (!m_rows.isOpen())
        showReport();
    if (dm1)
        dm1->gridyazdir(m_grid, title() + QStringLiteral(" (") + m_summary->text() + QLatin1Char(')'));
}

void AuditReportWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show the program asks for reloads the facilities; a spontaneous one from the window
    // system keeps the list and the choice.
    if (!event->spontaneous())
        ErrorSink::guard([this] { loadFacilities(); });
}

void AuditReportWindow::closeEvent(QCloseEvent *event)
{
    m_rows.close();
    QDialog::closeEvent(event);
}
