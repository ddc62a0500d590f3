#pragma once
#include "db/SqlDialect.h"

// The server register's statement pieces. Stored dates and moments are texts on the server as in
// the embedded register; the server functions SELVANE_DATE and SELVANE_MOMENT
// (ServerFunctions) read them as the embedded engine's date() and julianday() do, NULL for a
// text that is no date.
class PgSqlDialect : public SqlDialect {
public:
    QString engineName() const override;
    QString dayShifted(const QString &dateExpression, int days) const override;
    QString localToday() const override;
    QString localNow() const override;
    QString minutesBetween(const QString &fromMoment, const QString &toMoment) const override;
    QString startsWithDigit(const QString &textExpression) const override;
    QString insertUnlessPresent(const QString &table, const QString &columns, const QString &values) const override;
    QString newKeyClause(const QString &keyColumn) const override;
    QString turkishCollation() const override;
    QString turkishLike(const QString &textExpression, const QString &patternExpression,
                        const QString &escapeExpression = QString()) const override;
    QString tableThroughIndex(const QString &table, const QString &index) const override;
    QString tablePresenceQuery() const override;
    bool runsServerTexts() const override;
    QString nullsAsSmallest(bool descending) const override;
    QString derivedTableName() const override;
    QString quotedName(const QString &name) const override;
    QString nullSafeEquals(const QString &left, const QString &right) const override;
    QString rowLockForUpdate() const override;
};
