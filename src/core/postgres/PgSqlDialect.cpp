#include "postgres/PgSqlDialect.h"

#include "db/SqlName.h"

QString PgSqlDialect::engineName() const
{
    return QStringLiteral("PostgreSQL");
}

QString PgSqlDialect::dayShifted(const QString &dateExpression, int days) const
{
    return QStringLiteral("to_char(SELVANE_MOMENT(%1) + (%2) * interval '1 day', 'YYYY-MM-DD')").arg(dateExpression).arg(days);
}

// The statement's moment, as the embedded engine's 'now' is one moment for a whole statement.
QString PgSqlDialect::localToday() const
{
    return QStringLiteral("to_char(statement_timestamp(), 'YYYY-MM-DD')");
}

QString PgSqlDialect::localNow() const
{
    return QStringLiteral("to_char(statement_timestamp(), 'YYYY-MM-DD HH24:MI:SS.MS')");
}

QString PgSqlDialect::minutesBetween(const QString &fromMoment, const QString &toMoment) const
{
    return QStringLiteral("(extract(epoch FROM SELVANE_MOMENT(%2) - SELVANE_MOMENT(%1))::float8 / 60.0)")
        .arg(fromMoment, toMoment);
}

QString PgSqlDialect::startsWithDigit(const QString &textExpression) const
{
    return QStringLiteral("(substr(%1, 1, 1) BETWEEN '0' AND '9')").arg(textExpression);
}

QString PgSqlDialect::insertUnlessPresent(const QString &table, const QString &columns, const QString &values) const
{
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT DO NOTHING").arg(table, columns, values);
}

QString PgSqlDialect::newKeyClause(const QString &keyColumn) const
{
    return QStringLiteral("RETURNING ") + keyColumn;
}

// TURKCE is the server's ICU collation for Turkish at the strength that ignores case, the same
// rules and strength as the embedded register's collation of that name.
QString PgSqlDialect::turkishCollation() const
{
    return QStringLiteral("COLLATE TURKCE");
}

// Matches by Turkish case rules (I/ı, İ/i) or by the general ones (I/i), as the embedded register's
// LIKE does; both sides fold with the same rules, the wildcards and ESCAPE stay the server's own.
QString PgSqlDialect::turkishLike(const QString &textExpression, const QString &patternExpression,
                                  const QString &escapeExpression) const
{
    const QString escape = escapeExpression.isEmpty() ? QString() : QStringLiteral(" ESCAPE %1").arg(escapeExpression);
    return QStringLiteral("(SELVANE_FOLD_TR(%1) LIKE SELVANE_FOLD_TR(%2)%3 OR SELVANE_FOLD_GENERAL(%1) LIKE "
                          "SELVANE_FOLD_GENERAL(%2)%3)")
        .arg(textExpression, patternExpression, escape);
}

QString PgSqlDialect::tableThroughIndex(const QString &table, const QString &) const
{
    return table;
}

QString PgSqlDialect::tablePresenceQuery() const
{
    return QStringLiteral("SELECT count(*) FROM pg_class WHERE relkind IN ('r','p') "
                          "AND relnamespace = current_schema()::regnamespace AND relname = lower(:name)");
}

bool PgSqlDialect::runsServerTexts() const
{
    return true;
}

// The server sorts NULL as the largest value unless told otherwise.
QString PgSqlDialect::nullsAsSmallest(bool descending) const
{
    return descending ? QStringLiteral(" NULLS LAST") : QStringLiteral(" NULLS FIRST");
}

// The server's tables and columns, and the columns of its results, are named in small letters
// (it folds every unquoted name of the creation script and of a statement).
QString PgSqlDialect::quotedName(const QString &name) const
{
    return SqlName::quoted(name.toLower());
}

QString PgSqlDialect::derivedTableName() const
{
    return QStringLiteral(" AS SELVANE_ROWS");
}

QString PgSqlDialect::nullSafeEquals(const QString &left, const QString &right) const
{
    return QStringLiteral("%1 IS NOT DISTINCT FROM %2").arg(left, right);
}

QString PgSqlDialect::rowLockForUpdate() const
{
    return QStringLiteral(" FOR UPDATE");
}
