#include "instance/InstanceServer.h"

#include "instance/InstanceClient.h"
#include "instance/InstanceName.h"
#include "instance/InstanceProtocol.h"
#include "instance/PeerCredentials.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QScopedValueRollback>
#include <QTimer>

#include <exception>
#include <sys/stat.h>
#include <unistd.h>

using Kind = InstanceProtocol::Kind;

InstanceServer::InstanceServer(const QString &socketPath, QObject *parent)
    : QObject(parent), m_socketPath(socketPath), m_server(new QLocalServer(this))
{
    // The register holds identity data; only its owner's programs may ask for an export.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &InstanceServer::acceptConnections);
}

InstanceServer::~InstanceServer() = default;

InstanceServer::Claim InstanceServer::claim(QString *error)
{
    m_notices.clear();
    const QString lockPath = InstanceName::claimLockPath(m_socketPath);
    // Another account's lock could name a process that runs for ever and hold every start back;
    // in the user's own folder it cannot appear, and if it does it is not waited for.
    if (const QString foreign = foreignLockText(lockPath); !foreign.isEmpty()) {
        m_notices << foreign;
        return claimHoldingLock(error);
    }
    QLockFile lock(lockPath);
    // A lock left by a killed start names a process that no longer runs and is taken over.
    if (!lock.tryLock(5000)) {
        *error = QStringLiteral("Kilit dosyası alınamadı: %1").arg(lock.fileName());
        return Claim::NotListening;
    }
    return claimHoldingLock(error);
}

InstanceServer::Claim InstanceServer::claimHoldingLock(QString *error)
{
    InstanceClient running(m_socketPath);
    if (running.connectToRunning())
        return Claim::AnotherAnswers;
    if (const std::optional<uid_t> user = running.foreignAnswerer())
        m_notices << InstanceClient::foreignProgramText(*user);
    return listenRemovingStaleSocket(error) ? Claim::Listening : Claim::NotListening;
}

QString InstanceServer::foreignLockText(const QString &lockPath)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(lockPath).constData(), &status) != 0)
        return {};
    if (!S_ISREG(status.st_mode))
        return QStringLiteral("Kilit dosyası %1 bir dosya değil; yok sayıldı.").arg(lockPath);
    if (status.st_uid != ::geteuid())
        return QStringLiteral("Kilit dosyası %1 başka bir hesaba ait (kullanıcı kimliği %2); yok sayıldı.")
            .arg(lockPath)
            .arg(status.st_uid);
    return {};
}

bool InstanceServer::listenRemovingStaleSocket(QString *error)
{
    // No program of this account answered, so a socket file under the name is what a killed
    // program left behind, or another account's, which is not let to keep the name.
    QLocalServer::removeServer(m_socketPath);
    if (m_server->listen(m_socketPath))
        return true;
    *error = m_server->errorString();
    return false;
}

void InstanceServer::startServing(Raiser raiser, ExportRunner runner)
{
    m_raiser = std::move(raiser);
    m_runner = std::move(runner);
    QTimer::singleShot(0, this, &InstanceServer::runWaitingExports);
}

bool InstanceServer::isListening() const
{
    return m_server->isListening();
}

QString InstanceServer::fullServerName() const
{
    return m_server->fullServerName();
}

void InstanceServer::acceptConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerCredentials::isOwnAccount(*socket)) {
            // Not a word is read from another account's program.
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // The socket stops taking bytes from the system once this much waits unread.
        socket->setReadBufferSize(InstanceProtocol::kLongestRequestBytes);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        readRequest(socket);
    }
}

// One request per connection: what a client sends after it is not read, so one connection cannot
// queue a thousand exports.
void InstanceServer::readRequest(QLocalSocket *socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() >= InstanceProtocol::kLongestRequestBytes)
            socket->abort();
        return;
    }
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    const QByteArray line = socket->readLine().trimmed();
    switch (InstanceProtocol::decode(line).kind) {
    case Kind::Raise:
        serveRaise(socket);
        break;
    case Kind::Export:
        m_waitingExports << socket;
        // Run from the event loop, not from inside the socket's signal.
        QTimer::singleShot(0, this, &InstanceServer::runWaitingExports);
        break;
    default:
        send(socket, InstanceProtocol::encode(Kind::Refused, QStringLiteral("Bilinmeyen istek: %1")
                                                                  .arg(QString::fromUtf8(line.left(80)))));
        socket->disconnectFromServer();
        break;
    }
}

// Served at once, even before the main window exists: the start-up's own error box is then the
// window that comes to the front.
void InstanceServer::serveRaise(QLocalSocket *socket)
{
    if (m_raiser)
        m_raiser();
    send(socket, InstanceProtocol::encode(Kind::Raised));
    socket->disconnectFromServer();
    emit raiseServed();
}

// One export at a time: a request that arrives while one runs (its messages keep the event loop
// going) waits for it to end.
void InstanceServer::runWaitingExports()
{
    if (!m_runner || m_exportRunning)
        return;
    while (!m_waitingExports.isEmpty()) {
        const QPointer<QLocalSocket> socket = m_waitingExports.takeFirst();
        if (socket)
            runExport(socket);
    }
}

void InstanceServer::runExport(QLocalSocket *socket)
{
    const QScopedValueRollback<bool> running(m_exportRunning, true);
    const QPointer<QLocalSocket> client(socket);
    send(client, InstanceProtocol::encode(Kind::Accepted));
    int status = 1;
    try {
        status = m_runner([client](const QString &line) { send(client, InstanceProtocol::encode(Kind::Trace, line)); });
    } catch (const std::exception &error) {
        send(client, InstanceProtocol::encode(Kind::Trace, QStringLiteral("Selvane: %1").arg(QString::fromUtf8(error.what()))));
    }
    send(client, InstanceProtocol::encode(Kind::Status, QString::number(status)));
    if (client)
        client->disconnectFromServer();
    emit exportServed(status);
}

// Written through at once: the export keeps the event loop busy, and the waiting start counts
// the time since the last message it received.
void InstanceServer::send(QLocalSocket *socket, const QByteArray &message)
{
    if (!socket || socket->state() != QLocalSocket::ConnectedState)
        return;
    socket->write(message);
    socket->flush();
}
