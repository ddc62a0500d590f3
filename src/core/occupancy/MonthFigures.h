#pragma once
#include <QDate>
#include <QList>
#include <QString>

// One month's accommodation figures for one facility or all active ones, as the statistics
// office asks for them: arrivals and nights per nationality, split into Turkish citizens and
// foreign guests, with the room occupancy.
struct MonthFigures {
    struct Nationality {
        QString code;
        QString name; // in Turkish
        bool citizen = false;
        qint64 arrivals = 0;
        qint64 nights = 0;
    };

    int year = 0;
    int month = 0;
    qint64 facilityId = 0; // 0: every active facility
    QString facilityName;
    QDate firstDay;
    QDate lastDay;
    // Stays without departure are counted up to this day (the month's last day or today).
    QDate countedUntil;

    // Turkish citizens first, then foreign guests by nights, most first.
    QList<Nationality> nationalities;
    qint64 citizenArrivals = 0;
    qint64 citizenNights = 0;
    qint64 foreignArrivals = 0;
    qint64 foreignNights = 0;

    int rooms = 0;
    qint64 occupiedRoomNights = 0;
    QList<int> occupiedRoomsPerDay; // one entry per day of the month
    QList<qint64> arrivalsPerMonth;  // January to December of the report's year

    qint64 arrivals() const { return citizenArrivals + foreignArrivals; }
    qint64 nights() const { return citizenNights + foreignNights; }
    int daysInMonth() const { return firstDay.isValid() ? firstDay.daysInMonth() : 0; }
    // Nights per arrival; 0 without arrivals.
    double averageStay() const { return arrivals() ? double(nights()) / double(arrivals()) : 0.0; }
    static double averageStay(qint64 arrivals, qint64 nights) { return arrivals ? double(nights) / double(arrivals) : 0.0; }
    // Occupied room-nights over the rooms' nights of the month, as a fraction; 0 without rooms.
    double occupancy() const
    {
        const qint64 available = qint64(rooms) * daysInMonth();
        return available ? double(occupiedRoomNights) / double(available) : 0.0;
    }
    double occupancyOn(int dayIndex) const
    {
        return rooms ? double(occupiedRoomsPerDay.value(dayIndex)) / double(rooms) : 0.0;
    }
};
