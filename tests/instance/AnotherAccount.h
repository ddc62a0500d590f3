#pragma once
// Programs of another account on the same computer, for the tests that need one: a child process
// switched to `nobody`. Only root can switch; the tests skip without it. The child uses plain
// system calls only: it is a fork of a process with threads.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>

namespace anotheraccount {

struct Account {
    uid_t user;
    gid_t group;
};

// `nobody`, when this process may switch to it.
inline std::optional<Account> nobody()
{
    const passwd *entry = ::getpwnam("nobody");
    if (::geteuid() != 0 || !entry || entry->pw_uid == 0)
        return std::nullopt;
    return Account{entry->pw_uid, entry->pw_gid};
}

inline const char *skipReason()
{
    return "needs root to run a program under the account nobody (CI runs the tests as root)";
}

inline bool becomeAccount(const Account &account)
{
    return ::setgroups(0, nullptr) == 0 && ::setgid(account.group) == 0 && ::setuid(account.user) == 0;
}

inline sockaddr_un addressOf(const QByteArray &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(std::min<qsizetype>(path.size(), sizeof(address.sun_path) - 1)));
    return address;
}

// Keeps this thread's event loop running until the child ends; its exit code, or -1 when it did
// not exit normally (or is still running after a minute, and then is killed).
inline int exitCodeServing(pid_t child)
{
    int status = 0;
    const bool ended = QTest::qWaitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 60000);
    if (!ended) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A program of another account listening on `socketPath`, as an impostor's would: the socket is
// bound while still root (so it can be anywhere), then the child becomes `nobody` and listens; the
// system records `nobody` as the listener. Every connection gets `answer`, then is closed.
class ImpostorServer {
public:
    ImpostorServer(const Account &account, const QString &socketPath, const QByteArray &answer)
    {
        const QByteArray path = QFile::encodeName(socketPath);
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            const sockaddr_un address = addressOf(path);
            ::unlink(path.constData());
            const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (listener < 0 || ::bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0 ||
                !becomeAccount(account) || ::listen(listener, 16) != 0)
                ::_exit(1);
            const char yes = 1;
            (void)!::write(ready[1], &yes, 1);
            while (true) {
                const int connection = ::accept(listener, nullptr, nullptr);
                if (connection < 0)
                    continue;
                (void)!::send(connection, answer.constData(), size_t(answer.size()), MSG_NOSIGNAL);
                ::close(connection);
            }
        }
        ::close(ready[1]);
        char yes = 0;
        m_listening = m_pid > 0 && ::read(ready[0], &yes, 1) == 1;
        ::close(ready[0]);
    }
    ~ImpostorServer()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    ImpostorServer(const ImpostorServer &) = delete;
    ImpostorServer &operator=(const ImpostorServer &) = delete;

    bool isListening() const { return m_listening; }

private:
    pid_t m_pid = -1;
    bool m_listening = false;
};

// A program of another account that connects to `socketPath`, sends `request` and reads until
// the other side closes. Exit code 0: closed without a byte; 1: it was answered; 2: no connection;
// 4: neither answered nor closed within 20 seconds.
inline pid_t startForeignClient(const Account &account, const QString &socketPath, const QByteArray &request)
{
    const QByteArray path = QFile::encodeName(socketPath);
    const pid_t child = ::fork();
    if (child != 0)
        return child;
    const sockaddr_un address = addressOf(path);
    if (!becomeAccount(account))
        ::_exit(3);
    const int connection = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (connection < 0 || ::connect(connection, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0)
        ::_exit(2);
    const timeval patience{20, 0};
    ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof(patience));
    (void)!::send(connection, request.constData(), size_t(request.size()), MSG_NOSIGNAL);
    char byte = 0;
    const ssize_t got = ::recv(connection, &byte, 1, 0);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        ::_exit(4);
    ::_exit(got > 0 ? 1 : 0);
}

} // namespace anotheraccount
