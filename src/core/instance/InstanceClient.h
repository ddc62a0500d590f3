#pragma once
#include <QByteArray>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <sys/types.h>

// A starting program's side of the conversation with the program that already holds the
// register. Every call blocks: the start has nothing else to do until it knows the answer.
class InstanceClient {
public:
    using TraceSink = std::function<void(const QString &line)>;

    // `socketPath`: the socket in one of the user's runtime folders (see InstanceName).
    explicit InstanceClient(const QString &socketPath);

    // True when a running program of this account accepts a connection on the socket. A socket
    // left behind by a killed program refuses at once. A program of another account that answers
    // is not believed: the connection is dropped before a word is sent or read, the result is
    // false and foreignAnswerer() names that account.
    bool connectToRunning(int timeoutMs = 2000);
    std::optional<uid_t> foreignAnswerer() const { return m_foreignAnswerer; }
    bool isConnected() const { return m_socket.state() == QLocalSocket::ConnectedState; }

    // The first program of this account that answers on one of `socketPaths`, tried in order;
    // nothing when none does. Each program of another account that answered is ignored and named
    // in `ignored` (Turkish, once per account).
    static std::unique_ptr<InstanceClient> connectToFirstRunning(const QStringList &socketPaths, QStringList *ignored);

    // Asks the running program to bring its main window to the front. False, with the reason in
    // `error`, when it does not answer within the time.
    bool requestRaise(int timeoutMs, QString *error);

    // Asks the running program to run the export for the current moment. Every trace line goes to
    // `trace` as it arrives; the result is the export's exit status. Nothing when the running
    // program stays silent for `silenceMs` or the connection breaks, with the reason in `error`.
    std::optional<int> requestExport(const TraceSink &trace, int silenceMs, QString *error);

    // The Turkish reasons a request ends without an answer.
    static QString noAnswerText(int silenceMs);
    static QString brokenConnectionText(const QString &systemText);
    static QString foreignProgramText(uid_t user);

    // A line from the running program longer than this breaks the connection: the program's own
    // lines are short, and a reader must not grow without end.
    static constexpr qsizetype kLongestAnswerBytes = 1024 * 1024;

private:
    bool send(const QByteArray &message, QString *error);
    // The next complete line, or nothing when the deadline passes or the connection breaks.
    std::optional<QByteArray> readLine(QDeadlineTimer deadline);

    QString m_socketPath;
    QLocalSocket m_socket;
    QByteArray m_received;
    std::optional<uid_t> m_foreignAnswerer;
};
