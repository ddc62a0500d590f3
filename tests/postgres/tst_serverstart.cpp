// A desk whose folder holds a server setting opens the server register at start, the same way
// for every start of that desk; without a setting nothing changes, and a desk meant for the server
// never falls back to a register file of its own.
#include "CapturedErrors.h"
#include "TestSupport.h"
#include "ThrowawayCluster.h"

#include "db/Database.h"
#include "db/SqlDialect.h"
#include "registermodule/RegisterModule.h"
#include "postgres/PgEngineConnection.h"
#include "server/NotificationWriterDesk.h"
#include "server/ServerConnectionSetting.h"
#include "server/WriterDeskClaim.h"

#include <QFile>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestServerStart : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::ThrowawayCluster> m_cluster;

private slots:
    void initTestCase()
    {
        testsupport::pinTurkishLocale();
        m_cluster = std::make_unique<testsupport::ThrowawayCluster>();
        QVERIFY2(m_cluster->error().isEmpty(), qPrintable(m_cluster->error()));
    }
    void cleanupTestCase() { m_cluster.reset(); }

    // The first desk finds an empty database and makes the register in it; a second start (the
    // scheduled run, another desk) finds it as it was left, with nothing added twice.
    void deskOpensTheServerRegisterOfItsSetting()
    {
        const QString connection = m_cluster->createDatabase(u"startregister"_s);
        testsupport::ScopedWorkDir dir;
        ServerConnectionSetting::fromTyped(connection, true).save(dir.path());
        const testsupport::CapturedErrors errors;
        int nationalities = 0;
        {
            RegisterModule module;
            QVERIFY2(errors.messages.isEmpty(), qPrintable(errors.messages.join(u'\n')));
            Database &db = *module.dbMain();
            QVERIFY(db.isOpen());
            QCOMPARE(db.dialect().engineName(), u"PostgreSQL"_s);
            QCOMPARE(db.fileName(), connection);
            nationalities = db.scalar(u"SELECT COUNT(*) FROM UYRUK"_s).toInt();
            QVERIFY(nationalities > 100);
            QVERIFY(module.fdqry_uyruk()->isOpen());
            db.execute(u"INSERT INTO TESISLER(TESISKODU,TESISBOLGE,TESISADI,TESISAKTIF) VALUES (11,'P','Zeytin Otel',1)"_s);
        }
        {
            RegisterModule again;
            QVERIFY2(errors.messages.isEmpty(), qPrintable(errors.messages.join(u'\n')));
            Database &db = *again.dbMain();
            QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM UYRUK"_s).toInt(), nationalities);
            QCOMPARE(db.scalar(u"SELECT TESISADI FROM TESISLER"_s).toString(), u"Zeytin Otel"_s);
        }
        // The register is on the server: no file register appears in the desk's folder.
        QVERIFY(!QFile::exists(dir.filePath(u"qrt.db"_s)));
    }

    // A server that cannot be reached stops the start with the reason in Turkish and the
    // server's own words; the desk does not quietly make a qrt.db and work alone.
    void unreachableServerIsReportedWithoutFallingBack()
    {
        testsupport::ScopedWorkDir dir;
        ServerConnectionSetting::fromTyped(u"host=%1 port=1 dbname=yok"_s.arg(dir.path()), true).save(dir.path());
        const testsupport::CapturedErrors errors;
        RegisterModule module;
        QVERIFY(!module.dbMain()->isOpen());
        QCOMPARE(errors.messages.size(), 1);
        QVERIFY2(errors.messages.first().startsWith(u"Sunucudaki kayıt defterine bağlanılamadı ("_s), qPrintable(errors.messages.first()));
        QVERIFY(!QFile::exists(dir.filePath(u"qrt.db"_s)));
    }

    // Two desks both set to write: the one that runs first writes, the second writes nothing and
    // says why; once the first has ended, the next start of the second writes again.
    void onlyOneWritingDeskWritesAtATime()
    {
        const QString connection = m_cluster->createDatabase(u"twowriters"_s);
        const ServerConnectionSetting writer = ServerConnectionSetting::fromTyped(connection, true);
        const auto deskOpen = [&] {
            auto db = std::make_unique<Database>();
            db->open(std::make_unique<PgEngineConnection>(connection), connection);
            NotificationWriterDesk::use(writer);
            return db;
        };
        auto first = deskOpen();
        QCOMPARE(WriterDeskClaim::claim(*first), QString());
        QVERIFY(NotificationWriterDesk::writes());

        auto second = deskOpen();
        QCOMPARE(WriterDeskClaim::claim(*second), WriterDeskClaim::anotherWriterText());
        QVERIFY(!NotificationWriterDesk::writes());
        QCOMPARE(NotificationWriterDesk::refusal(), WriterDeskClaim::anotherWriterText());

        // A desk that does not write claims nothing and leaves the lock alone.
        NotificationWriterDesk::use(ServerConnectionSetting::fromTyped(connection, false));
        QCOMPARE(WriterDeskClaim::claim(*second), QString());

        first.reset();
        second.reset();
        auto again = deskOpen();
        QCOMPARE(WriterDeskClaim::claim(*again), QString());
        QVERIFY(NotificationWriterDesk::writes());
        NotificationWriterDesk::forget();
    }

    // Without a setting the desk opens qrt.db in its folder, as always.
    void noSettingOpensTheRegisterFile()
    {
        testsupport::ScopedWorkDir dir;
        const testsupport::CapturedErrors errors;
        RegisterModule module;
        QVERIFY2(errors.messages.isEmpty(), qPrintable(errors.messages.join(u'\n')));
        QCOMPARE(module.dbMain()->dialect().engineName(), u"SQLite"_s);
        QVERIFY(QFile::exists(dir.filePath(u"qrt.db"_s)));
    }
};

QTEST_GUILESS_MAIN(TestServerStart)
#include "tst_serverstart.moc"
