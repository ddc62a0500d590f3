#pragma once
#include <optional>
#include <sys/types.h>

class QLocalSocket;

// Who is at the other end of a local connection, as the system recorded it when that process
// connected or began to listen. Nothing a program writes into the connection can change it.
class PeerCredentials {
public:
    // The user id of the process at the other end; nothing when the system cannot say.
    static std::optional<uid_t> userOf(const QLocalSocket &socket);

    // True when the other end runs under the account running this program.
    static bool isOwnAccount(const QLocalSocket &socket);
};
