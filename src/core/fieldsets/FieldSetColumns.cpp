/*
 * Builds a field set from a column list, filling entries from index 0 in the list's order with
 * each entry marked shown; a list of more than 256 columns throws AppError from set's index check.
 */
#include "fieldsets/FieldSetColumns.h"

Tmyfieldset FieldSetColumns::fieldSet(std::span<const FieldSetColumn> columns)
{
    Tmyfieldset fieldset;
    int index = 0;
    for (const FieldSetColumn &column : columns) {
        fieldset.set(index, TFozellik::alanadi, QString::fromUtf8(column.field));
        fieldset.set(index, TFozellik::etiket, QString::fromUtf8(column.label));
        fieldset.set(index, TFozellik::goster, QStringLiteral("1"));
        fieldset.set(index, TFozellik::genislik, QString::fromUtf8(column.width));
        fieldset.set(index, TFozellik::sqlexp, QString::fromUtf8(column.filterExpression));
        ++index;
    }
    return fieldset;
}
