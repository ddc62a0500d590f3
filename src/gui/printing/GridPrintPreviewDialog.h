#pragma once
#include "printing/GridReportLayout.h"
#include "report/GridReportTable.h"

#include <QPrintPreviewDialog>
#include <functional>

class QAction;
class QMenu;
class QPrintPreviewWidget;

// The modal preview of a grid print: the toolkit's print preview (print, page setup, zoom from
// 100 %, page navigation) over the pages of the table, plus "Dışa Aktar" with the PDF,
// spreadsheet and CSV exports. A changed page setup cuts the pages anew for the new page.
// Painting the pages, printing them and every export show a progress bar with "İptal" once
// they take more than a second.
class GridPrintPreviewDialog : public QPrintPreviewDialog {
    Q_OBJECT
public:
    // Asks where to save an export: (parent, caption, suggested path, name filter) -> chosen
    // path, empty when the user cancels.
    using SaveFileChooser =
        std::function<QString(QWidget *parent, const QString &caption, const QString &suggested, const QString &filter)>;
    // Replaces the file dialog (tests give a path); an empty function brings the dialog back.
    static void setSaveFileChooser(SaveFileChooser chooser);

    // Measures the table's rows, telling the progress (a stop unwinds with SilentAbort).
    explicit GridPrintPreviewDialog(GridReportTable table, QWidget *parent = nullptr,
                                    GridWorkProgress &progress = GridWorkProgress::none());

    // The window's title says that the table holds only the first rows of a longer list.
    void noteFirstRowsOf(int listRows);

    // Reads every row of the list the preview shows the first rows of.
    using WholeListReader = std::function<GridReportTable(GridWorkProgress &progress)>;
    // Adds the exports of the whole list (PDF, spreadsheet, CSV) to "Dışa Aktar", for a preview
    // that shows only the first rows: they read every row as they write, with the progress bar.
    void offerWholeList(int listRows, WholeListReader reader);
    QAction *exportWholePdfAction() const { return m_exportWholePdf; }
    QAction *exportWholeXlsxAction() const { return m_exportWholeXlsx; }
    QAction *exportWholeCsvAction() const { return m_exportWholeCsv; }

    const GridReportTable &table() const { return m_table; }
    const GridReportLayout &reportLayout() const { return m_layout; }
    QPrintPreviewWidget *previewWidget() const { return m_preview; }
    QAction *exportPdfAction() const { return m_exportPdf; }
    QAction *exportXlsxAction() const { return m_exportXlsx; }
    QAction *exportCsvAction() const { return m_exportCsv; }

    // Each asks for a file and writes it; a failure is shown with its own text.
    void exportPdf();
    void exportXlsx();
    void exportCsv();

private:
    enum class ExportFormat { Pdf, Xlsx, Csv };
    void exportWholeList(ExportFormat format);
    void paintPages(QPrinter *printer);
    void addExportButton();
    void startAtActualSize();
    QString askSavePath(const QString &caption, const QString &suffix, const QString &filter);

    GridReportTable m_table;
    GridReportLayout m_layout;
    QPrintPreviewWidget *m_preview = nullptr;
    QAction *m_exportPdf = nullptr;
    QAction *m_exportXlsx = nullptr;
    QAction *m_exportCsv = nullptr;
    QMenu *m_exportMenu = nullptr;
    QAction *m_exportWholePdf = nullptr;
    QAction *m_exportWholeXlsx = nullptr;
    QAction *m_exportWholeCsv = nullptr;
    WholeListReader m_wholeListReader;
};
