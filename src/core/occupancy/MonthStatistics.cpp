/*
 * Builds a month's figures from the register. compute takes the three statements from steps and
 * runs the room count, then the stays, then the year's arrivals, each filling its part of one
 * MonthFigures. countStays totals arrivals and nights per nationality code and marks each room's
 * occupied nights in a bit array, which then gives the daily and monthly room occupancy.
 * Nationality names come from UYRUK through CountryNames, and definitions turns the figures' days
 * into the Turkish notes printed under the table.
 */
#include "occupancy/MonthStatistics.h"

#include "db/Database.h"
#include "db/Statement.h"
#include "occupancy/ActiveFacilities.h"
#include "occupancy/CountryNames.h"
#include "occupancy/StayDays.h"

#include <QBitArray>
#include <QHash>
#include <QLocale>

#include <algorithm>

namespace {

// MISAFIR as M in a room (ODAEV as O) of an active facility (TESISLER as T), the chosen one alone
// when :tesis is bound.
QString facilityJoin(qint64 facilityId)
{
    // The text begins with the joins and ends with the WHERE condition, so callers append their
    // own " AND ..." clauses. :tesis appears only when facilityId > 0, and the caller must then
    // bind it.
    QString text = QStringLiteral(" INNER JOIN ODAEV O ON O.IDODAEV=M._IDODAEV"
                                  " INNER JOIN TESISLER T ON T.IDTESISLER=O._IDTESISLER WHERE %1")
                       .arg(QLatin1String(ActiveFacilities::kActiveCondition));
    if (facilityId > 0)
        text += QStringLiteral(" AND T.IDTESISLER=:tesis");
    return text;
}

QString isoDay(const QDate &day)
{
    return day.toString(Qt::ISODate);
}

// Only the first ten characters are read, so a stored "2024-03-05 14:30" becomes 2024-03-05. A
// null gives an invalid date, which StayDays receives as a missing departure.
QDate storedDay(const QVariant &value)
{
    return value.isNull() ? QDate() : QDate::fromString(value.toString().left(10), Qt::ISODate);
}

} // namespace

MonthStatistics::MonthStatistics(Database &db, const CountryNames &countries) : m_db(db), m_countries(countries) {}

QList<MonthStatistics::Step> MonthStatistics::steps(int year, int month, qint64 facilityId)
{
    const QDate first(year, month, 1);
    // The month's last day is the next month's first day minus one; for February 2024 that is
    // 2024-03-01 − 1 = 2024-02-29. ISO text dates compare in date order in SQL.
    QVariantMap params{{QStringLiteral("ay_bas"), isoDay(first)}, {QStringLiteral("ay_son"), isoDay(first.addMonths(1).addDays(-1))}};
    QVariantMap yearParams{{QStringLiteral("yil_bas"), isoDay(QDate(year, 1, 1))},
                           {QStringLiteral("yil_son"), isoDay(QDate(year, 12, 31))}};
    // tesis is bound only for a single facility, matching facilityJoin, which names :tesis only in
    // that case.
    if (facilityId > 0) {
        params.insert(QStringLiteral("tesis"), facilityId);
        yearParams.insert(QStringLiteral("tesis"), facilityId);
    }
    // The room count depends on no dates, so only tesis is bound.
    QVariantMap roomParams;
    if (facilityId > 0)
        roomParams.insert(QStringLiteral("tesis"), facilityId);
    // The stays touching the month, found through the day indexes in three parts that do not
    // overlap: leaving in or after the month, not left yet, and a departure entered before an
    // arrival in the month (present on the arrival day all the same).
    const QString stays =
        QStringLiteral("SELECT M.UYRUGU,M._IDODAEV,M.GELISTARIH,M.AYRILISTARIH FROM MISAFIR M") + facilityJoin(facilityId) +
        QStringLiteral(" AND M.IDMISAFIR IN ("
                       "SELECT IDMISAFIR FROM MISAFIR WHERE AYRILISTARIH>=:ay_bas AND GELISTARIH<=:ay_son"
                       " UNION ALL SELECT IDMISAFIR FROM MISAFIR WHERE AYRILISTARIH IS NULL AND GELISTARIH<=:ay_son"
                       " UNION ALL SELECT IDMISAFIR FROM MISAFIR WHERE AYRILISTARIH<:ay_bas"
                       " AND GELISTARIH BETWEEN :ay_bas AND :ay_son)");
    const QString rooms = QStringLiteral("SELECT COUNT(*) FROM ODAEV O INNER JOIN TESISLER T ON T.IDTESISLER=O._IDTESISLER"
                                         " WHERE %1%2")
                              .arg(QLatin1String(ActiveFacilities::kActiveCondition),
                                   facilityId > 0 ? QStringLiteral(" AND T.IDTESISLER=:tesis") : QString());
    // Characters 6–7 of an ISO date are the month, so "2024-03-15" gives 3.
    const QString yearArrivals = QStringLiteral("SELECT CAST(SUBSTR(M.GELISTARIH,6,2) AS INTEGER),COUNT(*) FROM MISAFIR M") +
                                 facilityJoin(facilityId) +
                                 QStringLiteral(" AND M.GELISTARIH BETWEEN :yil_bas AND :yil_son GROUP BY 1");
    // The order is stays, rooms, year arrivals. compute reads the steps by index 0, 1 and 2, so a
    // change of order here must be matched there.
    return {{stays, params}, {rooms, roomParams}, {yearArrivals, yearParams}};
}

MonthFigures MonthStatistics::compute(int year, int month, qint64 facilityId, const QDate &today) const
{
    MonthFigures figures;
    figures.year = year;
    figures.month = month;
    figures.facilityId = facilityId;
    figures.firstDay = QDate(year, month, 1);
    figures.lastDay = figures.firstDay.addMonths(1).addDays(-1);
    // For March 2024 with today 2024-03-10, open stays count up to 2024-03-10. For a past month,
    // or without a valid today, they count up to the month's last day.
    figures.countedUntil = today.isValid() ? std::min(figures.lastDay, today) : figures.lastDay;
    // The name is looked up only for a single facility; with facilityId 0 it stays empty.
    if (facilityId > 0)
        figures.facilityName = m_db.scalar(QStringLiteral("SELECT TESISADI FROM TESISLER WHERE IDTESISLER=:tesis"),
                                           {{QStringLiteral("tesis"), facilityId}})
                                   .toString();
    const QList<Step> work = steps(year, month, facilityId);
    countRooms(figures, work.at(1));
    countStays(figures, work.at(0));
    countYearArrivals(figures, work.at(2));
    return figures;
}

void MonthStatistics::countStays(MonthFigures &figures, const Step &step) const
{
    // Each room's bit array and the per-day list have one slot per day, for example 31 for March.
    const int days = figures.daysInMonth();
    QHash<QString, MonthFigures::Nationality> byCode;
    // A bit per room and day means two guests in one room on the same night set the same bit,
    // which counts as one occupied room-night.
    QHash<qint64, QBitArray> nightsByRoom;
    Statement statement(m_db, step.sql);
    statement.bindAll(step.params);
    while (statement.step()) {
        const QString code = statement.columnValue(0).toString().trimmed().toUpper();
        const qint64 room = statement.columnValue(1).toLongLong();
        const StayDays stay(storedDay(statement.columnValue(2)), storedDay(statement.columnValue(3)));
        // A stay without a readable arrival cannot be placed in the month and adds nothing.
        if (!stay.arrival().isValid())
            continue;
        // Only a stay arriving inside the month counts as an arrival; one that arrived earlier
        // adds only its nights.
        const bool arrived = stay.arrival() >= figures.firstDay && stay.arrival() <= figures.lastDay;
        // An open stay's nights end today; one with a departure ends on it, even a planned one.
        const QDate lastCounted = stay.hasDeparture() ? figures.lastDay : figures.countedUntil;
        const QDate first = stay.firstNightIn(figures.firstDay, lastCounted);
        // When firstNightIn finds no night in the range, the stay adds no nights, and no bits are
        // set for it.
        const int nights = first.isValid() ? stay.nightsIn(figures.firstDay, lastCounted) : 0;
        // Stays with neither an arrival nor a night in the month are skipped, so they create no
        // empty nationality entry.
        if (!arrived && nights == 0)
            continue;
        // Codes are trimmed and upper-cased, so " tc" and "TC" add to the same entry.
        MonthFigures::Nationality &entry = byCode[code];
        entry.code = code;
        entry.arrivals += arrived ? 1 : 0;
        entry.nights += nights;
        if (nights > 0) {
            QBitArray &occupied = nightsByRoom[room];
            if (occupied.isEmpty())
                occupied.resize(days);
            // A first night on 2024-03-05 gives from = 4, and with 3 nights bits 4, 5 and 6 are
            // set, since fill's end is exclusive.
            const int from = int(figures.firstDay.daysTo(first));
            occupied.fill(true, from, from + nights);
        }
    }

    // Each entry is copied, completed with its citizen flag and name, and appended. Names cost one
    // UYRUK query per nationality, not one per stay.
    for (MonthFigures::Nationality entry : std::as_const(byCode)) {
        entry.citizen = entry.code == QLatin1String(CountryNames::kTurkishCitizen);
        entry.name = nationalityName(entry.code);
        (entry.citizen ? figures.citizenArrivals : figures.foreignArrivals) += entry.arrivals;
        (entry.citizen ? figures.citizenNights : figures.foreignNights) += entry.nights;
        figures.nationalities.append(entry);
    }
    // Citizens come first, then by nights and arrivals, most first, and by code last, so equal
    // figures still keep a fixed order.
    std::sort(figures.nationalities.begin(), figures.nationalities.end(),
              [](const MonthFigures::Nationality &a, const MonthFigures::Nationality &b) {
                  if (a.citizen != b.citizen)
                      return a.citizen;
                  if (a.nights != b.nights)
                      return a.nights > b.nights;
                  if (a.arrivals != b.arrivals)
                      return a.arrivals > b.arrivals;
                  return a.code < b.code;
              });

    figures.occupiedRoomsPerDay = QList<int>(days, 0);
    for (const QBitArray &occupied : std::as_const(nightsByRoom)) {
        for (int day = 0; day < days; ++day)
            figures.occupiedRoomsPerDay[day] += occupied.testBit(day) ? 1 : 0;
        // The set bits of all rooms give the month's occupied room-nights, the same total as the
        // sum of occupiedRoomsPerDay.
        figures.occupiedRoomNights += occupied.count(true);
    }
}

void MonthStatistics::countRooms(MonthFigures &figures, const Step &step) const
{
    figures.rooms = m_db.scalar(step.sql, step.params).toInt();
}

void MonthStatistics::countYearArrivals(MonthFigures &figures, const Step &step) const
{
    // The list starts with twelve zeros, so a month without arrivals reads 0. A month number
    // outside 1–12, as the cast of an unreadable date may give, is ignored.
    figures.arrivalsPerMonth = QList<qint64>(12, 0);
    Statement statement(m_db, step.sql);
    statement.bindAll(step.params);
    while (statement.step()) {
        const int month = statement.columnValue(0).toInt();
        if (month >= 1 && month <= 12)
            figures.arrivalsPerMonth[month - 1] = statement.columnValue(1).toLongLong();
    }
}

QString MonthStatistics::nationalityName(const QString &code) const
{
    // The register's name is empty when UYRUK has no row for the code; turkishName then falls back
    // to the code itself.
    const QString registerName =
        m_db.scalar(QStringLiteral("SELECT UYRUKADI FROM UYRUK WHERE UYRUKKODU=:kod"), {{QStringLiteral("kod"), code}})
            .toString();
    return m_countries.turkishName(code, registerName);
}

QStringList MonthStatistics::definitions(const MonthFigures &figures)
{
    // The dates in the notes are written as dd.MM.yyyy; countedUntil tells the reader up to which
    // day open stays were counted.
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    return {
        QStringLiteral("Geliş: geliş günü %1 – %2 arasında olan konaklamalar. Aynı gün gelip ayrılan misafir bir geliş "
                       "sayılır, gecelemesi yoktur.")
            .arg(turkish.toString(figures.firstDay, QStringLiteral("dd.MM.yyyy")),
                 turkish.toString(figures.lastDay, QStringLiteral("dd.MM.yyyy"))),
        QStringLiteral("Geceleme: ay içindeki bir D gününden ertesi güne geçen, misafirin D günü tesiste bulunduğu ve o gün "
                       "ayrılmadığı her gece. Ayrılış tarihi girilmemiş konaklamalar %1 gününe kadar sayılır.")
            .arg(turkish.toString(figures.countedUntil, QStringLiteral("dd.MM.yyyy"))),
        QStringLiteral("Türk vatandaşı: uyruğu TC olan misafir; diğer bütün uyruklar yabancıdır."),
        QStringLiteral("Ortalama kalış süresi: geceleme ÷ geliş."),
        QStringLiteral("Oda doluluğu: dolu oda-gece ÷ (oda sayısı × ayın gece sayısı); bir odada birden çok misafir "
                       "bir dolu oda-gece sayılır."),
        QStringLiteral("Yalnız etkin tesisler sayılır; kişisel verileri silinmiş konaklamalar uyruk ve tarihleri "
                       "korunduğu için sayılır."),
    };
}
