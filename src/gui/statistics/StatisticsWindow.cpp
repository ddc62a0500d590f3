/*
 * Runs the monthly accommodation statistics dialog: a month editor and facility box on top, the
 * table with its summary and definitions on the left, one chart tab per kind on the right, and a
 * button row below. Showing the window calls showMonth for last month. Later changes of month or
 * facility call recompute, which stores new figures from MonthStatistics in m_figures and
 * refreshes the table and charts. Print and every save work from m_figures, so they match the
 * screen. m_loading keeps the editors' change signals quiet while showMonth sets them.
 */
#include "statistics/StatisticsWindow.h"

#include "db/AppError.h"
#include "db/Database.h"
#include "db/ErrorSink.h"
#include "report/TableExportFile.h"
#include "messages/MessageBoxes.h"
#include "occupancy/ActiveFacilities.h"
#include "occupancy/MonthStatistics.h"
#include "occupancy/StatisticsCsv.h"
#include "occupancy/StatisticsTable.h"
#include "occupancy/StatisticsXlsx.h"
#include "statistics/StatisticsCharts.h"
#include "statistics/StatisticsReport.h"

#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// One chooser serves all windows, held in a function-local static. While it is empty, askPath
// falls back to QFileDialog.
StatisticsWindow::SaveFileChooser &saveFileChooser()
{
    static StatisticsWindow::SaveFileChooser chooser;
    return chooser;
}

QString decimal(double value)
{
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(value, 'f', 2);
}

QTableWidgetItem *numberItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

void StatisticsWindow::setSaveFileChooser(SaveFileChooser chooser)
{
    saveFileChooser() = std::move(chooser);
}

StatisticsWindow::StatisticsWindow(Database *db, QWidget *parent) : QDialog(parent), m_db(db)
{
    setWindowTitle(QStringLiteral("Konaklama İstatistiği"));
    auto *layout = new QVBoxLayout(this);

    auto *choices = new QHBoxLayout;
    auto *monthLabel = new QLabel(QStringLiteral("&Ay:"), this);
    m_month = new QDateEdit(this);
    m_month->setDisplayFormat(QStringLiteral("MM.yyyy"));
    m_month->setCalendarPopup(true);
    monthLabel->setBuddy(m_month);
    auto *facilityLabel = new QLabel(QStringLiteral("&Tesis:"), this);
    m_facilityBox = new QComboBox(this);
    m_facilityBox->setMinimumWidth(240);
    facilityLabel->setBuddy(m_facilityBox);
    choices->addWidget(monthLabel);
    choices->addWidget(m_month);
    choices->addSpacing(16);
    choices->addWidget(facilityLabel);
    choices->addWidget(m_facilityBox);
    choices->addStretch();
    layout->addLayout(choices);
    // Operator changes recompute at once. Changes made inside showMonth are skipped while
    // m_loading is set, so showMonth ends with a single recompute instead of one per setter.
    connect(m_month, &QDateEdit::dateChanged, this, [this] {
        if (!m_loading)
            ErrorSink::guard([this] { recompute(); });
    });
    connect(m_facilityBox, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            ErrorSink::guard([this] { recompute(); });
    });

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    auto *left = new QWidget(splitter);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    m_table = new QTableWidget(0, int(StatisticsTable::headers().size()), left);
    m_table->setHorizontalHeaderLabels(StatisticsTable::headers());
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(22);
    // Column 1 holds the label and takes the spare width.
    m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_summary = new QLabel(left);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_definitions = new QLabel(left);
    m_definitions->setWordWrap(true);
    QFont small = m_definitions->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    m_definitions->setFont(small);
    leftLayout->addWidget(m_table, 1);
    leftLayout->addWidget(m_summary);
    leftLayout->addWidget(m_definitions);
    m_charts = new QTabWidget(splitter);
    // Tabs are added in the order of kinds(), and fillCharts relies on tab index and kinds() index
    // matching.
    for (StatisticsCharts::Kind kind : StatisticsCharts::kinds()) {
        auto *view = new QChartView(m_charts);
        view->setRenderHint(QPainter::Antialiasing);
        m_charts->addTab(view, StatisticsCharts::title(kind));
    }
    splitter->addWidget(left);
    splitter->addWidget(m_charts);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);
    layout->addWidget(buildButtons());
    resize(1300, 700);
}

QWidget *StatisticsWindow::buildButtons()
{
    auto *row = new QWidget(this);
    auto *buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(0, 0, 0, 0);
    const auto add = [this, buttons](const QString &caption, const std::function<void()> &action) {
        auto *button = new QPushButton(caption, this);
        // With autoDefault off, pressing Enter in the dialog does not trigger one of these buttons
        // as the default.
        button->setAutoDefault(false);
        // Each action runs through ErrorSink::guard. When a save throws, the success message after
        // it is never reached.
        connect(button, &QPushButton::clicked, this, [action] { ErrorSink::guard(action); });
        buttons->addWidget(button);
        return button;
    };
    add(QStringLiteral("&Yazdır"), [this] { print(); });
    add(QStringLiteral("&PDF Kaydet"), [this] {
        const QString path = askPath(QStringLiteral("PDF Kaydet"), QStringLiteral("pdf"), QStringLiteral("PDF (*.pdf)"));
        if (!path.isEmpty()) {
            savePdf(path);
            MessageBoxes::showInformation(this, QStringLiteral("Dosya kaydedildi:\n%1").arg(QDir::toNativeSeparators(path)));
        }
    });
    add(QStringLiteral("&XLSX Kaydet"), [this] {
        const QString path = askPath(QStringLiteral("XLSX Kaydet"), QStringLiteral("xlsx"), QStringLiteral("Excel (*.xlsx)"));
        if (!path.isEmpty()) {
            saveXlsx(path);
            MessageBoxes::showInformation(this, QStringLiteral("Dosya kaydedildi:\n%1").arg(QDir::toNativeSeparators(path)));
        }
    });
    add(QStringLiteral("&CSV Kaydet"), [this] {
        const QString path = askPath(QStringLiteral("CSV Kaydet"), QStringLiteral("csv"), QStringLiteral("CSV (*.csv)"));
        if (!path.isEmpty()) {
            saveCsv(path);
            MessageBoxes::showInformation(this, QStringLiteral("Dosya kaydedildi:\n%1").arg(QDir::toNativeSeparators(path)));
        }
    });
    add(QStringLiteral("&Grafikleri PNG Kaydet"), [this] {
        const QString path = askPath(QStringLiteral("Grafikleri PNG Kaydet"), QStringLiteral("png"), QStringLiteral("PNG (*.png)"));
        if (!path.isEmpty()) {
            // Only the folder of the chosen path is used; the files take their names from
            // StatisticsCharts::fileName.
            const QStringList written = saveCharts(QFileInfo(path).absolutePath());
            MessageBoxes::showInformation(this, QStringLiteral("Grafikler kaydedildi:\n%1").arg(written.join(QLatin1Char('\n'))));
        }
    });
    buttons->addStretch();
    add(QStringLiteral("&Kapat"), [this] { close(); });
    return row;
}

void StatisticsWindow::setToday(const QDate &today)
{
    m_fixedToday = today;
}

QDate StatisticsWindow::today() const
{
    // An invalid m_fixedToday, the default, means the system date.
    return m_fixedToday.isValid() ? m_fixedToday : QDate::currentDate();
}

void StatisticsWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimized window, and
    // keep the current figures. Only show calls from the program reload.
    if (event->spontaneous())
        return;
    // The figures are due for last month; the window opens on it, for the facility chosen before.
    const QDate lastMonth = today().addMonths(-1);
    ErrorSink::guard([&] {
        // addMonths(-1) crosses the year, so a today in January gives December of the previous
        // year. On the first show the box is empty, and currentData yields 0, meaning all
        // facilities.
        showMonth(lastMonth.year(), lastMonth.month(), m_facilityBox->currentData().toLongLong());
    });
}

void StatisticsWindow::readFacilities()
{
    // The current id is read before clear so the same facility can be selected again after the
    // reload.
    const qint64 chosen = m_facilityBox->currentData().toLongLong();
    m_facilityBox->clear();
    // The first entry carries id 0, the value that stands for all active facilities.
    m_facilityBox->addItem(QStringLiteral("Tüm etkin tesisler"), 0);
    for (const ActiveFacilities::Entry &facility : ActiveFacilities::read(*m_db))
        m_facilityBox->addItem(facility.name, facility.id);
    // findData gives -1 when the facility is no longer listed, and max turns that into index 0,
    // all facilities.
    m_facilityBox->setCurrentIndex(std::max(0, m_facilityBox->findData(chosen)));
}

void StatisticsWindow::showMonth(int year, int month, qint64 facilityId)
{
    // The scope guard clears the flag even if readFacilities or a setter throws, so later operator
    // changes are not left silenced.
    m_loading = true;
    const auto done = qScopeGuard([this] { m_loading = false; });
    readFacilities();
    m_facilityBox->setCurrentIndex(std::max(0, m_facilityBox->findData(facilityId)));
    m_month->setDate(QDate(year, month, 1));
    // The flag is cleared once the editors hold their values, and recompute then runs once, called
    // directly.
    m_loading = false;
    recompute();
}

void StatisticsWindow::recompute()
{
    // Without an open database, the previous figures, table and charts stay as they are.
    if (!m_db || !m_db->isOpen())
        return;
    const QDate month = m_month->date();
    // The facility id comes from the box's item data, 0 for all. Passing today() makes a date set
    // by setToday apply to the computation as well.
    m_figures = MonthStatistics(*m_db, m_countries)
                    .compute(month.year(), month.month(), m_facilityBox->currentData().toLongLong(), today());
    fillTable();
    fillCharts();
}

void StatisticsWindow::fillTable()
{
    const StatisticsTable table(m_figures);
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    // The row count matches the line count first. setItem then hands each item to the table, which
    // replaces any item an earlier month left in that cell.
    m_table->setRowCount(int(table.lines().size()));
    for (int row = 0; row < table.lines().size(); ++row) {
        const StatisticsTable::Line &line = table.lines().at(row);
        auto *label = new QTableWidgetItem(line.label);
        QList<QTableWidgetItem *> items{new QTableWidgetItem(line.code), label, numberItem(turkish.toString(line.arrivals)),
                                        numberItem(turkish.toString(line.nights)), numberItem(decimal(line.averageStay))};
        for (int column = 0; column < items.size(); ++column) {
            // Total lines are bold on a light grey background in every column.
            if (line.kind == StatisticsTable::Kind::Total) {
                QFont bold = items.at(column)->font();
                bold.setBold(true);
                items.at(column)->setFont(bold);
                items.at(column)->setBackground(QColor(235, 235, 235));
            }
            m_table->setItem(row, column, items.at(column));
        }
    }
    m_table->resizeColumnToContents(0);
    QStringList summary;
    for (const StatisticsTable::Summary &item : table.summary()) {
        // Same rule as the printed report: fractions as a percent with the sign first, whole
        // values without decimals, others with two decimals.
        const QString value = item.fraction                      ? QStringLiteral("%") + decimal(item.value * 100.0)
                              : item.value == qint64(item.value) ? turkish.toString(qint64(item.value))
                                                                 : decimal(item.value);
        summary << QStringLiteral("%1: <b>%2</b>").arg(item.label.toHtmlEscaped(), value);
    }
    // The <b> tags make the label read its text as rich text, which is why each label is escaped
    // and non-breaking spaces separate the items.
    m_summary->setText(summary.join(QStringLiteral(" &nbsp; ")));
    m_definitions->setText(MonthStatistics::definitions(m_figures).join(QLatin1Char('\n')));
    setWindowTitle(table.title());
}

void StatisticsWindow::fillCharts()
{
    for (int tab = 0; tab < m_charts->count(); ++tab) {
        // Tab i shows kinds().at(i), as set up in the constructor, so every tab holds a
        // QChartView.
        auto *view = qobject_cast<QChartView *>(m_charts->widget(tab));
        QChart *old = view->chart();
        view->setChart(StatisticsCharts::make(StatisticsCharts::kinds().at(tab), m_figures));
        delete old; // the view gives up the chart it showed without deleting it
    }
}

QString StatisticsWindow::suggestedName(const QString &suffix) const
{
    // Suggests a file in the home folder with a zero-padded month: month 3 with suffix pdf gives
    // konaklama-istatistigi-<year>-03.pdf.
    return QDir::home().filePath(QStringLiteral("konaklama-istatistigi-%1-%2.%3")
                                     .arg(m_figures.year)
                                     .arg(m_figures.month, 2, 10, QLatin1Char('0'))
                                     .arg(suffix));
}

QString StatisticsWindow::askPath(const QString &caption, const QString &suffix, const QString &filter)
{
    const SaveFileChooser &chooser = saveFileChooser();
    // A set chooser replaces the dialog. Either way an empty result means cancel, and the callers
    // then write nothing.
    return chooser ? chooser(this, caption, suggestedName(suffix), filter)
                   : QFileDialog::getSaveFileName(this, caption, suggestedName(suffix), filter);
}

void StatisticsWindow::print()
{
    const StatisticsTable table(m_figures);
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(QStringLiteral("Konaklama İstatistiği – Baskı Önizleme"));
    // The preview may ask for pages more than once. The lambda holds table by reference, which
    // stays valid because exec returns before table leaves scope.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [&table](QPrinter *target) { StatisticsReport(table).print(target); });
    preview.resize(1000, 700);
    preview.exec();
}

void StatisticsWindow::savePdf(const QString &path)
{
    const StatisticsTable table(m_figures);
    StatisticsReport(table).writePdf(path);
}

void StatisticsWindow::saveXlsx(const QString &path)
{
    StatisticsXlsx::write(StatisticsTable(m_figures), path);
}

void StatisticsWindow::saveCsv(const QString &path)
{
    StatisticsCsv::write(StatisticsTable(m_figures), path);
}

QStringList StatisticsWindow::saveCharts(const QString &folder)
{
    QStringList written;
    for (StatisticsCharts::Kind kind : StatisticsCharts::kinds()) {
        const QString path = QDir(folder).filePath(StatisticsCharts::fileName(kind));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // Each chart is encoded to PNG in memory first, so an encoding failure throws AppError
        // before its file is touched. Charts already written by earlier passes stay on disk.
        if (!StatisticsCharts::render(kind, m_figures, QSize(1200, 600)).save(&buffer, "PNG"))
            throw AppError(TableExportFile::failure(path, QStringLiteral("resim oluşturulamadı")));
        TableExportFile file(path);
        file.write(bytes);
        file.commit();
        written << path;
    }
    return written;
}
