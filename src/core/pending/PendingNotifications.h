#pragma once
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class Database;

// The notifications waiting in BEKLEYENBILDIRIM for a file of their facility: when each
// facility's file is due, the attempts that failed, and the present guests who still owe one.
class PendingNotifications {
public:
    // A facility whose file has been failing is tried again this often.
    static constexpr int kRetrySeconds = 60;
    // The grouping delay waits for further saves, but not for ever: at the latest this many
    // delays after the first waiting save the file is written.
    static constexpr int kLongestGroupingInDelays = 5;

    struct Due {
        qint64 facilityId = 0;
        QDateTime at;
    };
    // Every facility with waiting notifications and when its file is due: the delay after the
    // last waiting save (bounded by the longest grouping), or the retry interval after a failed attempt.
    static QList<Due> schedule(Database &db, int delaySeconds, int retrySeconds = kRetrySeconds);

    // Records a failed attempt and its reason on the facilities' waiting notifications.
    static void markFailed(Database &db, const QList<qint64> &facilityIds, const QString &reason, const QDateTime &at);
    // Settles the waiting notifications of a facility that gets no file at all (it is switched
    // off or gone), so that nobody waits for it; the reason stays with them.
    static void settleWithoutFile(Database &db, qint64 facilityId, const QString &reason);

    // Adds a waiting notification for each guest present on day in an active facility who is in
    // no written file and has none made on that day yet: a stay whose first day has come, a stay
    // from before notifying after saves, a guest a file had to leave out. Returns how many.
    static int addOwedByPresentGuests(Database &db, const QDateTime &now);

    struct Failure {
        QString facilityName;
        QString reason;
        QDateTime waitingSince;
    };
    // The facilities whose waiting notifications failed at their last attempt.
    static QList<Failure> failures(Database &db);
    // How many notifications are waiting.
    static int waitingCount(Database &db);
};
