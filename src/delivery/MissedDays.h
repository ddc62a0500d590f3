#pragma once
#include <QDate>
#include <QList>
#include <QSet>

class Database;

// The past days an active facility has no notification file for: of the last days before today,
// those on or after the day the facility began with no written file in the ledger. A day already
// tried late today is left for tomorrow, so that a facility that cannot be written (no code, no
// folder) is not tried again at every start.
class MissedDays {
public:
    // At most this many days back are written late; older days stay missing.
    static constexpr int kDaysBack = 7;

    struct Day {
        QDate day;
        QSet<qint64> facilityIds; // IDTESISLER
    };

    // The missed days, oldest first, each with the facilities missing it. Throws the engine's error.
    static QList<Day> find(Database &db, const QDate &today);

private:
    struct Facility {
        qint64 id = 0;
        QDate start;
    };
    static QList<Facility> begunFacilities(Database &db);
    static QSet<QDate> settledDays(Database &db, qint64 facilityId, const QDate &from, const QDate &today);
};
