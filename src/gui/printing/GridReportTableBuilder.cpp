#include "printing/GridReportTableBuilder.h"

#include "controls/DbGrid.h"
#include "report/GridReportCellFormat.h"
#include "db/Field.h"
#include "db/Query.h"

#include <QHeaderView>

#include <algorithm>
#include <vector>

QStringList GridReportTableBuilder::printedFieldNames(const DbGrid *grid, const Query &query)
{
    QStringList names;
    if (!grid) {
        for (int i = 0; i < query.fieldCount(); ++i) {
            if (query.field(i)->isVisible())
                names << query.field(i)->name();
        }
        return names;
    }
    const QHeaderView *header = grid->horizontalHeader();
    const QList<GridColumn> &columns = grid->model()->columns();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical < 0 || logical >= columns.size() || grid->isColumnHidden(logical))
            continue;
        names << columns[logical].fieldName;
    }
    return names;
}

namespace {

// Ends the row stream once the limit is reached; the statement is finished by its owner.
struct RowLimitReached {};

} // namespace

int GridReportTableBuilder::rowCount(Query &query)
{
    // Saves a pending edit and reads every key; the grid moves once, to the last record.
    query.last();
    return query.loadedCount();
}

GridReportTable GridReportTableBuilder::build(Query &query, const QStringList &fieldNames, const QString &title,
                                              GridWorkProgress &progress, int rowLimit)
{
    GridReportTable table(title);
    std::vector<const Field *> fields;
    for (const QString &name : fieldNames) {
        const Field &field = query.fieldByName(name);
        fields.push_back(&field);
        table.addColumn(field.name(), field.displayLabel());
    }

    const int rows = rowCount(query);
    const int wanted = rowLimit >= 0 ? std::min(rows, rowLimit) : rows;
    if (wanted == 0)
        return table;
    const QLocale locale;
    table.reserveRows(wanted);
    progress.start(QStringLiteral("Kayıtlar okunuyor..."), wanted);
    if (wanted < rows) {
        // The first rows of a long list are read by their keys, as the grid reads a screen: the
        // list's own statement would order every row before giving the first.
        for (int row = 0; row < wanted; ++row) {
            GridReportTable::Row cells;
            cells.reserve(fields.size());
            for (const Field *field : fields)
                cells.push_back(GridReportCellFormat::cell(*field, query.rawValue(row, field->columnIndex()), locale));
            table.addRow(std::move(cells));
            progress.advance(row + 1);
        }
        return table;
    }
    try {
        // The rows stream past once; a windowed query does not gather them all in memory.
        query.forEachRow([&](const Query::Row &values) {
            GridReportTable::Row cells;
            cells.reserve(fields.size());
            for (const Field *field : fields)
                cells.push_back(GridReportCellFormat::cell(*field, values.value(field->columnIndex()), locale));
            table.addRow(std::move(cells));
            progress.advance(table.rowCount());
            if (table.rowCount() >= wanted)
                throw RowLimitReached{};
        });
    } catch (const RowLimitReached &) {
    }
    return table;
}
