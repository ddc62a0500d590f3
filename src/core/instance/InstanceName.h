#pragma once
#include <QString>

// The name under which the program that holds a register answers other starts on it. It is made
// from the register's absolute path with links resolved, so every way of reaching the same
// working directory finds the same program, and two directories never share one.
class InstanceName {
public:
    static QString forRegister(const QString &registerFile);

    // The socket for the name inside one of the user's runtime folders (see RuntimeFolder).
    static QString socketPath(const QString &folder, const QString &instanceName);

    // The lock beside the socket that makes "is anybody answering? then I will" one step for two
    // starts at once.
    static QString claimLockPath(const QString &socketPath);
};
