// Trying a desk's connection against a server of the test's own: what the operator reads when it
// works, when the server says no, when libpq cannot reach it, and when the server is too old.
#include "server/ServerConnectionCheck.h"

#include "TestSupport.h"
#include "SocketOnlyServer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

class TestServerConnectionCheck : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        testsupport::pinTurkishLocale();
        // Nothing of the machine's own client settings may take part.
        for (const char *name : {"PGHOST", "PGPORT", "PGUSER", "PGDATABASE", "PGSERVICE", "PGSSLMODE"})
            qunsetenv(name);
        qputenv("PGPASSFILE", m_empty.filePath(u"no-pgpass"_s).toUtf8());
        qputenv("PGSERVICEFILE", m_empty.filePath(u"pg_service.conf"_s).toUtf8());
        m_cluster = std::make_unique<testsupport::SocketOnlyServer>();
        QVERIFY2(m_cluster->isRunning(), qPrintable(m_cluster->failure()));
        QFile services(m_empty.filePath(u"pg_service.conf"_s));
        QVERIFY(services.open(QIODevice::WriteOnly));
        services.write(u"[selvane-deneme]\nhost=%1\nport=5432\ndbname=postgres\nuser=selvane\n"_s
                           .arg(m_cluster->socketFolder()).toUtf8());
        services.close();
        QVERIFY2(m_cluster->runSql(u"CREATE ROLE kasiyer LOGIN PASSWORD 'gizli'"_s), qPrintable(m_cluster->failure()));
    }

    void cleanupTestCase() { m_cluster.reset(); }

    void tries_data()
    {
        QTest::addColumn<QString>("typed"); // %1: the cluster's socket folder
        QTest::addColumn<bool>("usable");
        QTest::addColumn<QStringList>("textParts");
        QTest::newRow("connection string")
            << "host=%1 port=5432 dbname=postgres user=selvane" << true
            << QStringList{u"Bağlantı kuruldu: PostgreSQL 1"_s, u"veritabanı \"postgres\", kullanıcı \"selvane\""_s,
                           u"yerel soket"_s, u"bağlantı şifresiz"_s};
        QTest::newRow("service name") << "selvane-deneme" << true << QStringList{u"Bağlantı kuruldu: PostgreSQL"_s};
        QTest::newRow("address") << "postgresql:///postgres?host=%1&port=5432&user=selvane" << true
                                 << QStringList{u"Bağlantı kuruldu: PostgreSQL"_s};
        QTest::newRow("database missing") << "host=%1 port=5432 dbname=kayitlar user=selvane" << false
                                          << QStringList{u"Sunucuya bağlanılamadı ("_s, u"kayitlar"_s};
        QTest::newRow("password wanted, none in .pgpass")
            << "host=%1 port=5432 dbname=postgres user=kasiyer" << false
            << QStringList{u"Sunucuya bağlanılamadı ("_s, u"~/.pgpass"_s};
        QTest::newRow("nobody listening") << "host=%1/yok port=5432 dbname=postgres" << false
                                          << QStringList{u"Sunucuya bağlanılamadı ("_s, u"/yok"_s};
        QTest::newRow("service unknown") << "bilinmeyen-servis" << false
                                         << QStringList{u"Sunucuya bağlanılamadı ("_s, u"bilinmeyen-servis"_s};
        QTest::newRow("password typed: not tried") << "host=%1 port=5432 dbname=postgres user=kasiyer password=gizli"
                                                   << false << QStringList{u"parola (password)"_s};
    }

    void tries()
    {
        QFETCH(QString, typed);
        QFETCH(bool, usable);
        QFETCH(QStringList, textParts);
        const QString connection = typed.contains(u"%1"_s) ? typed.arg(m_cluster->socketFolder()) : typed;
        const ServerConnectionCheck::Result result =
            ServerConnectionCheck::run(ServerConnectionSetting::fromTyped(connection, true));
        QCOMPARE(result.usable, usable);
        QCOMPARE(result.serverVersion >= ServerConnectionCheck::kOldestServerVersion, usable);
        for (const QString &part : textParts)
            QVERIFY2(result.text.contains(part), qPrintable(result.text));
    }

    void nothingTypedIsNotTried()
    {
        const ServerConnectionCheck::Result result = ServerConnectionCheck::run(ServerConnectionSetting());
        QVERIFY(!result.usable);
        QCOMPARE(result.text, u"Sunucu bağlantısı girilmedi."_s);
    }

    void oldServersAreRefused_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("versionText");
        QTest::addColumn<bool>("refused");
        QTest::newRow("9.6") << 90624 << "9.6.24" << true;
        QTest::newRow("14 last") << 140010 << "14.10" << true;
        QTest::newRow("15.0") << 150000 << "15.0" << false;
        QTest::newRow("16") << 160002 << "16.2 (Debian 16.2-1)" << false;
    }

    void oldServersAreRefused()
    {
        QFETCH(int, version);
        QFETCH(QString, versionText);
        QFETCH(bool, refused);
        const QString refusal = ServerConnectionCheck::versionRefusal(version, versionText);
        QCOMPARE(!refusal.isEmpty(), refused);
        if (refused)
            QVERIFY2(refusal.contains(u"Sunucu PostgreSQL "_s + versionText + u"; Selvane en az PostgreSQL 15"_s),
                     qPrintable(refusal));
    }

private:
    QTemporaryDir m_empty;
    std::unique_ptr<testsupport::SocketOnlyServer> m_cluster;
};

QTEST_GUILESS_MAIN(TestServerConnectionCheck)
#include "tst_serverconnectioncheck.moc"
