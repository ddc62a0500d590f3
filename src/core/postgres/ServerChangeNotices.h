#pragma once
#include <QString>

// Word to the other desks that a table changed: every table of the server register carries a
// statement trigger that sends the table's name on one channel once the transaction commits
// (the server joins a transaction's equal notices into one). The desks listen on it
// (PgEngineConnection, RegisterChangeListener) and read their open lists again.
class ServerChangeNotices {
public:
    static constexpr const char *kChannel = "selvane_degisiklik";

    // The trigger function and one trigger per table of the register as it stands; run with the
    // creation script, after every table exists.
    static QString creationText();
};
