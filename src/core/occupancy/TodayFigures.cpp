/*
 * Reads the day's overview for each active facility with two queries. The first takes the stays
 * touching today and sorts them into arrivals, departures and guests in the house. The second
 * reads the rooms and keeps as free those that nobody spends tonight in. The stays must be read
 * first, because the free rooms are the ones missing from the set of rooms occupied tonight.
 */
#include "occupancy/TodayFigures.h"

#include "db/Database.h"
#include "db/Statement.h"
#include "occupancy/ActiveFacilities.h"
#include "occupancy/StayDays.h"

#include <QHash>
#include <QSet>

namespace {

// A stored value is cut to its first ten characters, the ISO day, so any time after it is ignored.
// A null gives an invalid date.
QDate storedDay(const QVariant &value)
{
    return value.isNull() ? QDate() : QDate::fromString(value.toString().left(10), Qt::ISODate);
}

// Ordering by length first puts room "9" before "10", which plain text order would not.
const QString kRooms = QStringLiteral(
    "SELECT O.IDODAEV,O.ODAEVNO,O._IDTESISLER FROM ODAEV O INNER JOIN TESISLER T ON T.IDTESISLER=O._IDTESISLER"
    " WHERE %1 ORDER BY LENGTH(O.ODAEVNO),O.ODAEVNO,O.IDODAEV");

// Stays arriving or leaving today, or there since an earlier day and not gone yet.
const QString kStays = QStringLiteral(
    "SELECT M.IDMISAFIR,M._IDODAEV,O.ODAEVNO,O._IDTESISLER,M.ADI,M.SOYADI,M.GELISTARIH,M.AYRILISTARIH"
    " FROM MISAFIR M INNER JOIN ODAEV O ON O.IDODAEV=M._IDODAEV INNER JOIN TESISLER T ON T.IDTESISLER=O._IDTESISLER"
    " WHERE %1 AND M.IDMISAFIR IN (SELECT IDMISAFIR FROM MISAFIR WHERE GELISTARIH=:bugun"
    " UNION SELECT IDMISAFIR FROM MISAFIR WHERE AYRILISTARIH=:bugun"
    " UNION SELECT IDMISAFIR FROM MISAFIR WHERE AYRILISTARIH>:bugun AND GELISTARIH<:bugun"
    " UNION SELECT IDMISAFIR FROM MISAFIR WHERE AYRILISTARIH IS NULL AND GELISTARIH<:bugun)"
    " ORDER BY LENGTH(O.ODAEVNO),O.ODAEVNO,M.GELISTARIH,M.IDMISAFIR");

} // namespace

QList<TodayFigures::Facility> TodayFigures::read(Database &db, const QDate &today)
{
    QList<Facility> facilities;
    QHash<qint64, int> facilityIndex;
    for (const ActiveFacilities::Entry &entry : ActiveFacilities::read(db)) {
        // Maps each facility id to its position in the list, so stay and room rows can find their
        // entry.
        facilityIndex.insert(entry.id, int(facilities.size()));
        facilities.append({entry.id, entry.name, entry.rooms, {}, {}, {}, {}});
    }

    QSet<qint64> occupiedTonight;
    Statement stays(db, kStays.arg(QLatin1String(ActiveFacilities::kActiveCondition)));
    stays.bind(QStringLiteral("bugun"), today.toString(Qt::ISODate));
    while (stays.step()) {
        const auto facility = facilityIndex.constFind(stays.columnValue(3).toLongLong());
        // Rows of a facility that was not read as active are skipped.
        if (facility == facilityIndex.constEnd())
            continue;
        StayLine line{stays.columnValue(0).toLongLong(), stays.columnValue(1).toLongLong(), stays.columnValue(2).toString(),
                      (stays.columnValue(4).toString().trimmed() + u' ' + stays.columnValue(5).toString().trimmed()).trimmed(),
                      storedDay(stays.columnValue(6)), storedDay(stays.columnValue(7))};
        const StayDays days(line.arrival, line.departure);
        Facility &into = facilities[facility.value()];
        // One stay can land in several lists. Arriving and leaving today puts it in arrivals,
        // departures and in the house, but not in tonight's rooms, since it spends no night.
        if (line.arrival == today)
            into.arrivals.append(line);
        if (line.departure == today)
            into.departures.append(line);
        if (days.presentOn(today))
            into.inHouse.append(line);
        if (days.spendsNightOf(today))
            occupiedTonight.insert(line.room);
    }

    Statement rooms(db, kRooms.arg(QLatin1String(ActiveFacilities::kActiveCondition)));
    while (rooms.step()) {
        const qint64 room = rooms.columnValue(0).toLongLong();
        const auto facility = facilityIndex.constFind(rooms.columnValue(2).toLongLong());
        if (facility != facilityIndex.constEnd() && !occupiedTonight.contains(room))
            facilities[facility.value()].freeTonight.append({room, rooms.columnValue(1).toString()});
    }
    return facilities;
}
