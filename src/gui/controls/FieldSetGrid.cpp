/*
 * Builds grid columns from a field set. fieldSetGrideUygula turns each entry that names a query
 * field into one appended column. applyFieldSetFirstShow first prepares the query's fields with
 * the set, then points the grid at the query, empties its columns and rebuilds them.
 */
#include "controls/FieldSetGrid.h"

#include "controls/DbGrid.h"
#include "db/BooleanWords.h"
#include "db/Field.h"
#include "db/Query.h"
#include "fieldsets/FieldSetRoutines.h"

void fieldSetGrideUygula(DbGrid &grid, const Tmyfieldset &fieldset, Query &query)
{
    for (int i = 0; i < Tmyfieldset::EntryCount; ++i) {
        const QString name = fieldset.alanadi(i);
        const Field *field = name.isEmpty() ? nullptr : query.findField(name);
        // No column is added for an entry with an empty name, a name the query does not have, or
        // an empty goster.
        if (!field || fieldset.goster(i).isEmpty())
            continue;
        GridColumn column;
        column.fieldName = field->name();
        column.title = fieldset.etiket(i);
        column.visible = BooleanWords::toBool(fieldset.goster(i));
        // An empty usercanmodify leaves the column editable; only a value that reads false makes
        // it read-only.
        column.readOnly = !fieldset.usercanmodify(i).isEmpty() && !BooleanWords::toBool(fieldset.usercanmodify(i));
        column.titleAlignment = column.alignment = field->alignment();
        grid.addColumn(column);
    }
}

Tmyfieldset applyFieldSetFirstShow(const TDataTanimlari &registry, const QString &setName,
                                   Query &query, DbGrid *grid)
{
    Tmyfieldset fieldset = applyFieldSetToFields(registry, setName, query);
    if (grid) {
        if (grid->query() != &query)
            grid->setQuery(&query);
        grid->clearColumns();
        fieldSetGrideUygula(*grid, fieldset, query);
    }
    return fieldset;
}
