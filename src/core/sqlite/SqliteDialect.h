/*
 * Declares the SQLite dialect, whose overrides each return a fragment of SQL text.
 */
#pragma once
#include "db/SqlDialect.h"

// SQLite's words: date() with modifiers, GLOB, INSERT OR IGNORE, INDEXED BY, sqlite_master, and
// the collation and LIKE that SqliteConnection registers on every connection.
class SqliteDialect final : public SqlDialect {
public:
    QString engineName() const override;
    // days may be negative; zero only normalises the date.
    QString dayShifted(const QString &dateExpression, int days) const override;
    QString localToday() const override;
    QString localNow() const override;
    QString minutesBetween(const QString &fromMoment, const QString &toMoment) const override;
    QString startsWithDigit(const QString &textExpression) const override;
    QString insertUnlessPresent(const QString &table, const QString &columns, const QString &values) const override;
    // Returns no clause, because the new key is read afterwards from the connection.
    QString newKeyClause(const QString &keyColumn) const override;
    QString turkishCollation() const override;
    QString turkishLike(const QString &textExpression, const QString &patternExpression,
                        const QString &escapeExpression) const override;
    QString tableThroughIndex(const QString &table, const QString &index) const override;
    // The query takes one bound name and returns a single count.
    QString tablePresenceQuery() const override;
    QString quotedName(const QString &name) const override;
    QString nullSafeEquals(const QString &left, const QString &right) const override;
    // Returns no clause, as SQLite has no row locking clause; the statement stays valid without
    // one.
    QString rowLockForUpdate() const override;
};
