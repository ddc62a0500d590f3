// Who the one-program socket lets in: the folder it lives in, the account at the other end of a
// connection, a lock another account made, and a request too long to keep.
#include "AnotherAccount.h"
#include "TestSupport.h"
#include "instance/InstanceClient.h"
#include "instance/InstanceName.h"
#include "instance/InstanceProtocol.h"
#include "instance/InstanceServer.h"
#include "instance/MainWindowRaise.h"
#include "instance/RuntimeFolder.h"

#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <future>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// A fresh socket in a folder of the tests' own, mode 700 like the user's runtime folder.
QString freshSocket(const QTemporaryDir &folder)
{
    static int counter = 0;
    return InstanceName::socketPath(folder.path(),
                                    InstanceName::forRegister(u"/nonexistent/selvane-trust-%1/qrt.db"_s.arg(++counter)));
}

mode_t modeOf(const QString &path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

bool setMode(const QString &path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

bool giveTo(const QString &path, const anotheraccount::Account &account)
{
    return ::lchown(QFile::encodeName(path).constData(), account.user, account.group) == 0;
}

// What a raw client managed to push through one connection, and what came back.
struct Flood {
    qint64 sent = 0;
    bool closedByServer = false; // the server ended the connection (not: stopped reading and kept it)
    QByteArray answer;
};

// Sends `total` bytes ("x"…, ending in a line break when `endLine`) in 1 MiB pieces on a thread
// of its own, as a hostile client would; stops at the first refusal of the connection.
std::future<Flood> flood(const QString &socketPath, qint64 total, bool endLine)
{
    return std::async(std::launch::async, [path = QFile::encodeName(socketPath), total, endLine] {
        Flood result;
        const int connection = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = anotheraccount::addressOf(path);
        if (::connect(connection, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0)
            return result;
        // A server that stops reading without closing must fail the test, not hang it.
        const timeval patience{20, 0};
        ::setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof(patience));
        ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof(patience));
        QByteArray piece(1024 * 1024, 'x');
        while (result.sent < total) {
            const qint64 size = std::min<qint64>(piece.size(), total - result.sent);
            if (endLine && result.sent + size == total)
                piece[size - 1] = '\n';
            const ssize_t written = ::send(connection, piece.constData(), size_t(size), MSG_NOSIGNAL);
            if (written <= 0) {
                result.closedByServer = errno == EPIPE || errno == ECONNRESET;
                ::close(connection);
                return result;
            }
            result.sent += written;
        }
        char buffer[256];
        ssize_t got = 0;
        while ((got = ::recv(connection, buffer, sizeof(buffer), 0)) > 0)
            result.answer.append(buffer, got);
        result.closedByServer = got == 0 || errno == ECONNRESET;
        ::close(connection);
        return result;
    });
}

template <typename Result>
bool waitServing(std::future<Result> &answer, int timeoutMs = 60000)
{
    return QTest::qWaitFor([&] { return answer.wait_for(0ms) == std::future_status::ready; }, timeoutMs);
}

} // namespace

class TestInstanceTrust : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { testsupport::pinTurkishLocale(); }

    void runtimeFolderIsTheUsersOwn_data();
    void runtimeFolderIsTheUsersOwn();
    void temporaryFolderDoesNotMoveTheSocket();

    void clientIgnoresProgramOfAnotherAccount();
    void claimTakesTheNameFromAnotherAccount();
    void serverDropsClientOfAnotherAccount_data();
    void serverDropsClientOfAnotherAccount();
    void lockNotOwnedIsNotWaitedFor_data();
    void lockNotOwnedIsNotWaitedFor();

    void oversizeRequestClosesTheConnection_data();
    void oversizeRequestClosesTheConnection();
};

// The session's folder ("session") is used when it is the user's own and closed to others;
// otherwise our own folder below "parent" is, made 700 when missing and checked when found. A
// folder that fails leaves the program with no socket and a Turkish reason.
void TestInstanceTrust::runtimeFolderIsTheUsersOwn_data()
{
    QTest::addColumn<QString>("prepare"); // what the folders look like before the choice
    QTest::addColumn<QString>("answering"); // "session", "own" or "" (none)
    QTest::addColumn<QString>("refusal");   // part of the Turkish reason when none

    QTest::newRow("the session's folder") << u"session"_s << u"session"_s << QString();
    QTest::newRow("no session folder: our own, made") << u""_s << u"own"_s << QString();
    QTest::newRow("session folder open to others") << u"session 755"_s << u"own"_s << QString();
    QTest::newRow("session folder is a link") << u"session link"_s << u"own"_s << QString();
    QTest::newRow("session folder too long for a socket") << u"session long"_s << u"own"_s << QString();
    QTest::newRow("our folder found open to others") << u"own 755"_s << u""_s << u"700 olmalı"_s;
    QTest::newRow("our folder is a link") << u"own link"_s << u""_s << u"bir bağlantı"_s;
    QTest::newRow("our folder is a file") << u"own file"_s << u""_s << u"bir klasör değil"_s;
    QTest::newRow("our folder made by another account") << u"own foreign"_s << u""_s << u"başka bir hesaba ait"_s;
    QTest::newRow("parent open to all, not sticky") << u"parent 777"_s << u""_s << u"değiştirebilir"_s;
}

void TestInstanceTrust::runtimeFolderIsTheUsersOwn()
{
    QFETCH(QString, prepare);
    QFETCH(QString, answering);
    QFETCH(QString, refusal);
    QTemporaryDir root(u"/tmp/stf-XXXXXX"_s);
    const QString parent = root.filePath(u"p"_s);
    const QString own = QDir(parent).filePath(u"selvane-%1"_s.arg(::geteuid()));
    const QString elsewhere = root.filePath(u"elsewhere"_s);
    QString session = root.filePath(u"session"_s);
    QVERIFY(QDir().mkpath(parent) && QDir().mkpath(elsewhere) && setMode(elsewhere, 0700));
    QVERIFY(QDir().mkpath(session) && setMode(session, 0700));
    if (!prepare.startsWith(u"session"_s))
        session.clear();

    if (prepare == u"session 755"_s) {
        QVERIFY(setMode(session, 0755));
    } else if (prepare == u"session link"_s) {
        session = root.filePath(u"session-link"_s);
        QVERIFY(QFile::link(elsewhere, session));
    } else if (prepare == u"session long"_s) {
        session = root.filePath(QString(60, u'u'));
        QVERIFY(QDir().mkpath(session) && setMode(session, 0700));
    } else if (prepare == u"own 755"_s) {
        QVERIFY(QDir().mkpath(own) && setMode(own, 0755));
    } else if (prepare == u"own link"_s) {
        QVERIFY(QFile::link(elsewhere, own));
    } else if (prepare == u"own file"_s) {
        QFile file(own);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (prepare == u"own foreign"_s) {
        const std::optional<anotheraccount::Account> nobody = anotheraccount::nobody();
        if (!nobody)
            QSKIP(anotheraccount::skipReason());
        QVERIFY(QDir().mkpath(own) && setMode(own, 0700) && giveTo(own, *nobody));
    } else if (prepare == u"parent 777"_s) {
        QVERIFY(setMode(parent, 0777));
    }
    const mode_t modeBefore = modeOf(own);

    const RuntimeFolder::Folders folders = RuntimeFolder::choose(session, QString(), parent);
    const QString expected = answering == u"session"_s ? session : answering == u"own"_s ? own : QString();
    QCOMPARE(folders.answering, expected);
    if (expected.isEmpty()) {
        QVERIFY(folders.searched.isEmpty());
        QVERIFY2(folders.refusal.contains(refusal), qPrintable(folders.refusal));
        // Refused, never repaired: a folder may be another account's.
        QCOMPARE(modeOf(own), modeBefore);
        return;
    }
    QVERIFY(folders.refusal.isEmpty());
    QCOMPARE(modeOf(expected), mode_t(0700));
    QCOMPARE(folders.searched.first(), expected);
    // A window started without the session's folder is looked for in ours too.
    QCOMPARE(folders.searched.last(), own);
}

// A window and a scheduled run started with different temporary folders (as a session with
// libpam-tmpdir and a cron job are) choose the same folder.
void TestInstanceTrust::temporaryFolderDoesNotMoveTheSocket()
{
    const QByteArray savedTemporary = qgetenv("TMPDIR");
    QTemporaryDir first;
    QTemporaryDir second;
    qputenv("TMPDIR", QFile::encodeName(first.path()));
    const RuntimeFolder::Folders window = RuntimeFolder::forThisUser();
    qputenv("TMPDIR", QFile::encodeName(second.path()));
    const RuntimeFolder::Folders scheduled = RuntimeFolder::forThisUser();
    qputenv("TMPDIR", savedTemporary);
    QVERIFY2(!window.answering.isEmpty(), qPrintable(window.refusal));
    QCOMPARE(scheduled.answering, window.answering);
    QVERIFY(!window.answering.startsWith(first.path()));
}

// A program of another account listening on the name says it holds the register: it is not
// believed. The start connects to it, sees the account and drops the connection without a word,
// and goes on to the next folder where the user's own program answers.
void TestInstanceTrust::clientIgnoresProgramOfAnotherAccount()
{
    const std::optional<anotheraccount::Account> nobody = anotheraccount::nobody();
    if (!nobody)
        QSKIP(anotheraccount::skipReason());
    QTemporaryDir folder;
    const QString impostorPath = freshSocket(folder);
    const anotheraccount::ImpostorServer impostor(*nobody, impostorPath, "accepted\nstatus 0\nraised\n");
    QVERIFY(impostor.isListening());

    InstanceClient client(impostorPath);
    QVERIFY(!client.connectToRunning());
    QCOMPARE(client.foreignAnswerer(), std::optional<uid_t>(nobody->user));
    QVERIFY(!client.isConnected());

    const QString ownPath = freshSocket(folder);
    InstanceServer own(ownPath);
    QString error;
    QCOMPARE(own.claim(&error), InstanceServer::Claim::Listening);
    QStringList ignored;
    const std::unique_ptr<InstanceClient> found =
        InstanceClient::connectToFirstRunning({impostorPath, impostorPath, ownPath}, &ignored);
    QVERIFY(found);
    QVERIFY(found->isConnected());
    QCOMPARE(ignored, QStringList{InstanceClient::foreignProgramText(nobody->user)});
    QVERIFY(ignored.first().contains(u"başka bir hesabın programı"_s));

    ignored.clear();
    QVERIFY(!InstanceClient::connectToFirstRunning({impostorPath}, &ignored));
    QCOMPARE(ignored.size(), 1);
}

// The window's start finds another account listening on its name: it takes the name over and
// says what it ignored; the user's own programs then find the window.
void TestInstanceTrust::claimTakesTheNameFromAnotherAccount()
{
    const std::optional<anotheraccount::Account> nobody = anotheraccount::nobody();
    if (!nobody)
        QSKIP(anotheraccount::skipReason());
    QTemporaryDir folder;
    const QString path = freshSocket(folder);
    const anotheraccount::ImpostorServer impostor(*nobody, path, "raised\n");
    QVERIFY(impostor.isListening());

    InstanceServer server(path);
    QString error;
    QCOMPARE(server.claim(&error), InstanceServer::Claim::Listening);
    QCOMPARE(server.notices(), QStringList{InstanceClient::foreignProgramText(nobody->user)});
    QWidget window;
    MainWindowRaise::serve(server, &window, [](const InstanceServer::TraceSink &) { return 0; });
    QSignalSpy served(&server, &InstanceServer::raiseServed);
    std::future<bool> raised = std::async(std::launch::async, [path] {
        InstanceClient client(path);
        QString requestError;
        return client.connectToRunning() && client.requestRaise(10000, &requestError);
    });
    QVERIFY(waitServing(raised));
    QVERIFY(raised.get());
    QCOMPARE(served.size(), 1);
}

void TestInstanceTrust::serverDropsClientOfAnotherAccount_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::newRow("raise") << QByteArray("raise\n");
    QTest::newRow("export") << QByteArray("export\n");
    QTest::newRow("garbage") << QByteArray("\x01\x02 nonsense\n");
}

// A program of another account that reaches the socket gets not a byte back, and its request is
// not served: no window comes forward, no export runs. (The socket is put in a folder others may
// enter for this; the user's runtime folder keeps them out before they connect.)
void TestInstanceTrust::serverDropsClientOfAnotherAccount()
{
    QFETCH(QByteArray, request);
    const std::optional<anotheraccount::Account> nobody = anotheraccount::nobody();
    if (!nobody)
        QSKIP(anotheraccount::skipReason());
    QTemporaryDir folder;
    QVERIFY(setMode(folder.path(), 0755));
    const QString path = freshSocket(folder);
    InstanceServer server(path);
    QString error;
    QCOMPARE(server.claim(&error), InstanceServer::Claim::Listening);
    QVERIFY(setMode(path, 0777)); // the socket file lets it connect: only the account check is left
    int exports = 0;
    QWidget window;
    MainWindowRaise::serve(server, &window, [&](const InstanceServer::TraceSink &) { return ++exports, 0; });
    QSignalSpy raised(&server, &InstanceServer::raiseServed);

    const pid_t client = anotheraccount::startForeignClient(*nobody, path, request);
    QCOMPARE(anotheraccount::exitCodeServing(client), 0);
    QCoreApplication::processEvents();
    QCOMPARE(raised.size(), 0);
    QCOMPARE(exports, 0);

    // The user's own programs are served as before.
    std::future<bool> own = std::async(std::launch::async, [path] {
        InstanceClient ownClient(path);
        QString requestError;
        return ownClient.connectToRunning() && ownClient.requestRaise(10000, &requestError);
    });
    QVERIFY(waitServing(own));
    QVERIFY(own.get());
}

void TestInstanceTrust::lockNotOwnedIsNotWaitedFor_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("notice");
    QTest::newRow("another account's lock") << u"foreign"_s << u"başka bir hesaba ait"_s;
    QTest::newRow("a link at the lock's name") << u"link"_s << u"bir dosya değil"_s;
}

// A lock at the name that is not the user's own file is not waited for (it may name a process
// that runs for ever) and is left as it is; the start listens and says what it ignored.
void TestInstanceTrust::lockNotOwnedIsNotWaitedFor()
{
    QFETCH(QString, kind);
    QFETCH(QString, notice);
    QTemporaryDir folder;
    QTemporaryDir elsewhere;
    const QString path = freshSocket(folder);
    const QString lockPath = InstanceName::claimLockPath(path);
    // What a live start writes in its lock: this very process, so it would be waited for.
    const QByteArray liveLock = QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                                QCoreApplication::applicationName().toUtf8() + '\n' +
                                QSysInfo::machineHostName().toUtf8() + '\n';
    const QString lockFile = kind == u"link"_s ? elsewhere.filePath(u"target"_s) : lockPath;
    {
        QFile file(lockFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(liveLock);
    }
    if (kind == u"foreign"_s) {
        const std::optional<anotheraccount::Account> nobody = anotheraccount::nobody();
        if (!nobody)
            QSKIP(anotheraccount::skipReason());
        QVERIFY(giveTo(lockPath, *nobody));
    } else {
        QVERIFY(QFile::link(lockFile, lockPath));
    }

    InstanceServer server(path);
    QString error;
    QCOMPARE(server.claim(&error), InstanceServer::Claim::Listening);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(server.notices().size(), 1);
    QVERIFY2(server.notices().first().contains(notice), qPrintable(server.notices().first()));
    QVERIFY(server.notices().first().contains(lockPath));
    QFile file(lockFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), liveLock);
}

void TestInstanceTrust::oversizeRequestClosesTheConnection_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("endLine");
    QTest::addColumn<bool>("answered"); // refused as an unknown request, not cut off
    QTest::newRow("100 MB without a line break") << qint64(100) * 1024 * 1024 << false << false;
    QTest::newRow("100 MB line") << qint64(100) * 1024 * 1024 << true << false;
    QTest::newRow("one byte over the limit") << InstanceProtocol::kLongestRequestBytes + 1 << true << false;
    QTest::newRow("a line just within the limit") << InstanceProtocol::kLongestRequestBytes << true << true;
}

// A line that grows past the limit is not kept: the connection is closed after the limit, long
// before a hostile client has sent it all, and the running program serves the next request.
void TestInstanceTrust::oversizeRequestClosesTheConnection()
{
    QFETCH(qint64, size);
    QFETCH(bool, endLine);
    QFETCH(bool, answered);
    QTemporaryDir folder;
    const QString path = freshSocket(folder);
    InstanceServer server(path);
    QString error;
    QCOMPARE(server.claim(&error), InstanceServer::Claim::Listening);
    QWidget window;
    MainWindowRaise::serve(server, &window, [](const InstanceServer::TraceSink &) { return 0; });

    std::future<Flood> future = flood(path, size, endLine);
    QVERIFY(waitServing(future));
    const Flood result = future.get();
    if (answered) {
        QCOMPARE(result.sent, size);
        QVERIFY2(result.answer.startsWith("refused Bilinmeyen istek"), result.answer.left(80).constData());
        QVERIFY(result.answer.size() < 200);
    } else {
        QVERIFY(result.closedByServer);
        QVERIFY(result.answer.isEmpty());
        // Beyond the limit only what the system's buffers took before the close got through.
        if (size > 64 * 1024 * 1024)
            QVERIFY2(result.sent < 16 * 1024 * 1024, qPrintable(QString::number(result.sent)));
    }

    std::future<bool> next = std::async(std::launch::async, [path] {
        InstanceClient client(path);
        QString requestError;
        return client.connectToRunning() && client.requestRaise(10000, &requestError);
    });
    QVERIFY(waitServing(next));
    QVERIFY(next.get());
}

QTEST_MAIN(TestInstanceTrust)
#include "tst_instancetrust.moc"
