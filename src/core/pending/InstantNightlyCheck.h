#pragma once
#include <QDateTime>
#include <QString>

#include <functional>

class Database;

// The unattended run's last word on notifying at once: how many present guests are late for a
// file after the run, in its trace; while any remain the run does not end as all delivered.
class InstantNightlyCheck {
public:
    // Returns the run's exit status, raised from "all delivered" to "partly delivered" while a
    // late guest remains. A register that cannot be read leaves the status as it was and says so.
    static int finish(Database *db, int status, const QDateTime &now,
                      const std::function<void(const QString &line)> &trace);
};
