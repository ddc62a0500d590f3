#pragma once
#include <QDate>
#include <QList>
#include <QSet>

class Database;

// The past days an active facility has no notification file for: the days since the last day
// it has a written file for, before today, at most the last kDaysBack of them. A facility that
// never had a file written has nothing to catch up (the warning bar names it instead). A day
// already tried late today is left for tomorrow, so that a facility that cannot be written (no
// code, no folder) is not tried again at every start and every run.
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
        QDate lastWritten; // the last day before today with a written file
    };
    static QList<Facility> facilitiesWithFiles(Database &db, const QDate &today);
    static QSet<QDate> settledDays(Database &db, qint64 facilityId, const QDate &from, const QDate &today);
};
