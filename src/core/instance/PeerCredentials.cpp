/*
 * Asks the kernel, through SO_PEERCRED on the socket's descriptor, for the user id of the process
 * at the other end; isOwnAccount compares it with this program's effective user id.
 */
#include "instance/PeerCredentials.h"

#include <QLocalSocket>

#include <sys/socket.h>
#include <unistd.h>

std::optional<uid_t> PeerCredentials::userOf(const QLocalSocket &socket)
{
    const qintptr descriptor = socket.socketDescriptor();
    if (descriptor < 0)
        return std::nullopt;
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    // A failed call or a shorter answer gives no user, and isOwnAccount then answers false.
    if (::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 ||
        length != sizeof(credentials))
        return std::nullopt;
    return credentials.uid;
}

bool PeerCredentials::isOwnAccount(const QLocalSocket &socket)
{
    const std::optional<uid_t> user = userOf(socket);
    return user && *user == ::geteuid();
}
