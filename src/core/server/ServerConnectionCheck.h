#pragma once
#include "server/ServerConnectionSetting.h"

#include <QString>

// Tries a desk's connection the way the program will use it, and tells the operator in Turkish
// what happened: the server and its version on success, the server's or libpq's own text in
// parentheses on failure. A server older than the oldest version the register is written for is
// refused, so that a desk does not find out in the middle of a save.
class ServerConnectionCheck {
public:
    // PostgreSQL 15, as Debian 12 ships it.
    static constexpr int kOldestServerVersion = 150000;
    // How long a try waits for an answer unless the connection says otherwise.
    static constexpr int kDefaultTimeoutSeconds = 10;

    struct Result {
        bool usable = false;
        int serverVersion = 0; // as libpq gives it: 150004 for 15.4; 0 when nothing answered
        QString text;          // what the operator reads
    };

    // Connects with the setting (a refused setting is not tried), reads the server's version and
    // closes the connection again.
    static Result run(const ServerConnectionSetting &setting, int timeoutSeconds = kDefaultTimeoutSeconds);

    // The Turkish refusal of a server of this version (libpq's number and the server's own
    // version text), or an empty text.
    static QString versionRefusal(int serverVersion, const QString &versionText);
};
