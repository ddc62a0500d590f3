#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QLocalServer;
class QLocalSocket;

// The running interactive program's side: it answers on the register's name, brings its main
// window to the front when another start asks, and runs the export for a scheduled run that found
// the register held. Only programs of the same account are served: a connection from another
// account is closed before it is read, and no request may grow past a short line. Requests are served from the event loop, including the nested loop of an
// open modal dialog, so neither a dialog nor an edit in progress has to be closed first.
class InstanceServer : public QObject {
    Q_OBJECT
public:
    using TraceSink = std::function<void(const QString &line)>;
    // Runs the export for the current moment, sends its trace lines and returns its exit status.
    using ExportRunner = std::function<int(const TraceSink &trace)>;

    enum class Claim {
        Listening,      // this program now answers on the name
        AnotherAnswers, // a running program answers: it holds the register
        NotListening,   // nobody answers, but the name could not be taken (reason in the error)
    };

    // `socketPath`: the socket in the user's runtime folder (see InstanceName, RuntimeFolder).
    explicit InstanceServer(const QString &socketPath, QObject *parent = nullptr);
    ~InstanceServer() override;

    // Takes the name unless a running program of this account answers on it. A socket file left
    // by a killed program, or one where a program of another account answers, is removed first.
    // Two starts at the same moment take turns on a lock file, so only one of them listens; a lock
    // file that is not this account's own is not waited for. What was ignored is in notices().
    Claim claim(QString *error);
    QStringList notices() const { return m_notices; }

    // Brings the program's main window to the front.
    using Raiser = std::function<void()>;
    // From now on exports are run (requests that came earlier have waited for this) and raise
    // requests call `raiser`.
    void startServing(Raiser raiser, ExportRunner runner);

    bool isListening() const;
    QString fullServerName() const;

signals:
    void raiseServed();
    void exportServed(int status);

private:
    void acceptConnections();
    void readRequest(QLocalSocket *socket);
    void serveRaise(QLocalSocket *socket);
    void runWaitingExports();
    void runExport(QLocalSocket *socket);
    static void send(QLocalSocket *socket, const QByteArray &message);
    bool listenRemovingStaleSocket(QString *error);
    Claim claimHoldingLock(QString *error);
    static QString foreignLockText(const QString &lockPath);

    QString m_socketPath;
    QStringList m_notices;
    QLocalServer *m_server;
    Raiser m_raiser;
    ExportRunner m_runner;
    bool m_exportRunning = false;
    QList<QPointer<QLocalSocket>> m_waitingExports;
};
