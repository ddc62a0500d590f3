/*
 * Finds missed days in three steps. facilitiesWithFiles reads each active facility's last written
 * day before today. settledDays reads the days in a range that are already written or were tried
 * late today. find walks each facility's unwritten days, skips the settled ones and groups the
 * rest by day.
 */
#include "delivery/MissedDays.h"

#include "db/Database.h"
#include "db/Statement.h"

#include <map>

namespace {

// Per active facility, the last day before today it has a written file for (NULL: none ever).
const char *const kLastWrittenSql =
    "SELECT T.IDTESISLER, (SELECT MAX(B.GUN) FROM BILDIRIMLER B WHERE B._IDTESISLER=T.IDTESISLER AND B.SONUC=1 "
    "AND B.GUN<:bugun) FROM TESISLER T WHERE T.TESISAKTIF=1";

// A day is settled by a late try made today, written or not (or by a file written meanwhile).
const char *const kSettledSql =
    "SELECT DISTINCT GUN FROM BILDIRIMLER WHERE _IDTESISLER=:tesis AND GUN BETWEEN :ilk AND :son "
    "AND (SONUC=1 OR (GEC=1 AND substr(TARIH,1,10)=:bugun))";

} // namespace

QList<MissedDays::Facility> MissedDays::facilitiesWithFiles(Database &db, const QDate &today)
{
    Statement statement(db, QString::fromLatin1(kLastWrittenSql));
    statement.bind(QStringLiteral("bugun"), today);
    QList<Facility> facilities;
    while (statement.step()) {
        // A facility with no written file yields NULL, which becomes an empty string and an
        // invalid date, so the facility is left out; left(10) keeps only the date part of stored
        // text.
        const QDate last = QDate::fromString(statement.columnValue(1).toString().left(10), Qt::ISODate);
        if (last.isValid())
            facilities << Facility{statement.columnValue(0).toLongLong(), last};
    }
    return facilities;
}

QSet<QDate> MissedDays::settledDays(Database &db, qint64 facilityId, const QDate &from, const QDate &today)
{
    Statement statement(db, QString::fromLatin1(kSettledSql));
    statement.bind(QStringLiteral("tesis"), facilityId);
    statement.bind(QStringLiteral("ilk"), from);
    statement.bind(QStringLiteral("son"), today.addDays(-1));
    statement.bind(QStringLiteral("bugun"), today);
    QSet<QDate> days;
    while (statement.step())
        days << QDate::fromString(statement.columnValue(0).toString().left(10), Qt::ISODate);
    return days;
}

QList<MissedDays::Day> MissedDays::find(Database &db, const QDate &today)
{
    const QDate earliest = today.addDays(-kDaysBack);
    std::map<QDate, QSet<qint64>> missing;
    for (const Facility &facility : facilitiesWithFiles(db, today)) {
        // With the last file written on day D-10 and kDaysBack 7, from is max(D-9, D-7) = D-7, so
        // days D-7 to D-1 are checked.
        const QDate from = std::max(facility.lastWritten.addDays(1), earliest);
        // A facility last written yesterday gives from == today, so nothing is missing for it.
        if (from >= today)
            continue;
        const QSet<QDate> settled = settledDays(db, facility.id, from, today);
        for (QDate day = from; day < today; day = day.addDays(1)) {
            if (!settled.contains(day))
                missing[day].insert(facility.id);
        }
    }
    QList<Day> days;
    // std::map keeps its keys in ascending date order, which makes the list oldest first.
    for (const auto &[day, facilities] : missing)
        days << Day{day, facilities};
    return days;
}
