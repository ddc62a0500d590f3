#pragma once
#include <QDate>
#include <QList>
#include <QString>

class Database;

// The day at a glance, per active facility: who arrives, whose departure day it is, who is in
// the house and which rooms nobody sleeps in tonight; each figure with the stays behind it.
class TodayFigures {
public:
    struct StayLine {
        qint64 key = 0;
        qint64 room = 0;
        QString roomNumber;
        QString guestName;
        QDate arrival;
        QDate departure;
    };
    struct RoomLine {
        qint64 id = 0;
        QString number;
    };
    struct Facility {
        qint64 id = 0;
        QString name;
        int rooms = 0;
        QList<StayLine> arrivals;
        QList<StayLine> departures;
        QList<StayLine> inHouse;
        QList<RoomLine> freeTonight;
    };

    // Throws AppError with the engine's text.
    static QList<Facility> read(Database &db, const QDate &today);
};
