#pragma once
// A PostgreSQL cluster of the test's own: initdb into a temporary folder, the server started on a
// unix socket inside that folder (no TCP port, so no clash with another server or test), stopped
// and removed when the object goes. The server refuses to run as root, so under root (as CI runs)
// the cluster belongs to the unprivileged account `nobody`, and the tests connect as the cluster's
// own superuser role over the socket, which only that folder's owner and root can reach.
// When the server's programs are missing, error() says so and the test fails: a server test never
// passes without a server.
#include "postgres/PgConnection.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <cerrno>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

namespace testsupport {

class ThrowawayCluster {
public:
    static constexpr const char *kRole = "selvane_test";

    ThrowawayCluster() : m_dir(QDir::tempPath() + QStringLiteral("/selvane-pg-XXXXXX"))
    {
        m_binDir = serverBinaries();
        if (m_binDir.isEmpty()) {
            m_error = QStringLiteral("PostgreSQL server programs (initdb, pg_ctl) not found under /usr/lib/postgresql: "
                                     "install postgresql-15 (scripts/install-deps.sh)");
            return;
        }
        if (!m_dir.isValid()) {
            m_error = QStringLiteral("no temporary folder for the cluster: ") + m_dir.errorString();
            return;
        }
        stopAbandonedClusters();
        writeOwner();
        if (!handFolderToServerAccount())
            return;
        if (!runServerProgram(QStringLiteral("initdb"),
                              {QStringLiteral("-D"), dataDir(), QStringLiteral("-U"), QLatin1String(kRole),
                               QStringLiteral("--auth=trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                               QStringLiteral("--locale=C"), QStringLiteral("--no-sync")}))
            return;
        const QString options = QStringLiteral("-c listen_addresses='' -k %1 -p %2 -c fsync=off").arg(m_dir.path()).arg(kPort);
        m_started = runServerProgram(QStringLiteral("pg_ctl"),
                                     {QStringLiteral("-D"), dataDir(), QStringLiteral("-o"), options, QStringLiteral("-l"),
                                      m_dir.filePath(QStringLiteral("server.log")), QStringLiteral("-w"), QStringLiteral("start")});
    }

    ~ThrowawayCluster()
    {
        if (m_started)
            runServerProgram(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), dataDir(), QStringLiteral("-m"),
                                                        QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")});
    }

    ThrowawayCluster(const ThrowawayCluster &) = delete;
    ThrowawayCluster &operator=(const ThrowawayCluster &) = delete;

    // Empty when the server runs; otherwise why it does not.
    QString error() const { return m_error; }

    // libpq's connection string for a database of the cluster.
    QString connectionString(const QString &database = QStringLiteral("postgres")) const
    {
        return QStringLiteral("host=%1 port=%2 user=%3 dbname=%4").arg(m_dir.path()).arg(kPort).arg(QLatin1String(kRole), database);
    }

    // Creates an empty database and returns its connection string.
    QString createDatabase(const QString &name) const
    {
        PgConnection admin(connectionString());
        admin.run(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(name));
        return connectionString(name);
    }

    QString serverLog() const
    {
        QFile log(m_dir.filePath(QStringLiteral("server.log")));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

private:
    static constexpr int kPort = 5432;

    QString dataDir() const { return m_dir.filePath(QStringLiteral("data")); }

    // The newest installed server version's programs.
    static QString serverBinaries()
    {
        QDir versions(QStringLiteral("/usr/lib/postgresql"));
        const QStringList found = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (auto it = found.crbegin(); it != found.crend(); ++it) {
            const QString bin = versions.filePath(*it + QStringLiteral("/bin"));
            if (QFile::exists(bin + QStringLiteral("/initdb")) && QFile::exists(bin + QStringLiteral("/pg_ctl")))
                return bin;
        }
        return {};
    }

    // The test process this cluster belongs to, written before the server starts.
    void writeOwner() const
    {
        QFile owner(m_dir.filePath(QLatin1String(kOwnerFile)));
        if (owner.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            owner.write(QByteArray::number(::getpid()));
    }

    // A test killed on its timeout never reaches the destructor: its server would run on and its
    // folder stay. The next cluster stops and removes every one whose test process is gone.
    void stopAbandonedClusters()
    {
        const QDir temp(QDir::tempPath());
        for (const QString &name : temp.entryList({QStringLiteral("selvane-pg-*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
            QDir cluster(temp.filePath(name));
            if (cluster == QDir(m_dir.path()))
                continue;
            QFile owner(cluster.filePath(QLatin1String(kOwnerFile)));
            if (!owner.open(QIODevice::ReadOnly))
                continue;
            const pid_t pid = pid_t(owner.readAll().trimmed().toLongLong());
            if (pid <= 0 || ::kill(pid, 0) == 0 || errno != ESRCH)
                continue;
            if (QFile::exists(cluster.filePath(QStringLiteral("data/postmaster.pid"))))
                runAs(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), cluster.filePath(QStringLiteral("data")),
                                                 QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("-w"),
                                                 QStringLiteral("stop")},
                      cluster.path());
            cluster.removeRecursively();
        }
    }

    bool handFolderToServerAccount()
    {
        if (::geteuid() != 0)
            return true;
        const passwd *nobody = ::getpwnam("nobody");
        if (!nobody) {
            m_error = QStringLiteral("running as root and no account 'nobody' to run the server as");
            return false;
        }
        if (::chown(QFile::encodeName(m_dir.path()).constData(), nobody->pw_uid, nobody->pw_gid) != 0) {
            m_error = QStringLiteral("cannot hand the cluster folder to 'nobody'");
            return false;
        }
        return true;
    }

    bool runServerProgram(const QString &name, const QStringList &arguments)
    {
        QString output;
        if (runAs(name, arguments, m_dir.path(), &output))
            return true;
        m_error = QStringLiteral("%1 failed: %2%3").arg(name, output, serverLog());
        return false;
    }

    // Runs a server program in folder, as the server's account when the test runs as root.
    bool runAs(const QString &name, const QStringList &arguments, const QString &folder, QString *output = nullptr) const
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setWorkingDirectory(folder);
        const QString program = m_binDir + u'/' + name;
        if (::geteuid() != 0)
            process.start(program, arguments);
        else
            process.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"), program} + arguments);
        const bool finished = process.waitForFinished(120000);
        if (output)
            *output = QString::fromLocal8Bit(process.readAll());
        return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    static constexpr const char *kOwnerFile = "test.pid";

    QTemporaryDir m_dir;
    QString m_binDir;
    QString m_error;
    bool m_started = false;
};

} // namespace testsupport
