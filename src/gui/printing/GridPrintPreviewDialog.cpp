/*
 * Shows a measured grid table in the toolkit's print preview and adds a "Dışa Aktar" menu for PDF,
 * spreadsheet and CSV files. The constructor hooks paintRequested to paintPages, so preview and
 * print both paint through GridReportLayout::render. Every export first asks for a path through
 * askSavePath. A preview of only the first rows can get whole-list exports through offerWholeList,
 * which reads every row again at export time.
 */
#include "printing/GridPrintPreviewDialog.h"

#include "report/GridHeapRelease.h"
#include "report/GridPrintScope.h"
#include "printing/GridProgressDialog.h"
#include "report/TableExportCsv.h"
#include "printing/TableExportPdf.h"
#include "report/TableExportXlsx.h"
#include "db/ErrorSink.h"

#include <QAction>
#include <QDir>
#include <QLocale>
#include <QFileDialog>
#include <QMenu>
#include <QPaintEngine>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace {

// One chooser for the whole program, shared by every dialog; while it is an empty function,
// askSavePath opens QFileDialog instead.
GridPrintPreviewDialog::SaveFileChooser &saveFileChooser()
{
    static GridPrintPreviewDialog::SaveFileChooser chooser;
    return chooser;
}

// The printer's own resolution, so that the preview and the print place text as finely as the
// PDF does.
constexpr int kPrinterResolution = 1200;

} // namespace

void GridPrintPreviewDialog::setSaveFileChooser(SaveFileChooser chooser)
{
    saveFileChooser() = std::move(chooser);
}

// m_table is declared before m_layout, so it is initialized first and the layout measures the
// moved-in table rather than an empty one.
GridPrintPreviewDialog::GridPrintPreviewDialog(GridReportTable table, QWidget *parent, GridWorkProgress &progress)
    : QPrintPreviewDialog(parent), m_table(std::move(table)), m_layout(m_table, progress)
{
    setWindowTitle(QStringLiteral("Baskı Önizleme - %1").arg(m_table.title()));
    // render takes the printable size from this page layout, so the preview opens cut for A4
    // landscape until the user changes the page setup.
    printer()->setResolution(kPrinterResolution);
    printer()->setPageLayout(GridReportLayout::defaultPageLayout());
    printer()->setDocName(m_table.title());
    m_preview = findChild<QPrintPreviewWidget *>();
    connect(this, &QPrintPreviewDialog::paintRequested, this, &GridPrintPreviewDialog::paintPages);
    addExportButton();
    startAtActualSize();
    // Large enough for a landscape page at actual size, but never beyond a small screen.
    QSize size(1100, 760);
    // Example: an available area of 1366×728 scales to 1257×670, so the window becomes 1100×670.
    if (const QScreen *display = screen())
        size = size.boundedTo(display->availableGeometry().size() * 0.92);
    resize(size);
}

void GridPrintPreviewDialog::noteFirstRowsOf(int listRows)
{
    // The whole title is set again rather than appended to, so a second call replaces the note
    // instead of stacking it.
    setWindowTitle(QStringLiteral("Baskı Önizleme - %1 (%2)")
                       .arg(m_table.title(), GridPrintScope::firstRowsNote(m_table.rowCount(), listRows)));
}

void GridPrintPreviewDialog::offerWholeList(int listRows, WholeListReader reader)
{
    m_wholeListReader = std::move(reader);
    // Turkish grouping, so 12345 rows read as "12.345" in the menu texts.
    const QString rows = QLocale(QLocale::Turkish, QLocale::Turkey).toString(listRows);
    m_exportMenu->addSeparator();
    m_exportWholePdf = m_exportMenu->addAction(QStringLiteral("Tüm liste (%1 kayıt), PDF dosyası...").arg(rows), this,
                                               [this] { exportWholeList(ExportFormat::Pdf); });
    m_exportWholeXlsx = m_exportMenu->addAction(QStringLiteral("Tüm liste (%1 kayıt), Excel dosyası (.xlsx)...").arg(rows),
                                                this, [this] { exportWholeList(ExportFormat::Xlsx); });
    m_exportWholeCsv = m_exportMenu->addAction(QStringLiteral("Tüm liste (%1 kayıt), CSV dosyası...").arg(rows), this,
                                               [this] { exportWholeList(ExportFormat::Csv); });
}

void GridPrintPreviewDialog::exportWholeList(ExportFormat format)
{
    // Without a reader there is no list to read; the whole-list actions exist only after
    // offerWholeList has stored one.
    if (!m_wholeListReader)
        return;
    QString path;
    if (format == ExportFormat::Pdf)
        path = askSavePath(QStringLiteral("PDF olarak kaydet"), QStringLiteral(".pdf"),
                           QStringLiteral("PDF dosyaları (*.pdf)"));
    else if (format == ExportFormat::Xlsx)
        path = askSavePath(QStringLiteral("Excel dosyası olarak kaydet"), QStringLiteral(".xlsx"),
                           QStringLiteral("Excel dosyaları (*.xlsx)"));
    else
        path = askSavePath(QStringLiteral("CSV olarak kaydet"), QStringLiteral(".csv"),
                           QStringLiteral("CSV dosyaları (*.csv)"));
    if (path.isEmpty())
        return;
    {
        // The progress bar lives in this inner block, so it is gone before the freed memory is
        // handed back below.
        GridProgressDialog progress(this);
        ErrorSink::guard([&] {
            // The whole table exists only inside the lambda and is destroyed when it returns,
            // before GridHeapRelease runs.
            const GridReportTable whole = m_wholeListReader(progress);
            // The PDF measures the whole table anew with the preview's current page layout, so a
            // page setup made in the preview applies; reading, measuring and writing share one
            // progress bar.
            if (format == ExportFormat::Pdf)
                TableExportPdf::write(GridReportLayout(whole, progress), path, printer()->pageLayout(), progress);
            else if (format == ExportFormat::Xlsx)
                TableExportXlsx::write(whole, path, progress);
            else
                TableExportCsv::write(whole, path, progress);
        });
    }
    // The whole list was held only for the export.
    GridHeapRelease::releaseFreedMemory();
}

// The preview's pages and a print alike; a stopped print drops its job, a stopped preview shows
// the pages painted so far.
void GridPrintPreviewDialog::paintPages(QPrinter *printer)
{
    GridProgressDialog progress(this);
    ErrorSink::guard([&] {
        // render calls this callback on İptal before letting SilentAbort out, so a real print job
        // is aborted while the preview keeps its pictures.
        m_layout.render(*printer, progress, [printer] {
            // The preview records its pages as pictures and keeps those painted so far; only a
            // real print run has a job to drop.
            if (printer->paintEngine() && printer->paintEngine()->type() != QPaintEngine::Picture)
                printer->abort();
        });
    });
}

void GridPrintPreviewDialog::addExportButton()
{
    auto *menu = new QMenu(this);
    m_exportMenu = menu;
    m_exportPdf = menu->addAction(QStringLiteral("PDF dosyası..."), this, &GridPrintPreviewDialog::exportPdf);
    m_exportXlsx = menu->addAction(QStringLiteral("Excel dosyası (.xlsx)..."), this, &GridPrintPreviewDialog::exportXlsx);
    m_exportCsv = menu->addAction(QStringLiteral("CSV dosyası..."), this, &GridPrintPreviewDialog::exportCsv);

    auto *button = new QToolButton(this);
    button->setText(QStringLiteral("Dışa Aktar"));
    button->setToolTip(QStringLiteral("Listeyi PDF, Excel ya da CSV dosyası olarak kaydet"));
    button->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setMenu(menu);
    // The toolbar is the toolkit preview's own; without one the button is never placed, though its
    // menu actions still exist.
    if (auto *toolBar = findChild<QToolBar *>()) {
        toolBar->addSeparator();
        toolBar->addWidget(button);
    }
}

// The preview opens at 100 % instead of fitting the page into the window.
void GridPrintPreviewDialog::startAtActualSize()
{
    if (!m_preview)
        return;
    m_preview->setZoomMode(QPrintPreviewWidget::CustomZoom);
    m_preview->setZoomFactor(1.0);
}

QString GridPrintPreviewDialog::askSavePath(const QString &caption, const QString &suffix, const QString &filter)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Example: a title whose sheet name is "Liste" suggests Documents/Liste.pdf, or the home
    // folder when the system reports no documents folder.
    const QString suggested = QDir(folder.isEmpty() ? QDir::homePath() : folder)
                                  .filePath(TableExportXlsx::sheetName(m_table.title()) + suffix);
    const SaveFileChooser &chooser = saveFileChooser();
    QString path = chooser ? chooser(this, caption, suggested, filter)
                           : QFileDialog::getSaveFileName(this, caption, suggested, filter);
    // Adds the suffix only when missing, compared case-insensitively: "rapor" becomes "rapor.pdf"
    // while "rapor.PDF" is kept.
    if (!path.isEmpty() && !path.endsWith(suffix, Qt::CaseInsensitive))
        path += suffix;
    return path;
}

void GridPrintPreviewDialog::exportPdf()
{
    const QString path = askSavePath(QStringLiteral("PDF olarak kaydet"), QStringLiteral(".pdf"),
                                     QStringLiteral("PDF dosyaları (*.pdf)"));
    if (path.isEmpty())
        return;
    GridProgressDialog progress(this);
    // Uses the layout already measured for the preview, with the printer's current page layout, so
    // the rows are not measured again.
    ErrorSink::guard([&] { TableExportPdf::write(m_layout, path, printer()->pageLayout(), progress); });
}

void GridPrintPreviewDialog::exportXlsx()
{
    const QString path = askSavePath(QStringLiteral("Excel dosyası olarak kaydet"), QStringLiteral(".xlsx"),
                                     QStringLiteral("Excel dosyaları (*.xlsx)"));
    if (path.isEmpty())
        return;
    GridProgressDialog progress(this);
    // Spreadsheet and CSV write the table itself; the layout's widths and page cuts do not apply
    // to them.
    ErrorSink::guard([&] { TableExportXlsx::write(m_table, path, progress); });
}

void GridPrintPreviewDialog::exportCsv()
{
    const QString path = askSavePath(QStringLiteral("CSV olarak kaydet"), QStringLiteral(".csv"),
                                     QStringLiteral("CSV dosyaları (*.csv)"));
    if (path.isEmpty())
        return;
    GridProgressDialog progress(this);
    ErrorSink::guard([&] { TableExportCsv::write(m_table, path, progress); });
}
