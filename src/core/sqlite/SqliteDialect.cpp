/*
 * Builds SQLite text for each phrase the program asks of its dialect; every method only formats
 * strings from the expressions it is given and runs nothing.
 */
#include "sqlite/SqliteDialect.h"

#include "db/LanguageCollation.h"
#include "db/SqlName.h"

QString SqliteDialect::engineName() const
{
    return QStringLiteral("SQLite");
}

QString SqliteDialect::dayShifted(const QString &dateExpression, int days) const
{
    // E.g. 0 gives DATE(d), 1 gives DATE(d,'+1 day') and -3 gives DATE(d,'-3 days'). The sign is
    // written out and the count taken as its absolute value.
    if (days == 0)
        return QStringLiteral("DATE(%1)").arg(dateExpression);
    const QString unit = (days == 1 || days == -1) ? QStringLiteral("day") : QStringLiteral("days");
    return QStringLiteral("DATE(%1,'%2%3 %4')")
        .arg(dateExpression, days < 0 ? QStringLiteral("-") : QStringLiteral("+"))
        .arg(qAbs(days))
        .arg(unit);
}

QString SqliteDialect::localToday() const
{
    return QStringLiteral("date('now','localtime')");
}

QString SqliteDialect::localNow() const
{
    // %f writes seconds with three decimals, such as 07.250, so two moments in the same second can
    // still differ.
    return QStringLiteral("strftime('%Y-%m-%d %H:%M:%f','now','localtime')");
}

QString SqliteDialect::minutesBetween(const QString &fromMoment, const QString &toMoment) const
{
    // julianday counts days and 1440 turns them into minutes: 90 minutes apart gives 0.0625 × 1440
    // = 90, positive when toMoment is later.
    return QStringLiteral("(julianday(%1)-julianday(%2))*1440").arg(toMoment, fromMoment);
}

QString SqliteDialect::startsWithDigit(const QString &textExpression) const
{
    // GLOB matches by case and with its own wildcards, so this is true only when the first
    // character is 0 to 9.
    return QStringLiteral("%1 GLOB '[0-9]*'").arg(textExpression);
}

QString SqliteDialect::insertUnlessPresent(const QString &table, const QString &columns, const QString &values) const
{
    // OR IGNORE skips a row that would break a uniqueness or other constraint instead of failing
    // the statement.
    return QStringLiteral("INSERT OR IGNORE INTO %1 (%2) VALUES (%3)").arg(table, columns, values);
}

QString SqliteDialect::newKeyClause(const QString &) const
{
    return QString(); // sqlite3_last_insert_rowid gives it
}

QString SqliteDialect::turkishCollation() const
{
    return QStringLiteral("COLLATE ") + QLatin1String(LanguageCollation::name);
}

// The connection's own LIKE is replaced by the Turkish one (SqliteTurkishLike), so the plain
// operator is the folding one.
QString SqliteDialect::turkishLike(const QString &textExpression, const QString &patternExpression,
                                   const QString &escapeExpression) const
{
    QString like = QStringLiteral("%1 LIKE %2").arg(textExpression, patternExpression);
    if (!escapeExpression.isEmpty())
        like += QStringLiteral(" ESCAPE ") + escapeExpression;
    return like;
}

QString SqliteDialect::tableThroughIndex(const QString &table, const QString &index) const
{
    return QStringLiteral("%1 INDEXED BY %2").arg(table, index);
}

QString SqliteDialect::tablePresenceQuery() const
{
    // Counts rows in main's catalogue, giving 1 when the table exists and 0 otherwise.
    return QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name=:name");
}

QString SqliteDialect::quotedName(const QString &name) const
{
    return SqlName::quoted(name);
}

QString SqliteDialect::nullSafeEquals(const QString &left, const QString &right) const
{
    return QStringLiteral("%1 IS %2").arg(left, right);
}

QString SqliteDialect::rowLockForUpdate() const
{
    return QString();
}
