/*
 * Rewrites the conditions (1) and (0) that follow a condition keyword into (TRUE) and (FALSE),
 * copying the text between matches unchanged.
 */
#include "postgres/PgConditionLiterals.h"

#include <QRegularExpression>

QString PgConditionLiterals::asBooleans(const QString &sql)
{
    static const QRegularExpression condition(QStringLiteral(R"(\b(WHERE|AND|OR|NOT|HAVING|ON|WHEN)(\s*)\(\s*([01])\s*\))"),
                                              QRegularExpression::CaseInsensitiveOption);
    QString result;
    qsizetype done = 0;
    QRegularExpressionMatchIterator it = condition.globalMatch(sql);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        result += QStringView(sql).mid(done, match.capturedStart() - done);
        // The keyword keeps its case and the spacing before the bracket, while the bracket itself
        // is rewritten, so "where ( 0 )" becomes "where (FALSE)".
        result += match.captured(1) + match.captured(2)
            + (match.captured(3) == QLatin1String("1") ? QStringLiteral("(TRUE)") : QStringLiteral("(FALSE)"));
        done = match.capturedEnd();
    }
    result += QStringView(sql).mid(done);
    return result;
}
