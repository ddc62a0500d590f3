#pragma once
// A PostgreSQL server of the test's own, in a temporary folder, reachable only through a socket
// in that folder, with local connections trusted except for the role "kasiyer", which must give
// a password. Started with initdb and pg_ctl from Debian's server package; the server refuses to
// run as root, so under root (CI) it runs as "nobody". Stopped and removed at the end. The server
// package is installed by scripts/install-deps.sh: a test without it fails.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <unistd.h>

namespace testsupport {

class SocketOnlyServer {
public:
    SocketOnlyServer()
    {
        m_bin = serverBinFolder();
        if (m_bin.isEmpty()) {
            m_failure = QStringLiteral("no PostgreSQL server binaries under /usr/lib/postgresql");
            return;
        }
        if (!m_dir.isValid() || !handToServerAccount(m_dir.path()))
            return;
        if (!run(QStringLiteral("initdb"), {"-D", dataFolder(), "-U", "selvane", "--auth=trust", "-E", "UTF8",
                                            "--locale=C.UTF-8", "--no-sync"}))
            return;
        if (!writeAccessRules())
            return;
        m_running = run(QStringLiteral("pg_ctl"), {"-D", dataFolder(), "-l", m_dir.filePath("server.log"), "-w", "-o",
                                                   "-k " + m_dir.path() + " -c listen_addresses= -p 5432", "start"});
    }
    ~SocketOnlyServer()
    {
        if (m_running)
            run(QStringLiteral("pg_ctl"), {"-D", dataFolder(), "-m", "immediate", "-w", "stop"});
    }
    SocketOnlyServer(const SocketOnlyServer &) = delete;
    SocketOnlyServer &operator=(const SocketOnlyServer &) = delete;

    bool isRunning() const { return m_running; }
    // Runs SQL as the server's superuser "selvane" through psql; false with the failure kept.
    bool runSql(const QString &sql)
    {
        return run(QStringLiteral("psql"), {"-X", "-q", "-v", "ON_ERROR_STOP=1", "-h", m_dir.path(), "-p", "5432", "-U",
                                            "selvane", "-d", "postgres", "-c", sql});
    }
    QString failure() const { return m_failure; }
    QString socketFolder() const { return m_dir.path(); }
    QString connectionString(const QString &user = QStringLiteral("selvane"),
                             const QString &database = QStringLiteral("postgres")) const
    {
        return QStringLiteral("host=%1 port=5432 dbname=%2 user=%3").arg(m_dir.path(), database, user);
    }

private:
    static QString serverBinFolder()
    {
        const QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (auto it = versions.crbegin(); it != versions.crend(); ++it) {
            const QString bin = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(*it);
            if (QFile::exists(bin + QStringLiteral("/initdb")))
                return bin;
        }
        return {};
    }
    static bool asRoot() { return ::geteuid() == 0; }

    QString dataFolder() const { return m_dir.filePath(QStringLiteral("data")); }

    bool handToServerAccount(const QString &folder)
    {
        if (!asRoot())
            return true;
        if (QProcess::execute(QStringLiteral("chown"), {QStringLiteral("nobody:nogroup"), folder}) == 0)
            return true;
        m_failure = QStringLiteral("chown of the cluster folder failed");
        return false;
    }

    bool writeAccessRules()
    {
        QFile rules(dataFolder() + QStringLiteral("/pg_hba.conf"));
        if (!rules.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            m_failure = rules.errorString();
            return false;
        }
        rules.write("local all kasiyer scram-sha-256\nlocal all all trust\n");
        return true;
    }

    bool run(const QString &tool, const QStringList &arguments)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        QStringList command{m_bin + QLatin1Char('/') + tool};
        command << arguments;
        if (asRoot())
            command = QStringList{QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--")} + command;
        process.start(asRoot() ? QStringLiteral("runuser") : command.takeFirst(), command);
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            m_failure = tool + QStringLiteral(": ") + QString::fromLocal8Bit(process.readAll());
            return false;
        }
        return true;
    }

    QTemporaryDir m_dir;
    QString m_bin;
    QString m_failure;
    bool m_running = false;
};

} // namespace testsupport
