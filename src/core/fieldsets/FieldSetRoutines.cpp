/*
 * Applies field sets to a query's fields. applyFieldSetToFields prepares the fields, hides every
 * one, fetches the set from the registry and hands it to fieldSetAlanlaraUygula, which walks the
 * entries and sets each named field's properties through applyEntry. A text that cannot be read
 * throws part way, so the entries before it stay applied.
 */
#include "fieldsets/FieldSetRoutines.h"

#include "db/AppError.h"
#include "db/BooleanWords.h"
#include "db/Field.h"
#include "db/Query.h"
#include "fieldsets/TDataTanimlari.h"

namespace {

int readWholeNumber(const QString &text)
{
    bool ok = false;
    // Leading and trailing blanks are dropped before a base-10 read: " 12 " gives 12, while "12px"
    // throws.
    const int number = text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw AppError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return number;
}

// Columns without a declared type are read by their value, which may well be a number.
bool takesNumericFormat(FieldType type)
{
    return isNumericType(type) || type == FieldType::Unknown;
}

void applyDisplayFormat(Field &field, const QString &format)
{
    // Only date, time, numeric or untyped fields take a format; any other type throws before the
    // field is touched.
    if (!isDateTimeType(field.type()) && !takesNumericFormat(field.type()))
        throw AppError(QStringLiteral("Invalid type conversion"));
    field.setDisplayFormat(format);
}

void applyEntry(Field &field, const Tmyfieldset &fieldset, int index)
{
    if (!fieldset.etiket(index).isEmpty())
        field.setDisplayLabel(fieldset.etiket(index));
    if (!fieldset.goster(index).isEmpty())
        field.setVisible(BooleanWords::toBool(fieldset.goster(index)));
    if (!fieldset.genislik(index).isEmpty())
        field.setDisplayWidth(readWholeNumber(fieldset.genislik(index)));
    field.setEditMask(fieldset.editmaske(index));
    if (!fieldset.defaultexp(index).isEmpty())
        field.setDefaultExpression(fieldset.defaultexp(index));
    if (!fieldset.dispformat(index).isEmpty())
        applyDisplayFormat(field, fieldset.dispformat(index));
}

Field *namedField(const Query &query, const QString &name)
{
    return name.isEmpty() ? nullptr : query.findField(name);
}

} // namespace

void fieldSetTemizle(Tmyfieldset &fieldset)
{
    fieldset.clear();
}

void alanlariOlustur(Query &query)
{
    query.prepareFields();
}

void fieldSetAlanlaraUygula(Query &query, const Tmyfieldset &fieldset)
{
    // The walk ends at the set's end marker, so entries placed after an empty entry are never
    // applied.
    for (int i = 0; i < Tmyfieldset::EntryCount && !fieldset.isEndOfSet(i); ++i) {
        if (Field *field = namedField(query, fieldset.alanadi(i)))
            applyEntry(*field, fieldset, i);
    }
}

Tmyfieldset applyFieldSetToFields(const TDataTanimlari &registry, const QString &setName, Query &query)
{
    alanlariOlustur(query);
    // Every column starts hidden, so a column with no entry, or whose entry has an empty goster,
    // stays hidden after the set is applied.
    for (int i = 0; i < query.fieldCount(); ++i)
        query.field(i)->setVisible(false);
    Tmyfieldset fieldset;
    registry.fieldSetVer(setName, fieldset);
    fieldSetAlanlaraUygula(query, fieldset);
    return fieldset;
}
