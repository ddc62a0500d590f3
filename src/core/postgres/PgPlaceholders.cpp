/*
 * Rewrites a statement's ":name" parameters into the server's numbered "$n" form in one
 * left-to-right scan. Quoted texts, quoted names, "--" comments and "::" casts are copied through
 * unchanged, and each new name gets the next number in order of first appearance.
 */
#include "postgres/PgPlaceholders.h"

namespace {

bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// The index just past a quoted piece that starts at `at` with `quote` and ends with the same
// character (doubled inside it to stand for itself).
qsizetype pastQuoted(const QString &sql, qsizetype at, QChar quote)
{
    // An unterminated quote runs to the end of the text, so everything after it is copied as
    // quoted and never numbered.
    qsizetype i = at + 1;
    while (i < sql.size()) {
        if (sql.at(i) == quote) {
            // A doubled quote ('' or "") stands for the character itself, so both are skipped and
            // the piece goes on.
            if (i + 1 < sql.size() && sql.at(i + 1) == quote) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return i;
}

} // namespace

PgPlaceholders::Numbered PgPlaceholders::number(const QString &sql)
{
    Numbered result;
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql.at(i);
        if (c == u'\'' || c == u'"') {
            const qsizetype end = pastQuoted(sql, i, c);
            result.sql += QStringView(sql).mid(i, end - i);
            i = end;
        } else if (c == u'-' && i + 1 < sql.size() && sql.at(i + 1) == u'-') {
            // The comment runs up to the newline, and the newline is then copied by the last
            // branch; with no newline it runs to the end.
            const qsizetype end = sql.indexOf(u'\n', i);
            const qsizetype stop = end < 0 ? sql.size() : end;
            result.sql += QStringView(sql).mid(i, stop - i);
            i = stop;
        } else if (c == u':' && i + 1 < sql.size() && sql.at(i + 1) == u':') {
            result.sql += QStringLiteral("::");
            i += 2;
        } else if (c == u':' && i + 1 < sql.size() && isNameStart(sql.at(i + 1))) {
            qsizetype end = i + 1;
            while (end < sql.size() && isNamePart(sql.at(end)))
                ++end;
            const QString name = sql.mid(i + 1, end - i - 1);
            // For example ":a = :b OR :a" becomes "$1 = $2 OR $1" with names [a, b].
            qsizetype index = result.names.indexOf(name);
            if (index < 0) {
                result.names << name;
                index = result.names.size() - 1;
            }
            result.sql += u'$' + QString::number(index + 1);
            i = end;
        } else {
            result.sql += c;
            ++i;
        }
    }
    return result;
}
