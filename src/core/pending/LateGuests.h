#pragma once
#include <QDateTime>
#include <QList>
#include <QString>

class Database;

// Guests present today in an active facility who are in no written file although they have been
// owed one for longer than the alarm threshold. A guest is owed a file from the later of the
// moment her stay was first saved (her arrival as typed when the register does not know it) and
// the start of her arrival day.
class LateGuests {
public:
    struct Guest {
        qint64 stayId = 0;
        QString facilityName;
        QString room;
        QString name;
        QDateTime owedSince;
    };

    // The engine's expression of the moment a stay is owed a file, for a stay M with proof row P.
    static QString owedSinceSql();

    // Oldest first. Throws the engine's error.
    static QList<Guest> find(Database &db, const QDateTime &now, int thresholdMinutes);

    // "Oda 12 AYŞE YILMAZ (Deniz Pansiyon, 45 dakikadır)" for the first few, then how many more.
    static QString describe(const QList<Guest> &guests, const QDateTime &now, int named = 5);
};
