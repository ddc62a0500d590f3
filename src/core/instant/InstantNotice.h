#pragma once
#include <QDateTime>
#include <QString>

class Database;

// What the warning bar says about notifying after saves: the present guests who are late for a
// file (past the alarm threshold) and the facilities whose files are failing and being retried.
// Empty when all is well.
class InstantNotice {
public:
    // Throws the engine's error.
    static QString text(Database &db, const QDateTime &now);
};
