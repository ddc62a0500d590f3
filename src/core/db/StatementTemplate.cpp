/*
 * Keeps macros under upper-cased names and expands "&NAME" in the statement text by plain
 * substitution, so names match whatever their case. Anything inside single or double quotes is
 * left untouched.
 */
#include "db/StatementTemplate.h"

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The length of the name that follows an "&" at position at.
int macroNameLength(const QString &sql, int at)
{
    int end = at + 1;
    while (end < sql.size() && isNameChar(sql.at(end)))
        ++end;
    // For "&ab+1" at 0 the name "ab" ends at 3, giving 2; a bare "&" gives 0.
    return end - at - 1;
}

} // namespace

void StatementTemplate::setMacro(const QString &name, const QString &value)
{
    m_macros.insert(name.toUpper(), value);
}

QString StatementTemplate::macro(const QString &name) const
{
    return m_macros.value(name.toUpper());
}

QString StatementTemplate::expandedSql() const
{
    QString out;
    out.reserve(m_sql.size());
    QChar quote;
    for (int i = 0; i < m_sql.size(); ++i) {
        const QChar c = m_sql.at(i);
        if (!quote.isNull()) {
            out += c;
            // A quote closes at the next same character. A doubled quote closes and reopens, so
            // its text is still copied unchanged.
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            out += c;
            continue;
        }
        if (c == QLatin1Char('&')) {
            const int length = macroNameLength(m_sql, i);
            const auto macro = m_macros.constFind(m_sql.mid(i + 1, length).toUpper());
            // An unknown or empty name leaves the "&" as it is, and the substituted value is not
            // itself scanned for macros.
            if (length > 0 && macro != m_macros.constEnd()) {
                out += macro.value();
                i += length;
                continue;
            }
        }
        out += c;
    }
    return out;
}
