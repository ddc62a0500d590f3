/*
 * Builds WHERE and HAVING text from a grid's filter cells and puts it into a query's macros, along
 * with the helpers for column sort marks and the sort text. Field names are matched to the
 * fieldset's entries without regard to ASCII case, and the entry decides whether a column's
 * condition is written against its sqlexp in WHERE or its sqlhexp in HAVING. Each cell is parsed
 * and written by TVrnFiltreMetniCozucu2. filtreDegisti closes the query, sets both macros and then
 * reopens it.
 */
#include "filter/GridFilter.h"

#include "db/AppError.h"
#include "db/Query.h"
#include "db/Database.h"
#include "filter/TVrnFiltreMetniCozucu2.h"

#include <QHash>
#include <QStringList>

namespace {

// Written into a filter macro when there is no condition, so the macro never ends up empty.
const QString kNeutral = QStringLiteral("1");

// Field names are compared without regard to the case of ASCII letters, like the set's keys.
QString nameKey(const QString &fieldName)
{
    QString key = fieldName;
    // Only ASCII letters are upper-cased: "kimlik" gives "KIMLIK", but a non-ASCII letter such as
    // "ı" stays as it is.
    for (QChar &c : key) {
        if (c.unicode() < 128)
            c = c.toUpper();
    }
    return key;
}

struct ExpressionMaps {
    QHash<QString, QString> where;
    QHash<QString, QString> having;
};

// Every one of the 256 entries is looked at; the first entry of a name decides.
ExpressionMaps expressionMaps(const Tmyfieldset &fieldset)
{
    ExpressionMaps maps;
    for (int index = 0; index < Tmyfieldset::EntryCount; ++index) {
        const QString &name = fieldset.alanadi(index);
        if (name.isEmpty())
            continue;
        const QString key = nameKey(name);
        // An entry with sqlexp goes to WHERE even if it also has sqlhexp; sqlhexp counts only when
        // sqlexp is empty.
        if (!fieldset.sqlexp(index).isEmpty()) {
            if (!maps.where.contains(key))
                maps.where.insert(key, fieldset.sqlexp(index));
        } else if (!fieldset.sqlhexp(index).isEmpty()) {
            if (!maps.having.contains(key))
                maps.having.insert(key, fieldset.sqlhexp(index));
        }
    }
    return maps;
}

void setFilterMacro(Query &query, const QString &name, const QString &conditions)
{
    // A macro already holding "1" is left alone rather than being set to the same value again.
    if (!conditions.isEmpty())
        query.setMacro(name, conditions);
    else if (query.macro(name) != kNeutral)
        query.setMacro(name, kNeutral);
}

// Items separated by ";"; an item that starts with a double quote runs to the closing quote (a
// doubled quote inside stands for one) and may hold ";".
QStringList conditionItems(const QString &conditions)
{
    QStringList items;
    if (conditions.isEmpty())
        return items;
    const QChar quote = QLatin1Char('"');
    const QChar separator = QLatin1Char(';');
    int i = 0;
    while (true) {
        QString item;
        // Worked example: "a;b""c";d gives the items a;b"c and d. Any text after the closing
        // quote, up to the separator, is appended to the item unquoted.
        if (i < conditions.size() && conditions.at(i) == quote) {
            ++i;
            while (i < conditions.size()) {
                if (conditions.at(i) == quote) {
                    if (i + 1 < conditions.size() && conditions.at(i + 1) == quote) {
                        item += quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += conditions.at(i++);
            }
        }
        while (i < conditions.size() && conditions.at(i) != separator)
            item += conditions.at(i++);
        items << item;
        // A trailing ";" still yields a final empty item: "a;" gives "a" and "", which
        // makroSartAta drops.
        if (i >= conditions.size())
            break;
        ++i; // the separator
    }
    return items;
}

} // namespace

bool gridFiltreSartiVer(Tmyfieldset fieldset, const QList<FilterColumn> &columns, QString &whereText,
                        QString &havingText, const SqlDialect *dialect)
{
    whereText.clear();
    havingText.clear();
    const ExpressionMaps maps = expressionMaps(fieldset);
    QStringList whereList;
    QStringList havingList;
    TVrnFiltreMetniCozucu2 cell;
    cell.dialect = dialect;
    for (const FilterColumn &column : columns) {
        if (column.filterText.isEmpty() || !column.isDataField)
            continue;
        const QString key = nameKey(column.fieldName);
        // HAVING is chosen when the name has an sqlhexp. Otherwise the sqlexp is used, or the
        // column's own name when the set has no expression for it.
        const bool toHaving = maps.having.contains(key);
        cell.filterval = column.filterText;
        cell.fieldtype = column.type;
        cell.fieldname = toHaving ? maps.having.value(key) : maps.where.value(key, column.fieldName);
        QString condition;
        try {
            cell.coz();
            condition = cell.sqlSarti();
        } catch (const AppError &) {
            continue; // marked in the grid; an unreadable cell must not block the others
        }
        if (condition.isEmpty())
            continue; // only blank parts
        // Only WHERE conditions get an outer pair of parentheses; HAVING conditions are joined as
        // they come.
        if (toHaving)
            havingList << condition;
        else
            whereList << QLatin1Char('(') + condition + QLatin1Char(')');
    }
    havingText = havingList.join(QStringLiteral(" AND "));
    whereText = whereList.join(QStringLiteral(" AND "));
    return true;
}

QString filterCellProblem(const QString &filterText, FieldType type)
{
    if (filterText.isEmpty())
        return QString();
    TVrnFiltreMetniCozucu2 cell;
    cell.filterval = filterText;
    cell.fieldtype = type;
    // Any name serves here, since only whether parsing and writing throw matters and the text is
    // dropped. No dialect is set, so the embedded text is written.
    cell.fieldname = QStringLiteral("X");
    try {
        cell.coz();
        cell.sqlSarti();
    } catch (const AppError &error) {
        return QStringLiteral("Bu süzgeç anlaşılamadı, listeye uygulanmadı: %1").arg(error.message());
    }
    return QString();
}

void makroSartAta(Query &query, const QString &macroName, const QString &conditions)
{
    QStringList items;
    for (const QString &item : conditionItems(conditions)) {
        // A blank item would leave "AND  AND" in the statement.
        if (!item.trimmed().isEmpty())
            items << item;
    }
    if (items.isEmpty())
        return;
    query.setMacro(macroName, items.join(QStringLiteral(" AND ")));
}

void filtreDegisti(Query &query, const Tmyfieldset &fieldset, const QList<FilterColumn> &columns)
{
    QString whereText;
    QString havingText;
    // The query's dialect is passed only when its database exists and is open; otherwise a null
    // dialect gives the embedded engine's text.
    gridFiltreSartiVer(fieldset, columns, whereText, havingText,
                       query.database() && query.database()->isOpen() ? &query.database()->dialect() : nullptr);
    // Closing before the macros change and opening afterwards makes the reopened query run with
    // both new macros.
    query.close();
    setFilterMacro(query, QStringLiteral("filter"), whereText);
    setFilterMacro(query, QStringLiteral("having"), havingText);
    query.open();
}

SortMark nextSortMark(SortMark mark)
{
    // Descending falls through to None, as does any value outside the enum.
    switch (mark) {
    case SortMark::None:
        return SortMark::Ascending;
    case SortMark::Ascending:
        return SortMark::Descending;
    case SortMark::Descending:
        break;
    }
    return SortMark::None;
}

QString siralamaMetni(const QList<QPair<QString, SortMark>> &marks)
{
    QStringList entries;
    // Unmarked columns add nothing: [(AD, Ascending), (NO, None), (TUTAR, Descending)] gives
    // "AD:A,TUTAR:D".
    for (const auto &[fieldName, mark] : marks) {
        if (mark == SortMark::Ascending)
            entries << fieldName + QStringLiteral(":A");
        else if (mark == SortMark::Descending)
            entries << fieldName + QStringLiteral(":D");
    }
    return entries.join(QLatin1Char(','));
}
