/*
 * Paints the layout's pages into a PDF writer on the export file's device, then commits the file.
 */
#include "printing/TableExportPdf.h"

#include "printing/GridReportLayout.h"
#include "report/TableExportFile.h"

#include <QPdfWriter>

void TableExportPdf::write(const GridReportLayout &layout, const QString &path, const QPageLayout &pageLayout,
                           GridWorkProgress &progress)
{
    TableExportFile file(path);
    {
        QPdfWriter writer(file.device());
        writer.setPageLayout(pageLayout);
        writer.setTitle(layout.table().title());
        writer.setCreator(QStringLiteral("Selvane"));
        layout.render(writer, progress);
    }
    file.commit();
}
