#pragma once
#include "occupancy/MonthFigures.h"

#include <QStringList>
#include <QVariantMap>

class CountryNames;
class Database;

// Works out a month's figures from the register. Arrivals are the stays whose arrival day falls
// in the month; nights are counted day by day (see StayDays); a stay without departure counts
// up to the month's last day or today, whichever is earlier. Stays of inactive facilities are
// left out; erased stays count, since their nationality and days are kept. Several guests in one
// room make one occupied room-night.
class MonthStatistics {
public:
    MonthStatistics(Database &db, const CountryNames &countries);

    // facilityId 0: every active facility. Throws AppError with the engine's text.
    MonthFigures compute(int year, int month, qint64 facilityId, const QDate &today) const;

    // The statements compute runs, with the values they are given, for a comparison with the
    // engine's shell: the stays touching the month, the rooms, the arrivals per month of the year.
    struct Step {
        QString sql;
        QVariantMap params;
    };
    static QList<Step> steps(int year, int month, qint64 facilityId);
    // The definitions printed under the table.
    static QStringList definitions(const MonthFigures &figures);

private:
    void countStays(MonthFigures &figures, const Step &step) const;
    void countRooms(MonthFigures &figures, const Step &step) const;
    void countYearArrivals(MonthFigures &figures, const Step &step) const;
    QString nationalityName(const QString &code) const;

    Database &m_db;
    const CountryNames &m_countries;
};
