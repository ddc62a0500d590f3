/*
 * Turns each row's name and context into one comparable form, then answers typed text in two
 * passes. The first pass keeps only the rows whose whole name equals the typed form. The second
 * pass runs only when the first finds none, and keeps the rows where every typed word begins the
 * name or a context word. Both passes read the same two lists, which hold one entry per row in the
 * order the rows were given.
 */
#include "controls/TypedRowSearch.h"

#include <QLocale>

TypedRowSearch::TypedRowSearch(const QList<Row> &rows)
{
    m_names.reserve(rows.size());
    m_contextWords.reserve(rows.size());
    for (const Row &row : rows) {
        m_names << searchForm(row.name);
        // Splitting drops empty parts, so a double space in a context adds no empty word; an empty
        // word would begin every typed word.
        m_contextWords << searchForm(row.context).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
}

QString TypedRowSearch::searchForm(const QString &text)
{
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    QString form = turkish.toUpper(text);
    form.replace(QChar(0x0130), QLatin1Char('I'));
    return form;
}

TypedRowSearch::Result TypedRowSearch::find(const QString &typed) const
{
    Result result;
    const QString wanted = searchForm(typed.trimmed());
    // Text that is empty or only spaces finds no rows rather than every row.
    if (wanted.isEmpty())
        return result;
    for (int row = 0; row < m_names.size(); ++row) {
        if (m_names.at(row) == wanted)
            result.rows << row;
    }
    // An exact name wins outright: typing "11" against the names "11" and "110" returns only the
    // row named "11".
    if (!result.rows.isEmpty())
        return result;
    // For "105 gün" the words are "105" and "GÜN"; a row named "105" in "Otel Güneş" matches,
    // because "105" begins the name and "GÜN" begins "GÜNEŞ".
    const QStringList words = wanted.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int row = 0; row < m_names.size(); ++row) {
        if (matchesWords(row, words))
            result.rows << row;
    }
    return result;
}

// Every typed word begins the name or a word of the context.
bool TypedRowSearch::matchesWords(int row, const QStringList &words) const
{
    for (const QString &word : words) {
        // Each typed word is checked on its own, so one context word may satisfy two typed words.
        if (m_names.at(row).startsWith(word))
            continue;
        bool inContext = false;
        for (const QString &contextWord : m_contextWords.at(row)) {
            if (contextWord.startsWith(word)) {
                inContext = true;
                break;
            }
        }
        // The first word that begins neither the name nor any context word rejects the row.
        if (!inContext)
            return false;
    }
    return true;
}
