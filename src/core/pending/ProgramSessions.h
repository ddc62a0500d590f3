#pragma once
#include <QDateTime>
#include <QList>

class Database;

// The sessions of the open program in CALISMA: when each began and its last sign of life, given
// every minute. The stretches between two sessions are the hours in which the program was not
// running and nothing could be notified after a save.
class ProgramSessions {
public:
    // A session that gave no sign for longer than this had ended.
    static constexpr int kSilenceSeconds = 120;

    struct Stretch {
        QDateTime from;
        QDateTime to;
    };

    // Starts a session and returns its key.
    static qint64 begin(Database &db, const QDateTime &now);
    static void beat(Database &db, qint64 session, const QDateTime &now);
    // The stretches of [from, to) in which no session was running, longer than the silence.
    static QList<Stretch> notRunning(Database &db, const QDateTime &from, const QDateTime &to);
};
