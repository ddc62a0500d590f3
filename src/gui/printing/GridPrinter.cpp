/*
 * Prints a grid's open query as a table: it stores the query, grid and caption, builds a
 * GridPrintPreviewDialog in preparePreview, and runs it through the installed runner or exec(). A
 * list above the preview row limit is sampled first, so the operator can be asked, with a page
 * estimate, whether to lay out the first rows or all of them. Every read goes through readTable
 * and the stored state.
 */
#include "printing/GridPrinter.h"

#include "controls/DbGrid.h"
#include "controls/WaitCursor.h"
#include "report/GridHeapRelease.h"
#include "printing/GridProgressDialog.h"
#include "printing/GridReportTableBuilder.h"
#include "db/AppError.h"
#include "db/Query.h"
#include "messages/MessageBoxes.h"

#include <QScopeGuard>

namespace {

GridPrinter::PreviewRunner &previewRunner()
{
    // One runner for the whole program; while it is empty, gridyazdir calls exec().
    static GridPrinter::PreviewRunner runner;
    return runner;
}

} // namespace

void GridPrinter::setPreviewRunner(PreviewRunner runner)
{
    previewRunner() = std::move(runner);
}

Query *GridPrinter::FTableViewDataset() const
{
    return m_dataset;
}

DbGrid *GridPrinter::FTableViewGrid() const
{
    return m_grid;
}

void GridPrinter::gridyazdir(DbGrid *grid, const QString &Caption)
{
    if (!grid || !grid->query() || !grid->query()->isOpen())
        return;
    m_dataset = grid->query();
    m_grid = grid;
    m_caption = Caption;

    // The memory of the pages goes back to the system however the preview ends.
    const auto releaseMemory = qScopeGuard([] { GridHeapRelease::releaseFreedMemory(); });
    std::optional<GridPrintPreviewDialog> preview;
    try {
        preparePreview(preview, grid->window());
    } catch (const SilentAbort &) {
        return; // "İptal" while the rows were read or measured
    }
    // An empty preview here means the operator cancelled the long-list question.
    if (!preview)
        return;
    if (const PreviewRunner &runner = previewRunner())
        runner(*preview);
    else
        preview->exec();
}

void GridPrinter::preparePreview(std::optional<GridPrintPreviewDialog> &preview, QWidget *parent) const
{
    GridProgressDialog progress(parent);
    int listRows = 0;
    {
        const WaitCursor waiting;
        listRows = GridReportTableBuilder::rowCount(*m_dataset);
        if (!GridPrintScope::needsQuestion(listRows)) {
            preview.emplace(readTable(progress), parent, progress);
            return;
        }
    }

    std::optional<GridReportTable> table;
    int estimatedPages = 0;
    {
        const WaitCursor waiting;
        table.emplace(readTable(progress, GridPrintScope::kPreviewRowLimit));
        const GridReportLayout sample(*table);
        const QSizeF printable = GridReportLayout::printableSize(GridReportLayout::defaultPageLayout());
        // The sample's page count on the default A4 landscape page is turned by GridPrintScope
        // into an estimate for the whole list.
        estimatedPages = GridPrintScope::estimatedPages(int(sample.paginate(printable).size()), table->rowCount(), listRows);
    }
    const GridPrintScope::Choice choice = askLongList(parent, listRows, estimatedPages);
    if (choice == GridPrintScope::Choice::Cancel)
        return;
    const WaitCursor waiting;
    if (choice == GridPrintScope::Choice::AllRows) {
        table.reset(); // the first rows are read again with the rest
        table.emplace(readTable(progress));
    }
    preview.emplace(std::move(*table), parent, progress);
    if (choice == GridPrintScope::Choice::FirstRows) {
        preview->noteFirstRowsOf(listRows);
        // The reader captures this GridPrinter, which outlives the preview because the preview is
        // a local of gridyazdir.
        preview->offerWholeList(listRows, [this](GridWorkProgress &reading) { return readTable(reading); });
    }
}

GridPrintScope::Choice GridPrinter::askLongList(QWidget *parent, int listRows, int estimatedPages)
{
    MessageBoxes::Request request{MessageBoxes::Kind::Message, parent, QStringLiteral("Listeyi Yazdır"),
                                  GridPrintScope::question(listRows, estimatedPages),
                                  QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::Cancel, QMessageBox::Yes};
    request.captions = {{QMessageBox::Yes, GridPrintScope::firstRowsCaption()},
                        {QMessageBox::YesToAll, GridPrintScope::allRowsCaption(listRows)},
                        {QMessageBox::Cancel, QStringLiteral("İptal")}};
    // Only the two Yes buttons choose rows; any other answer, closing the box included, counts as
    // Cancel.
    switch (MessageBoxes::ask(request)) {
    case QMessageBox::Yes:
        return GridPrintScope::Choice::FirstRows;
    case QMessageBox::YesToAll:
        return GridPrintScope::Choice::AllRows;
    default:
        return GridPrintScope::Choice::Cancel;
    }
}

GridReportTable GridPrinter::readTable(GridWorkProgress &progress, int rowLimit) const
{
    // m_dataset is a QPointer, so a query deleted since the print started yields an empty table
    // under the caption.
    if (!m_dataset)
        return GridReportTable(m_caption);
    return GridReportTableBuilder::build(*m_dataset, GridReportTableBuilder::printedFieldNames(m_grid, *m_dataset),
                                         m_caption, progress, rowLimit);
}

GridReportTable GridPrinter::prepareReport() const
{
    // Reads every row without a progress bar.
    return readTable(GridWorkProgress::none());
}
