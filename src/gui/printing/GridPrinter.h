#pragma once
#include "controls/DbGrid.h"
#include "printing/GridPrintPreviewDialog.h"
#include "report/GridPrintScope.h"
#include "report/GridReportTable.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class DbGrid;
class GridPrintPreviewDialog;
class Query;

// The table print of the data module: any list shown in a grid printed as a table of its
// visible columns, one numbered row per record, in a modal preview from which the user prints
// or exports it. The print state (query, grid, title) stays after the preview closes, until the
// next print overwrites it.
//
// A list longer than the preview's row limit is not laid out whole without asking: the operator
// chooses its first rows (ready at once) or all of them (with a progress bar and "İptal").
// Reading, measuring and painting show that bar whenever they take more than a second. After the
// preview closes, the memory of its pages goes back to the system.
class GridPrinter {
public:
    // Shows the preview and returns when it closes; tests put their own in place of exec().
    using PreviewRunner = std::function<void(GridPrintPreviewDialog &preview)>;
    static void setPreviewRunner(PreviewRunner runner);

    // Prints the grid's list under the title Caption. A grid without a query, or with a closed
    // query, prints nothing and reports nothing. The query ends on its last record.
    void gridyazdir(DbGrid *grid, const QString &Caption);

    // Defined beside the includes of the grid and the query, so that this header needs neither.
    Query *FTableViewDataset() const;
    DbGrid *FTableViewGrid() const;
    const QString &FTableViewCaption() const { return m_caption; }

    // The table of the stored print state, read afresh from the query.
    GridReportTable prepareReport() const;

private:
    // Makes the preview of the list; leaves it empty when the operator cancels.
    void preparePreview(std::optional<GridPrintPreviewDialog> &preview, QWidget *parent) const;
    GridReportTable readTable(GridWorkProgress &progress, int rowLimit = -1) const;
    static GridPrintScope::Choice askLongList(QWidget *parent, int listRows, int estimatedPages);

    QPointer<Query> m_dataset;
    QPointer<DbGrid> m_grid;
    QString m_caption;
};
