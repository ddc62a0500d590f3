// The delivery of the notification files seen from inside the program: what a run's outcome
// tells a scheduler, the check of a written file, the facilities the main window warns about
// and the run that reports into a trace. The windows are tested in tst_deliverywindows.
#include "DeliveryFixture.h"
#include "TestSupport.h"

#include "db/Database.h"
#include "db/ErrorSink.h"
#include "ledger/DeliveryGaps.h"
#include "ledger/DeliveryLedgerSchema.h"
#include "delivery/MissedDayCatchUp.h"
#include "notify/ExportOutcome.h"
#include "ledger/NotificationFileCheck.h"
#include "ledger/NotificationLedger.h"
#include "delivery/UnattendedExport.h"
#include "notice/TransientMessage.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace deliverytest;

using Register = RegisterOf<>;

class TestDelivery : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { testsupport::pinTurkishLocale(); }

    // 0 only when every active facility got its file with every present guest; 2 when the run
    // ran but something is missing; 1 when it did not run at all.
    void exitStatusAndSummary_data()
    {
        QTest::addColumn<bool>("ran");
        QTest::addColumn<QList<FacilityDelivery>>("facilities");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("summary");
        QTest::newRow("all written") << true << QList<FacilityDelivery>{facility(u"A"_s, true, 3), facility(u"B"_s, true, 0)}
                                     << 0 << u"Selvane: Özet: 2 etkin tesis, 2 dosya yazıldı, 3 misafir bildirildi, 0 misafir bildirime yazılmadı."_s;
        QTest::newRow("no active facility") << true << QList<FacilityDelivery>{} << 0
                                            << u"Selvane: Özet: 0 etkin tesis, 0 dosya yazıldı, 0 misafir bildirildi, 0 misafir bildirime yazılmadı."_s;
        QTest::newRow("a facility without file") << true << QList<FacilityDelivery>{facility(u"A"_s, true, 3), facility(u"B"_s, false, 0)}
                                                 << 2 << u"Selvane: Özet: 2 etkin tesis, 1 dosya yazıldı, 3 misafir bildirildi, 0 misafir bildirime yazılmadı."_s;
        QTest::newRow("a guest left out") << true << QList<FacilityDelivery>{facility(u"A"_s, true, 3, 1)} << 2
                                          << u"Selvane: Özet: 1 etkin tesis, 1 dosya yazıldı, 3 misafir bildirildi, 1 misafir bildirime yazılmadı."_s;
        // The guests of a file that failed were built but never delivered.
        QTest::newRow("guests of a failed file") << true << QList<FacilityDelivery>{facility(u"A"_s, false, 4, 2)} << 2
                                                 << u"Selvane: Özet: 1 etkin tesis, 0 dosya yazıldı, 0 misafir bildirildi, 2 misafir bildirime yazılmadı."_s;
        QTest::newRow("did not run") << false << QList<FacilityDelivery>{} << 1
                                     << u"Selvane: Özet: bildirim yapılamadı, hiçbir dosya yazılmadı."_s;
    }
    void exitStatusAndSummary()
    {
        QFETCH(bool, ran);
        QFETCH(QList<FacilityDelivery>, facilities);
        QFETCH(int, status);
        QFETCH(QString, summary);
        ExportOutcome outcome;
        outcome.ran = ran;
        outcome.facilities = facilities;
        QCOMPARE(outcome.exitStatus(), status);
        QCOMPARE(outcome.summaryLine(), summary);
        QCOMPARE(outcome.allDelivered(), status == 0);
    }

    // A client folder others may write to is named in the trace of every run, and on screen once
    // while the program runs (not at every run from the same window).
    void riskyFolderIsShownOnceAndTracedEveryRun()
    {
        Register r;
        QTemporaryDir police;
        QVERIFY(QFile::setPermissions(police.path(), QFileDevice::Permissions(0x7777)));
        r.db().execute(u"UPDATE AYAR SET AKBXMLDIZIN=:p WHERE IDAYAR=1"_s, {{u"p"_s, police.path()}});
        r.addFacility(u"Güneş Pansiyon"_s);
        setMesajGosterStderrTrace(true);
        for (int run = 0; run < 2; ++run) {
            QStringList trace;
            QCOMPARE(runUnattendedExport(QChar(u'D'), [&](const QString &line) { trace << line; }), 0);
            QCOMPARE(trace.filter(u"yapışkan biti yok"_s).size(), 1);
            QVERIFY2(trace.first().startsWith(u"Selvane: [warn] AKBS klasörüne ("_s + police.path() + u") "_s),
                     qPrintable(trace.first()));
        }
        setMesajGosterStderrTrace(false);
        QCOMPARE(r.messages.filter(u"yapışkan biti yok"_s).size(), 1);
    }

    // The check reads the file again: gone, content changed after the hash line, a hash line
    // that is not the one the ledger recorded, no hash line, or all in order.
    void fileCheck_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no file
        QTest::addColumn<QString>("recorded");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("messageStart");
        const QByteArray document = "<Konaklama TesisKodu=\"5\" Tarih=\"2026-12-10 01:00:00\"/>";
        const QByteArray good = notificationBytes(document);
        const QString goodHash = QString::fromLatin1(QCryptographicHash::hash(document, QCryptographicHash::Md5).toHex().toUpper());
        QTest::newRow("intact") << good << goodHash << int(NotificationFileCheck::State::Intact)
                                << u"Dosya yerinde, karma satırı içerikle uyuşuyor."_s;
        QTest::newRow("one letter changed") << QByteArray(good).replace("TesisKodu=\"5\"", "TesisKodu=\"6\"") << goodHash
                                            << int(NotificationFileCheck::State::ContentChanged)
                                            << u"Dosya yerinde, ancak içeriği değişmiş"_s;
        QTest::newRow("line break added at the end") << good + "\r\n" << goodHash
                                                     << int(NotificationFileCheck::State::ContentChanged)
                                                     << u"Dosya yerinde, ancak içeriği değişmiş"_s;
        QTest::newRow("another file in its place") << notificationBytes("<Konaklama/>") << goodHash
                                                   << int(NotificationFileCheck::State::DiffersFromLedger)
                                                   << u"Dosya yerinde ve karma satırı içerikle uyuşuyor, ancak"_s;
        QTest::newRow("no hash line") << QByteArray("<?xml ?>\r\n" + document) << goodHash
                                      << int(NotificationFileCheck::State::NoHashLine) << u"Dosyada karma satırı yok"_s;
        QTest::newRow("gone") << QByteArray() << goodHash << int(NotificationFileCheck::State::Missing)
                              << u"Dosya yerinde yok"_s;
    }
    void fileCheck()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, recorded);
        QFETCH(int, state);
        QFETCH(QString, messageStart);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"20261210_010000T5P20261210_010001.xml"_s);
        if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        const NotificationFileCheck::Result result = NotificationFileCheck::verify(path, recorded);
        QCOMPARE(int(result.state), state);
        QVERIFY2(result.message.startsWith(messageStart), qPrintable(result.message));
    }

    // The main window warns about an active facility with no file written for yesterday, or
    // whose last run failed or left a guest out; inactive facilities never. A facility had to
    // have begun by yesterday (a stay or a ledger row) for yesterday's file to be missing.
    void facilitiesNeedingTheOperator_data()
    {
        QTest::addColumn<int>("stayDaysBack"); // the first stay's arrival; -1: no stay
        QTest::addColumn<QList<int>>("rows"); // per row: days back, written, left out
        QTest::addColumn<QString>("problem"); // empty: no warning
        QTest::newRow("stays since three days, nothing written") << 3 << QList<int>{} << u"dün için dosya yok"_s;
        QTest::newRow("created today, nothing at all") << -1 << QList<int>{} << QString();
        QTest::newRow("created today, a guest arrived today") << 0 << QList<int>{} << QString();
        QTest::newRow("created today, today's file written") << 0 << QList<int>{0, 1, 0} << QString();
        QTest::newRow("a guest since yesterday, only today's file") << 1 << QList<int>{0, 1, 0} << u"dün için dosya yok"_s;
        QTest::newRow("yesterday written") << -1 << QList<int>{1, 1, 0} << QString();
        QTest::newRow("yesterday and today written") << -1 << QList<int>{1, 1, 0, 0, 1, 0} << QString();
        QTest::newRow("only the day before") << -1 << QList<int>{2, 1, 0} << u"dün için dosya yok"_s;
        QTest::newRow("yesterday failed") << -1 << QList<int>{1, 0, 0} << u"dün için dosya yok, son bildirimde dosya yazılamadı"_s;
        QTest::newRow("failed today after yesterday's file") << -1 << QList<int>{1, 1, 0, 0, 0, 0}
                                                             << u"son bildirimde dosya yazılamadı"_s;
        QTest::newRow("a guest left out yesterday") << -1 << QList<int>{1, 1, 2} << u"son bildirimde 2 misafir yazılmadı"_s;
        QTest::newRow("left out, then all written") << -1 << QList<int>{1, 1, 2, 0, 1, 0} << QString();
    }
    void facilitiesNeedingTheOperator()
    {
        QFETCH(int, stayDaysBack);
        QFETCH(QList<int>, rows);
        QFETCH(QString, problem);
        Register r;
        const qint64 watched = r.addFacility(u"Güneş Pansiyon"_s);
        const qint64 closed = r.addFacility(u"Kapalı Otel"_s, false);
        r.addStay(closed, QDate::currentDate().addDays(-30));
        const QDate today = QDate::currentDate();
        if (stayDaysBack >= 0)
            r.addStay(watched, today.addDays(-stayDaysBack));
        for (int i = 0; i + 2 < rows.size(); i += 3)
            r.addLedgerRow(watched, today.addDays(-rows[i]), rows[i + 1] != 0, rows[i + 2]);
        const QList<DeliveryGaps::Gap> gaps = DeliveryGaps::find(r.db(), today);
        if (problem.isEmpty()) {
            QCOMPARE(gaps.size(), 0);
            return;
        }
        QCOMPARE(gaps.size(), 1);
        QCOMPARE(gaps[0].facilityId, watched);
        QCOMPARE(DeliveryGaps::describe(gaps), u"Bildirimi eksik tesisler: Güneş Pansiyon (%1)"_s.arg(problem));
    }

    void manyFacilitiesAreCountedNotListed()
    {
        QList<DeliveryGaps::Gap> gaps;
        for (int i = 1; i <= 7; ++i)
            gaps << DeliveryGaps::Gap{i, u"Ev %1"_s.arg(i), u"dün için dosya yok"_s};
        QCOMPARE(DeliveryGaps::describe(gaps),
                 u"Bildirimi eksik tesisler: Ev 1 (dün için dosya yok), Ev 2 (dün için dosya yok), Ev 3 (dün için "
                 "dosya yok), Ev 4 (dün için dosya yok), Ev 5 (dün için dosya yok) ve 2 tesis daha"_s);
    }

    // A facility that missed nights gets the file of each day since its last written one, oldest
    // first, with that day's guests, marked late in the ledger; a facility that never had a file
    // written is left to the bar, and one that cannot be written is tried once a day. No message
    // window waits meanwhile, and the bar names the late files.
    void missedDaysAreWrittenLate()
    {
        Register r;
        QTemporaryDir police;
        r.setPoliceFolder(police.path());
        const QDate today = QDate::currentDate();
        const qint64 sun = r.addFacility(u"Güneş Pansiyon"_s);
        r.addStay(sun, today.addDays(-5));
        r.addLedgerRow(sun, today.addDays(-5), true, 0);
        r.addLedgerRow(sun, today.addDays(-4), true, 0);
        r.addLedgerRow(sun, today.addDays(-3), false, 0); // the run failed that night
        // A facility whose code was cleared after its file of the day before yesterday.
        r.db().execute(u"INSERT INTO TESISLER (TESISKODU,TESISBOLGE,TESISADI) VALUES (0,'P','Kodsuz Ev')"_s);
        const qint64 noCode = r.db().lastInsertRowId();
        r.addStay(noCode, today.addDays(-1));
        r.addLedgerRow(noCode, today.addDays(-2), true, 0);
        // Guests since last week, never a file: nothing to catch up, the bar names it.
        r.db().execute(u"INSERT INTO TESISLER (TESISKODU,TESISBOLGE,TESISADI) VALUES (6,'P','Yeni Ev')"_s);
        const qint64 never = r.db().lastInsertRowId();
        r.addStay(never, today.addDays(-6));

        QStringList trace;
        const auto collect = [&](const QString &line) { trace << line; };
        const MissedDayCatchUp::Result result = MissedDayCatchUp::run(r.db(), today, u'A', collect);
        QVERIFY(result.ran);
        QCOMPARE(result.days.size(), 3);
        QCOMPARE(result.filesWritten(), 3);
        QCOMPARE(result.filesNotWritten(), 1);
        QVERIFY(!result.allDelivered());
        QVERIFY2(r.messages.isEmpty(), qPrintable(r.messages.join(u" | "_s)));

        const QStringList files = QDir(police.path()).entryList({u"*.xml"_s}, QDir::Files, QDir::Name);
        QCOMPARE(files.size(), 3);
        const QList<QDate> missed{today.addDays(-3), today.addDays(-2), today.addDays(-1)};
        for (int i = 0; i < missed.size(); ++i) {
            QVERIFY2(files[i].startsWith(missed[i].toString(u"yyyyMMdd_"_s)) && files[i].contains(u"T5P"_s),
                     qPrintable(files[i]));
            QFile file(QDir(police.path()).filePath(files[i]));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY(file.readAll().contains("Schmidt"));
        }
        QCOMPARE(r.db().scalar(u"SELECT group_concat(R, ' ') FROM (SELECT GUN || ':' || _IDTESISLER || ':' || SONUC || "
                               "KAYNAK AS R FROM BILDIRIMLER WHERE GEC=1 ORDER BY GUN, _IDTESISLER)"_s)
                     .toString(),
                 u"%1:%3:1A %2:%3:1A %4:%3:1A %4:%5:0A"_s.arg(missed[0].toString(Qt::ISODate), missed[1].toString(Qt::ISODate))
                     .arg(sun)
                     .arg(missed[2].toString(Qt::ISODate))
                     .arg(noCode));
        QCOMPARE(trace.size(), 5);
        QCOMPARE(trace[0], u"Selvane: Geç bildirim %1: Güneş Pansiyon: %2, 1 misafir."_s
                               .arg(missed[0].toString(u"dd.MM.yyyy"_s), files[0]));
        QVERIFY(trace.contains(u"Selvane: Geç bildirim %1: Kodsuz Ev: TESİS KODU EKSİK. İŞLENMEDİ."_s
                                   .arg(missed[2].toString(u"dd.MM.yyyy"_s))));
        QCOMPARE(trace.last(), u"Selvane: Geç bildirim özeti: 3 gün, 3 dosya geç yazıldı, 1 dosya yazılamadı."_s);

        QCOMPARE(DeliveryGaps::describe(DeliveryGaps::findLate(r.db(), today)),
                 u"Geç yazılan bildirim dosyaları: Güneş Pansiyon (%1, %2, %3)"_s.arg(
                     missed[0].toString(u"dd.MM.yyyy"_s), missed[1].toString(u"dd.MM.yyyy"_s),
                     missed[2].toString(u"dd.MM.yyyy"_s)));
        QCOMPARE(DeliveryGaps::describe(DeliveryGaps::find(r.db(), today)),
                 u"Bildirimi eksik tesisler: Kodsuz Ev (dün için dosya yok, son bildirimde dosya yazılamadı), "
                 "Yeni Ev (dün için dosya yok)"_s);

        // Later the same day: nothing more to do, nothing said.
        trace.clear();
        const MissedDayCatchUp::Result again = MissedDayCatchUp::run(r.db(), today, u'A', collect);
        QVERIFY(again.ran && again.days.isEmpty() && again.allDelivered());
        QVERIFY(trace.isEmpty());
        QCOMPARE(QDir(police.path()).entryList({u"*.xml"_s}, QDir::Files).size(), 3);
    }

    // After a long absence only the last seven days are written late, before today's file; the
    // scheduled run's trace says so ahead of its summary, and a catch-up stopped by the settings
    // is said and counted.
    void aScheduledRunCatchesUpTheLastSevenDaysFirst()
    {
        Register r;
        QTemporaryDir police;
        r.setPoliceFolder(police.path());
        const QDate today = QDate::currentDate();
        const qint64 sun = r.addFacility(u"Güneş Pansiyon"_s);
        r.addStay(sun, today.addDays(-30));
        r.addLedgerRow(sun, today.addDays(-20), true, 0);
        QStringList trace;
        QCOMPARE(runUnattendedExport(u'O', [&](const QString &line) { trace << line; }), 0);
        QCOMPARE(QDir(police.path()).entryList({u"*.xml"_s}, QDir::Files).size(), 8);
        QCOMPARE(r.db().scalar(u"SELECT group_concat(GEC, '') FROM (SELECT GEC FROM BILDIRIMLER ORDER BY IDBILDIRIMLER)"_s)
                     .toString(),
                 u"011111110"_s);
        QCOMPARE(r.db().scalar(u"SELECT MIN(GUN) FROM BILDIRIMLER WHERE GEC=1"_s).toString(),
                 today.addDays(-7).toString(Qt::ISODate));
        QCOMPARE(trace.size(), 9);
        QCOMPARE(trace[7], u"Selvane: Geç bildirim özeti: 7 gün, 7 dosya geç yazıldı, 0 dosya yazılamadı."_s);
        QVERIFY2(trace[8].startsWith(u"Selvane: Özet: 1 etkin tesis, 1 dosya yazıldı"_s), qPrintable(trace[8]));

        // A facility that missed last night, and no folder left to write into.
        const qint64 hill = r.addFacility(u"Tepe Evi"_s);
        r.addLedgerRow(hill, today.addDays(-2), true, 0);
        r.db().execute(u"UPDATE AYAR SET AKBXMLDIZIN=NULL WHERE IDAYAR=1"_s);
        trace.clear();
        QCOMPARE(runUnattendedExport(u'O', [&](const QString &line) { trace << line; }), 1);
        QCOMPARE(trace, (QStringList{u"Selvane: Geç bildirim yapılamadı: Ayar girişi eksik."_s, u"Selvane: Ayar girişi eksik."_s,
                                     u"Selvane: Özet: bildirim yapılamadı, hiçbir dosya yazılmadı."_s}));
    }

    // A register from before the late mark gets it (existing rows are on time), and a second
    // start changes nothing.
    void theLedgerGainsTheLateMarkOnce()
    {
        testsupport::ScopedWorkDir dir;
        {
            Database old;
            old.open(u"qrt.db"_s);
            old.execute(u"CREATE TABLE BILDIRIMLER(IDBILDIRIMLER INTEGER PRIMARY KEY AUTOINCREMENT, TARIH DATETIME, "
                        "GUN DATE, _IDTESISLER INT, TESISKODU INT, TESISBOLGE CHAR(1), DOSYA VARCHAR(255), KISISAYISI INT, "
                        "EKSIKSAYISI INT, MD5 VARCHAR(32), SONUC BOOLEAN, ACIKLAMA VARCHAR(255), KAYNAK CHAR(1))"_s);
            old.execute(u"INSERT INTO BILDIRIMLER (GUN,_IDTESISLER,SONUC,KAYNAK) VALUES ('2026-12-01',1,1,'O')"_s);
        }
        RegisterModule dm;
        Database &db = *dm.dbMain();
        QCOMPARE(db.scalar(u"SELECT GEC FROM BILDIRIMLER"_s).toInt(), 0);
        DeliveryLedgerSchema::ensure(db);
        QCOMPARE(db.scalar(u"SELECT count(*) FROM pragma_table_info('BILDIRIMLER') WHERE name='GEC'"_s).toInt(), 1);
    }

    // The run a scheduler starts reports every message of the run into its trace (and not
    // twice onto standard error), ends with the summary line and returns the exit status; the
    // ledger's rows carry the source.
    void runReportsIntoItsTrace_data()
    {
        QTest::addColumn<QChar>("source");
        QTest::newRow("on its own") << QChar(u'O');
        QTest::newRow("handed to the open window") << QChar(u'D');
    }
    void runReportsIntoItsTrace()
    {
        QFETCH(QChar, source);
        Register r;
        QTemporaryDir police;
        r.db().execute(u"UPDATE AYAR SET AKBXMLDIZIN=:p WHERE IDAYAR=1"_s, {{u"p"_s, police.path()}});
        r.addFacility(u"Güneş Pansiyon"_s);
        r.db().execute(u"INSERT INTO TESISLER (TESISKODU,TESISBOLGE,TESISADI) VALUES (7,'J','Dağ Evi')"_s);
        setMesajGosterStderrTrace(true);
        QStringList trace;
        const int status = runUnattendedExport(source, [&](const QString &line) { trace << line; });
        setMesajGosterStderrTrace(false);
        QCOMPARE(status, 2);
        QCOMPARE(trace, (QStringList{u"Selvane: [error] Dağ Evi: JANDARMA DİZİNİ YOK VEYA EKSİK! İŞLENMEDİ."_s,
                                     u"Selvane: Özet: 2 etkin tesis, 1 dosya yazıldı, 0 misafir bildirildi, "
                                     "0 misafir bildirime yazılmadı."_s}));
        // The window's messages still showed (here: reached the hook).
        QCOMPARE(r.messages, QStringList{u"Dağ Evi: JANDARMA DİZİNİ YOK VEYA EKSİK! İŞLENMEDİ."_s});
        QCOMPARE(r.db().scalar(u"SELECT group_concat(KAYNAK || SONUC, ' ') FROM BILDIRIMLER"_s).toString(),
                 u"%1%2 %1%3"_s.arg(source).arg(1).arg(0));

        // Settings that stop the run: status 1, the reason, then the summary.
        r.db().execute(u"UPDATE AYAR SET AKBXMLDIZIN=NULL WHERE IDAYAR=1"_s);
        trace.clear();
        QCOMPARE(runUnattendedExport(source, [&](const QString &line) { trace << line; }), 1);
        QCOMPARE(trace, (QStringList{u"Selvane: Ayar girişi eksik."_s,
                                     u"Selvane: Özet: bildirim yapılamadı, hiçbir dosya yazılmadı."_s}));
    }
};

QTEST_MAIN(TestDelivery)
#include "tst_delivery.moc"
