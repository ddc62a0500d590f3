/*
 * Talks to the program that already answers on a register's socket, one connection per client
 * object. connectToRunning must succeed before either request: it checks through PeerCredentials
 * that the listener runs under this account and otherwise drops the connection, remembering the
 * foreign account. A request writes one encoded line, then reads the newline-ended replies through
 * readLine, which buffers partial input in m_received across calls.
 */
#include "instance/InstanceClient.h"

#include "instance/InstanceProtocol.h"
#include "instance/PeerCredentials.h"

using Kind = InstanceProtocol::Kind;

InstanceClient::InstanceClient(const QString &socketPath) : m_socketPath(socketPath) {}

bool InstanceClient::connectToRunning(int timeoutMs)
{
    // Cleared first, so a foreign account seen on an earlier attempt is not reported for this one.
    m_foreignAnswerer.reset();
    m_socket.connectToServer(m_socketPath);
    if (!m_socket.waitForConnected(timeoutMs))
        return false;
    // The system says who listens; a program that only claims to be Selvane could otherwise
    // report files written that nobody wrote.
    if (PeerCredentials::isOwnAccount(m_socket))
        return true;
    // uid_t(-1) marks a peer whose account could not be read; foreignProgramText names it as
    // unknown.
    m_foreignAnswerer = PeerCredentials::userOf(m_socket).value_or(uid_t(-1));
    m_socket.abort();
    return false;
}

std::unique_ptr<InstanceClient> InstanceClient::connectToFirstRunning(const QStringList &socketPaths,
                                                                      QStringList *ignored)
{
    for (const QString &path : socketPaths) {
        auto client = std::make_unique<InstanceClient>(path);
        if (client->connectToRunning())
            return client;
        // Only a refusal by another account's program is reported; a socket where nobody answered
        // is passed over silently. `ignored` must not be null.
        if (const std::optional<uid_t> user = client->foreignAnswerer()) {
            const QString text = foreignProgramText(*user);
            if (!ignored->contains(text))
                *ignored << text;
        }
    }
    return nullptr;
}

bool InstanceClient::requestRaise(int timeoutMs, QString *error)
{
    if (!send(InstanceProtocol::encode(Kind::Raise), error))
        return false;
    const QDeadlineTimer deadline(timeoutMs);
    // One deadline covers the whole wait, so lines other than "raised" are skipped without
    // extending it.
    while (const std::optional<QByteArray> line = readLine(deadline)) {
        if (InstanceProtocol::decode(*line).kind == Kind::Raised)
            return true;
    }
    *error = m_socket.state() == QLocalSocket::ConnectedState ? noAnswerText(timeoutMs)
                                                                : brokenConnectionText(m_socket.errorString());
    return false;
}

std::optional<int> InstanceClient::requestExport(const TraceSink &trace, int silenceMs, QString *error)
{
    if (!send(InstanceProtocol::encode(Kind::Export), error))
        return std::nullopt;
    // Each message the running program sends starts the waiting time again: a long export that
    // keeps reporting is not cut off, a program that has stopped answering is.
    while (const std::optional<QByteArray> line = readLine(QDeadlineTimer(silenceMs))) {
        const InstanceProtocol::Message message = InstanceProtocol::decode(*line);
        // Trace lines are handed on as they arrive; "accepted" and unknown lines are skipped and
        // only restart the silence timer.
        if (message.kind == Kind::Trace)
            trace(message.text);
        else if (const std::optional<int> status = InstanceProtocol::statusOf(message))
            return status;
        else if (message.kind == Kind::Refused) {
            *error = brokenConnectionText(message.text);
            return std::nullopt;
        }
    }
    *error = m_socket.state() == QLocalSocket::ConnectedState ? noAnswerText(silenceMs)
                                                                : brokenConnectionText(m_socket.errorString());
    return std::nullopt;
}

QString InstanceClient::noAnswerText(int silenceMs)
{
    // Integer division: a silence of 2500 ms is reported as 2 seconds, and anything under 1000 ms
    // as 0.
    return QStringLiteral("Bu klasörde açık olan Selvane %1 saniye içinde yanıt vermedi; "
                          "bildirim dosyalarının yazıldığı doğrulanamadı.")
        .arg(silenceMs / 1000);
}

QString InstanceClient::brokenConnectionText(const QString &systemText)
{
    return QStringLiteral("Bu klasörde açık olan Selvane ile bağlantı koptu; bildirim dosyalarının yazıldığı "
                          "doğrulanamadı. (%1)")
        .arg(systemText);
}

QString InstanceClient::foreignProgramText(uid_t user)
{
    // -1 here comes from connectToRunning when the peer's account could not be read.
    const QString account = user == uid_t(-1) ? QStringLiteral("bilinmeyen") : QString::number(user);
    return QStringLiteral("Selvane'nin yerel soketinde başka bir hesabın programı yanıt verdi (kullanıcı kimliği %1); "
                          "ona güvenilmedi ve yok sayıldı.")
        .arg(account);
}

bool InstanceClient::send(const QByteArray &message, QString *error)
{
    m_socket.write(message);
    // A message already handed fully to the system counts as sent even if the wait itself reports
    // false.
    if (m_socket.waitForBytesWritten(5000) || m_socket.bytesToWrite() == 0)
        return true;
    *error = brokenConnectionText(m_socket.errorString());
    return false;
}

std::optional<QByteArray> InstanceClient::readLine(QDeadlineTimer deadline)
{
    while (true) {
        // The line is returned without its break; any bytes after it stay buffered for the next
        // call.
        const qsizetype end = m_received.indexOf('\n');
        if (end >= 0) {
            const QByteArray line = m_received.left(end);
            m_received.remove(0, end + 1);
            return line;
        }
        // No line break within the limit: the connection is dropped rather than letting the buffer
        // grow.
        if (m_received.size() > kLongestAnswerBytes) {
            m_socket.abort();
            return std::nullopt;
        }
        // Waits only when nothing is already buffered by the socket; an expired deadline gives a
        // zero wait that fails at once.
        if (m_socket.bytesAvailable() == 0 && !m_socket.waitForReadyRead(int(deadline.remainingTime())))
            return std::nullopt;
        // Reading at most one byte past the limit means a single unbroken answer of 1 MiB + 1
        // bytes trips the size test on the next turn.
        m_received += m_socket.read(kLongestAnswerBytes + 1);
    }
}
