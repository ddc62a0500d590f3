// The server register's daily copy (pg_dump into the desk's backup folder), its restore, and an
// erasure that leaves no identity text in the server's table files.
#include "AnsweredQuestions.h"
#include "CapturedErrors.h"
#include "TestSupport.h"
#include "ThrowawayCluster.h"

#include "backup/BackupRetention.h"
#include "backup/DailyBackup.h"
#include "backup/ServerBackupFolder.h"
#include "backup/ServerBackupRestore.h"
#include "backup/ServerDailyBackup.h"
#include "backup/ServerDump.h"
#include "db/AppError.h"
#include "db/Database.h"
#include "db/RegisterStorage.h"
#include "postgres/PgConnection.h"
#include "postgres/PgEngineConnection.h"
#include "postgres/PgRegisterStorage.h"
#include "privacy/StayErasure.h"
#include "server/NotificationWriterDesk.h"
#include "server/ServerConnectionSetting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <sys/stat.h>

namespace {

const QDate kToday(2026, 12, 13);

int modeOf(const QString &path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A program named like the server's tool, found first on PATH while the object lives.
class FakeTool {
public:
    FakeTool(const QString &name, const QByteArray &script) : m_oldPath(qgetenv("PATH"))
    {
        QFile file(m_dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + script);
        file.close();
        QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        qputenv("PATH", QFile::encodeName(m_dir.path()) + ':' + m_oldPath);
    }
    ~FakeTool() { qputenv("PATH", m_oldPath); }
    FakeTool(const FakeTool &) = delete;
    FakeTool &operator=(const FakeTool &) = delete;

private:
    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};

} // namespace

class TestServerBackup : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::ThrowawayCluster> m_cluster;
    int m_databases = 0;

    // A new server register with one facility and one room.
    QString newRegister()
    {
        const QString info = m_cluster->createDatabase(QStringLiteral("kayit%1").arg(++m_databases));
        Database db;
        db.open(std::make_unique<PgEngineConnection>(info), info);
        db.execute(QStringLiteral("INSERT INTO TESISLER(TESISKODU,TESISBOLGE,TESISADI) VALUES(7,'P','Otel Çınar')"));
        db.execute(QStringLiteral("INSERT INTO ODAEV(_IDTESISLER,ODAEVNO) VALUES(1,'12')"));
        return info;
    }

    static void open(Database &db, const QString &info) { db.open(std::make_unique<PgEngineConnection>(info), info); }

    static qint64 addStay(Database &db, const QString &tag, const QString &arrival, const QString &departure)
    {
        db.execute(QStringLiteral(
                       "INSERT INTO MISAFIR(_IDODAEV,KIMLIKTURU,KIMLIKSERINO,UYRUGU,TCNO,ADI,SOYADI,BABAADI,CINSIYET,"
                       "MEDENIDURUM,DOGUMYERI,DOGUMTARIHI,IKAMETADRESI,GELISTARIH,GELISSAAT,AYRILISTARIH,AYRILISSAAT,NOTLAR) "
                       "VALUES(1,'N',:seri,'TC',NULL,:adi,:soyadi,:baba,'K','E',:dy,'1985-04-23',:adres,:gt,'10:00:00.000',"
                       ":at,'11:00:00.000',:notlar)"),
                   {{QStringLiteral("seri"), QStringLiteral("SR") + tag}, {QStringLiteral("adi"), QStringLiteral("ADI") + tag},
                    {QStringLiteral("soyadi"), QStringLiteral("SOYADI") + tag}, {QStringLiteral("baba"), QStringLiteral("BABA") + tag},
                    {QStringLiteral("dy"), QStringLiteral("DOGYER") + tag}, {QStringLiteral("adres"), QStringLiteral("ADRES") + tag},
                    {QStringLiteral("gt"), arrival}, {QStringLiteral("at"), departure},
                    {QStringLiteral("notlar"), QStringLiteral("NOT") + tag}});
        // A plain statement hands no new key back on the server; the newest is the highest.
        return db.scalar(QStringLiteral("SELECT max(IDMISAFIR) FROM MISAFIR")).toLongLong();
    }

    // Every row of the stays and the erasure records, as text, in key order.
    static QStringList rowsOf(const QString &info)
    {
        const PgConnection connection(info);
        QStringList rows;
        for (const char *table : {"MISAFIR", "SILINENLER", "ODAEV", "TESISLER"}) {
            const QString sql = QStringLiteral("SELECT t::text FROM %1 t ORDER BY 1").arg(QLatin1String(table));
            const PgResult result = connection.run(sql);
            for (int row = 0; row < result.rowCount(); ++row)
                rows << QLatin1String(table) + u':' + result.value(row, 0).toString();
        }
        return rows;
    }

    // The pages of the stays table, its indexes and its long-value table that hold `text`.
    static int pagesHolding(const PgConnection &connection, const QString &text)
    {
        return connection
            .scalar(QStringLiteral(
                        "SELECT count(*) FROM pg_class c "
                        "CROSS JOIN LATERAL generate_series(0, (pg_relation_size(c.oid) / 8192)::int - 1) AS b "
                        "WHERE (c.oid = 'misafir'::regclass "
                        "   OR c.oid IN (SELECT indexrelid FROM pg_index WHERE indrelid = 'misafir'::regclass) "
                        "   OR c.oid = (SELECT reltoastrelid FROM pg_class WHERE oid = 'misafir'::regclass)) "
                        "AND position(convert_to($1, 'UTF8') IN get_raw_page(c.oid::regclass::text, b)) > 0"),
                    {text})
            .toInt();
    }

private slots:
    void initTestCase()
    {
        testsupport::pinTurkishLocale();
        m_cluster = std::make_unique<testsupport::ThrowawayCluster>();
        QVERIFY2(m_cluster->error().isEmpty(), qPrintable(m_cluster->error()));
    }
    void cleanupTestCase() { m_cluster.reset(); }

    // The day's copy is an owner-only file that pg_restore reads back, made once a day; the
    // erasure's demand for a copy of today finds it (and makes it when there is none).
    void theDailyCopyIsOwnerOnlyAndReadable()
    {
        testsupport::ScopedWorkDir dir;
        const QString registerPath = dir.filePath(QStringLiteral("qrt.db"));
        Database db;
        open(db, newRegister());
        addStay(db, QStringLiteral("Kopya"), QStringLiteral("2026-12-01"), QStringLiteral("2026-12-03"));

        QCOMPARE(ServerDailyBackup::makeCopy(db, registerPath, kToday), ServerDailyBackup::Outcome::Made);
        const ServerBackupFolder folder(registerPath);
        const QString copy = folder.copyPathFor(kToday);
        QCOMPARE(QFileInfo(copy).fileName(), QStringLiteral("qrt-20261213.dump"));
        QCOMPARE(modeOf(copy), 0600);
        QCOMPARE(modeOf(folder.path()), 0700);
        QCOMPARE(ServerDump::listProblem(copy), QString());
        QCOMPARE(namesIn(folder.path()), QStringList{QStringLiteral("qrt-20261213.dump")});
        QCOMPARE(ServerDailyBackup::makeCopy(db, registerPath, kToday), ServerDailyBackup::Outcome::AlreadyMadeToday);

        // The erasure's copy of today, for the real date.
        DailyBackup::requireCopyOfToday(registerPath, &db);
        QVERIFY(QFileInfo::exists(folder.copyPathFor(QDate::currentDate())));
        QCOMPARE(ServerDump::listProblem(folder.copyPathFor(QDate::currentDate())), QString());
    }

    // At start only the desk that writes the notification files takes the server's copy; an
    // embedded register keeps its own daily copy and is left alone here.
    void onlyTheWriterDeskCopiesAtStart()
    {
        testsupport::ScopedWorkDir dir;
        const QString registerPath = dir.filePath(QStringLiteral("qrt.db"));
        const QString info = newRegister();
        Database db;
        open(db, info);
        const ServerBackupFolder folder(registerPath);

        NotificationWriterDesk::use(ServerConnectionSetting::connectionString(info, false));
        QCOMPARE(ServerDailyBackup::atWriterDeskStart(db, registerPath), ServerDailyBackup::Outcome::Skipped);
        QVERIFY(!QFileInfo::exists(folder.path()));

        NotificationWriterDesk::use(ServerConnectionSetting::connectionString(info, true));
        QCOMPARE(ServerDailyBackup::atWriterDeskStart(db, registerPath), ServerDailyBackup::Outcome::Made);
        QVERIFY(QFileInfo::exists(folder.copyPathFor(QDate::currentDate())));
        QCOMPARE(ServerDailyBackup::atWriterDeskStart(db, registerPath), ServerDailyBackup::Outcome::AlreadyMadeToday);

        Database embedded;
        embedded.open(dir.filePath(QStringLiteral("baska.db")));
        QCOMPARE(ServerDailyBackup::atWriterDeskStart(embedded, registerPath), ServerDailyBackup::Outcome::Skipped);
        NotificationWriterDesk::forget();
    }

    // A copy under the day's name that pg_restore cannot read is set aside and made again; the
    // copies no longer kept go, as with the copies of a register file, and a register file's
    // copies in the same folder are left alone.
    void theKeepingRulesApply()
    {
        testsupport::ScopedWorkDir dir;
        testsupport::CapturedErrors errors;
        const QString registerPath = dir.filePath(QStringLiteral("qrt.db"));
        Database db;
        open(db, newRegister());
        const ServerBackupFolder folder(registerPath);
        QCOMPARE(ServerDailyBackup::makeCopy(db, registerPath, kToday.addDays(-1)), ServerDailyBackup::Outcome::Made);
        const QString sound = folder.copyPathFor(kToday.addDays(-1));
        QList<QDate> days{kToday.addDays(-1)};
        for (int back = 2; back < 400; back += 7) {
            const QDate day = kToday.addDays(-back);
            QVERIFY(QFile::copy(sound, folder.copyPathFor(day)));
            days << day;
        }
        QFile registerFileCopy(QDir(folder.path()).filePath(QStringLiteral("qrt-20250101.db")));
        QVERIFY(registerFileCopy.open(QIODevice::WriteOnly));
        registerFileCopy.close();
        QFile broken(folder.copyPathFor(kToday));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("yarım kalmış kopya");
        broken.close();

        QCOMPARE(ServerDailyBackup::makeCopy(db, registerPath, kToday), ServerDailyBackup::Outcome::Made);
        QCOMPARE(ServerDump::listProblem(folder.copyPathFor(kToday)), QString());
        QCOMPARE(errors.messages.size(), 1);
        QVERIFY2(errors.messages.first().contains(QStringLiteral("bozuk")), qPrintable(errors.messages.first()));

        days << kToday;
        const QList<QDate> removed = BackupRetention::toRemove(days);
        QVERIFY(!removed.isEmpty());
        for (const QDate &day : days)
            QCOMPARE(QFileInfo::exists(folder.copyPathFor(day)), !removed.contains(day));
        QVERIFY(registerFileCopy.exists());
        const QStringList setAside = QDir(folder.path()).entryList({QStringLiteral("qrt-20261213.bozuk-*.dump")});
        QCOMPARE(setAside.size(), 1);
    }

    void aFailedDumpCountsAsNoCopy_data()
    {
        QTest::addColumn<QByteArray>("fakeDump");
        QTest::addColumn<QString>("expectedText");
        QTest::newRow("pg_dump fails") << QByteArray("echo 'pg_dump: error: connection to server failed: FATAL:  sahte hata' >&2\nexit 1\n")
                                       << QStringLiteral("pg_dump: error: connection to server failed: FATAL:  sahte hata");
        // A tool that reports success but wrote no copy pg_restore can read.
        QTest::newRow("pg_dump writes junk") << QByteArray("for a; do case $a in --file=*) echo junk > \"${a#--file=}\";; esac; done\nexit 0\n")
                                             << QStringLiteral("pg_restore");
        QTest::newRow("pg_dump missing") << QByteArray() << QStringLiteral("pg_dump çalıştırılamadı");
    }
    void aFailedDumpCountsAsNoCopy()
    {
        QFETCH(QByteArray, fakeDump);
        QFETCH(QString, expectedText);
        testsupport::ScopedWorkDir dir;
        const QString registerPath = dir.filePath(QStringLiteral("qrt.db"));
        Database db;
        open(db, newRegister());
        std::unique_ptr<FakeTool> fake;
        QByteArray oldPath = qgetenv("PATH");
        if (fakeDump.isEmpty())
            qputenv("PATH", QFile::encodeName(dir.path()));
        else
            fake = std::make_unique<FakeTool>(QStringLiteral("pg_dump"), fakeDump);

        QString message;
        try {
            ServerDailyBackup::makeCopy(db, registerPath, kToday);
        } catch (const AppError &error) {
            message = error.message();
        }
        qputenv("PATH", oldPath);
        QVERIFY2(message.startsWith(QStringLiteral("Günün yedeği alınamadı: yedek/qrt-20261213.dump")), qPrintable(message));
        QVERIFY2(message.contains(expectedText), qPrintable(message));
        QCOMPARE(namesIn(ServerBackupFolder(registerPath).path()), QStringList());
    }

    // The real pg_dump given a database that is not there: its own words reach the operator.
    void aWrongDatabaseIsReportedWithTheToolsText()
    {
        testsupport::ScopedWorkDir dir;
        const PgConnection connection(newRegister());
        PgRegisterStorage storage(connection, m_cluster->connectionString(QStringLiteral("olmayan_kayit")));
        const QString target = dir.filePath(QStringLiteral("kopya.dump"));
        QFile(target).open(QIODevice::WriteOnly);
        try {
            storage.copyTo(target, nullptr);
            QFAIL("a copy of a database that does not exist");
        } catch (const AppError &error) {
            QVERIFY2(error.message().contains(QStringLiteral("\"olmayan_kayit\" does not exist")), qPrintable(error.message()));
        }
    }

    // A restore while another desk is connected is refused and changes nothing; with the desks
    // closed the rows come back exactly, the state before it is kept as a copy of its own, and a
    // stay erased after the copy was taken stays erased.
    void aRestoreBringsTheRowsBackExactly()
    {
        testsupport::ScopedWorkDir dir;
        const QString registerPath = dir.filePath(QStringLiteral("qrt.db"));
        const QString info = newRegister();
        QString copy;
        qint64 erasedLater = 0;
        QStringList atCopy;
        {
            Database db;
            open(db, info);
            addStay(db, QStringLiteral("Birinci"), QStringLiteral("2026-11-01"), QStringLiteral("2026-11-03"));
            const qint64 second = addStay(db, QStringLiteral("İkinci"), QStringLiteral("2026-11-02"), QStringLiteral("2026-11-05"));
            erasedLater = addStay(db, QStringLiteral("Üçüncü"), QStringLiteral("2026-11-02"), QStringLiteral("2026-11-04"));
            QCOMPARE(ServerDailyBackup::makeCopy(db, registerPath, kToday), ServerDailyBackup::Outcome::Made);
            copy = ServerBackupFolder(registerPath).copyPathFor(kToday);
            atCopy = rowsOf(info);

            db.execute(QStringLiteral("UPDATE MISAFIR SET ADI='Değişti' WHERE IDMISAFIR=:id"), {{QStringLiteral("id"), second}});
            db.execute(QStringLiteral("DELETE FROM MISAFIR WHERE IDMISAFIR=1"));
            addStay(db, QStringLiteral("Sonradan"), QStringLiteral("2026-12-10"), QStringLiteral("2026-12-12"));
            QCOMPARE(StayErasure::erase(db, {erasedLater}, QChar(StayErasure::kOnRequest), kToday), QList<qint64>{erasedLater});

            const QStringList before = rowsOf(info);
            QString refused;
            try {
                ServerBackupRestore::restore(info, registerPath, copy, QDateTime(kToday, QTime(9, 30)));
            } catch (const AppError &error) {
                refused = error.message();
            }
            QVERIFY2(refused.contains(QStringLiteral("başka bağlantı")), qPrintable(refused));
            QCOMPARE(rowsOf(info), before);
        }

        const QString kept = ServerBackupRestore::restore(info, registerPath, copy, QDateTime(kToday, QTime(9, 30)));
        QCOMPARE(QFileInfo(kept).fileName(), QStringLiteral("qrt-geri-yukleme-oncesi-20261213-093000.dump"));
        QCOMPARE(modeOf(kept), 0600);
        QCOMPARE(ServerDump::listProblem(kept), QString());

        Database db;
        open(db, info);
        QCOMPARE(db.scalar(QStringLiteral("SELECT ADI FROM MISAFIR WHERE IDMISAFIR=:id"), {{QStringLiteral("id"), erasedLater}}).toString(),
                 StayErasure::kErasedText);
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM SILINENLER WHERE _IDMISAFIR=:id"), {{QStringLiteral("id"), erasedLater}}).toInt(), 1);
        // Every other row is the copy's, to the byte.
        QStringList expected;
        for (const QString &row : atCopy) {
            if (!row.startsWith(QStringLiteral("MISAFIR:(%1,").arg(erasedLater)))
                expected << row;
        }
        QStringList restored;
        for (const QString &row : rowsOf(info)) {
            if (!row.startsWith(QStringLiteral("MISAFIR:(%1,").arg(erasedLater)) && !row.startsWith(QStringLiteral("SILINENLER:")))
                restored << row;
        }
        QCOMPARE(restored, expected);
        // New keys continue past the copy's.
        const qint64 next = addStay(db, QStringLiteral("Yeni"), QStringLiteral("2026-12-13"), QStringLiteral("2026-12-14"));
        QVERIFY(next > erasedLater);

        // The restore itself can be undone from the state it kept.
        db.close();
        ServerBackupRestore::restore(info, registerPath, kept, QDateTime(kToday, QTime(9, 45)));
        Database undone;
        open(undone, info);
        QCOMPARE(undone.scalar(QStringLiteral("SELECT count(*) FROM MISAFIR WHERE ADI='Değişti'")).toInt(), 1);
    }

    void aRestoreRefusesAnUnreadableCopy()
    {
        testsupport::ScopedWorkDir dir;
        const QString info = newRegister();
        const QString registerPath = dir.filePath(QStringLiteral("qrt.db"));
        QFile junk(dir.filePath(QStringLiteral("qrt-20261213.dump")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("bu bir kopya değil");
        junk.close();
        const QStringList before = rowsOf(info);
        QVERIFY_THROWS_EXCEPTION(AppError, ServerBackupRestore::restore(info, registerPath, junk.fileName(), QDateTime::currentDateTime()));
        QCOMPARE(rowsOf(info), before);
        QVERIFY(!QFileInfo::exists(ServerBackupFolder(registerPath).path()));
    }

    // The server keeps an old version of every changed row until VACUUM; after an erasure none of
    // the erased texts is left in the pages of the stays table, its indexes or its long values.
    void anErasureLeavesNoIdentityTextInTheTable()
    {
        const QString info = newRegister();
        const PgConnection admin(info);
        admin.run(QStringLiteral("CREATE EXTENSION IF NOT EXISTS pageinspect"));
        Database db;
        open(db, info);
        const qint64 erased = addStay(db, QStringLiteral("Gizli"), QStringLiteral("2025-01-01"), QStringLiteral("2025-01-03"));
        const qint64 kept = addStay(db, QStringLiteral("Kalan"), QStringLiteral("2025-01-01"), QStringLiteral("2025-01-03"));
        admin.run(QStringLiteral("CHECKPOINT"));

        // The test sees an old row version: an update alone leaves the text in the table's pages.
        db.execute(QStringLiteral("UPDATE MISAFIR SET NOTLAR='x' WHERE IDMISAFIR=:id"), {{QStringLiteral("id"), kept}});
        QVERIFY(pagesHolding(admin, QStringLiteral("NOTKalan")) > 0);
        // The newest versions lie lowest in a page, where a plain VACUUM's tidying of the page
        // leaves their bytes in the freed space: the erased stay's identity has one there.
        db.execute(QStringLiteral("UPDATE MISAFIR SET GELISSAAT='10:30:00.000' WHERE IDMISAFIR=:id"), {{QStringLiteral("id"), erased}});

        QCOMPARE(StayErasure::erase(db, {erased}, QChar(StayErasure::kOnRequest), kToday), QList<qint64>{erased});
        for (const QString &text : {QStringLiteral("SRGizli"), QStringLiteral("ADIGizli"), QStringLiteral("SOYADIGizli"),
                                    QStringLiteral("BABAGizli"), QStringLiteral("DOGYERGizli"), QStringLiteral("ADRESGizli"),
                                    QStringLiteral("NOTGizli"), QStringLiteral("NOTKalan")})
            QVERIFY2(pagesHolding(admin, text) == 0, qPrintable(text));
        QVERIFY(pagesHolding(admin, QStringLiteral("ADIKalan")) > 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM SILINENLER WHERE _IDMISAFIR=:id"), {{QStringLiteral("id"), erased}}).toInt(), 1);
    }

    // Another desk in the middle of reading the stays: the rebuild does not wait for it (which
    // would hold every desk up behind it); the old versions are removed without the rebuild and
    // the operator is told what is left to do.
    void aBusyTableIsVacuumedAndTheOperatorTold()
    {
        const QString info = newRegister();
        Database db;
        open(db, info);
        addStay(db, QStringLiteral("Meşgul"), QStringLiteral("2025-01-01"), QStringLiteral("2025-01-03"));
        db.execute(QStringLiteral("UPDATE MISAFIR SET NOTLAR='x'"));
        const PgConnection otherDesk(info);
        otherDesk.run(QStringLiteral("BEGIN"));
        otherDesk.run(QStringLiteral("SELECT count(*) FROM MISAFIR"));

        testsupport::AnsweredQuestions questions;
        QVERIFY(!db.storage().compact());
        QCOMPARE(questions.asked.size(), 1);
        QVERIFY2(questions.asked.first().text.contains(QStringLiteral("VACUUM FULL MISAFIR")), qPrintable(questions.asked.first().text));
        otherDesk.run(QStringLiteral("COMMIT"));

        questions.asked.clear();
        QVERIFY(db.storage().compact());
        QVERIFY(questions.asked.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestServerBackup)
#include "tst_serverbackup.moc"
