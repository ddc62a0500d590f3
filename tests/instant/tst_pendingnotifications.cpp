// Which saves wait for a file, when the file is due, what a written file proves per guest, who
// is late, and what the inspection report and the nightly run make of it: on a register, without
// windows.
#include "TestSupport.h"

#include "registermodule/RegisterModule.h"
#include "db/Database.h"
#include "delivery/DeliveryRun.h"
#include "ledger/NotificationLedger.h"
#include "notice/TransientMessage.h"
#include "instant/AuditReport.h"
#include "pending/InstantNightlyCheck.h"
#include "instant/InstantNotice.h"
#include "pending/InstantSchema.h"
#include "pending/InstantSettings.h"
#include "pending/LateGuests.h"
#include "pending/PendingNotifications.h"
#include "pending/ProgramSessions.h"
#include "pending/RegisterMoment.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Builds the register's day text for today plus offset days, so rows stay relative to the day the
// test runs; day(-1) is yesterday's date.
QString day(int offset) { return RegisterMoment::day(QDate::currentDate().addDays(offset)); }

// A register with two police facilities (rooms 1 and 2 in the first, room 3 in the second) whose
// client folder exists, and one guest, Ayla, who arrived yesterday and stays.
struct Register {
    // Holds the working directory; the client folder the runs write into lies beneath its path.
    testsupport::ScopedWorkDir dir;
    QStringList messages;
    // Declared after messages because members are built in declaration order and the lambda
    // appends to messages. Each text shown through mesajGoster is collected there.
    ScopedMesajGosterHook hook{[this](const QString &text, const QString &) { messages << text; }};
    RegisterModule dm;
    // Row id of the guest the constructor inserts; it stays 0 until the constructor's last step.
    qint64 ayla = 0;

    Register()
    {
        // The client folder is created and then stored in the settings row IDAYAR=1. Tests that
        // delete this folder make a run fail to write.
        QDir(dir.path()).mkdir(u"akbs"_s);
        db().execute(u"UPDATE AYAR SET AKBXMLDIZIN=:d WHERE IDAYAR=1"_s, {{u"d"_s, folder()}});
        // Rooms 101 and 102 (ids 1 and 2) belong to facility 1, and room 201 (id 3) to facility 2.
        // Rooms must exist before addGuest, whose default room is 1.
        db().executeScript(u"INSERT INTO TESISLER(IDTESISLER,TESISKODU,TESISBOLGE,TESISADI,TESISAKTIF) VALUES "
                           "(1,11,'P','Zeytin Otel',1),(2,12,'P','Badem Evleri',1);"
                           "INSERT INTO ODAEV(IDODAEV,_IDTESISLER,ODAEVNO) VALUES (1,1,'101'),(2,1,'102'),(3,2,'201');"_s);
        // Arrives yesterday with no departure, so she is present today; the tests expect this
        // insert to leave one waiting row with reason Y for facility 1.
        ayla = addGuest(u"Ayla"_s, day(-1));
    }
    Database &db() { return *dm.dbMain(); }
    QString folder() const { return dir.filePath(u"akbs"_s); }
    // The serial is "X-" followed by the name, so guests with different names get different
    // serials. A default departure binds a null value, which makes the stay open. The id comes
    // from lastInsertRowId, so nothing may write between the insert and that call.
    qint64 addGuest(const QString &name, const QString &arrival, const QVariant &departure = {}, int room = 1)
    {
        db().execute(u"INSERT INTO MISAFIR(_IDODAEV,KIMLIKTURU,KIMLIKSERINO,UYRUGU,ADI,SOYADI,CINSIYET,MEDENIDURUM,"
                     "DOGUMYERI,DOGUMTARIHI,IKAMETADRESI,GELISTARIH,GELISSAAT,AYRILISTARIH) VALUES "
                     "(:oda,'P','X-'||:ad,'DEU',:ad,'Müller','E','B','Berlin','1980-01-01','Berlin',:gel,'10:00:00.000',:ayr)"_s,
                     {{u"oda"_s, room}, {u"ad"_s, name}, {u"gel"_s, arrival}, {u"ayr"_s, departure}});
        return db().lastInsertRowId();
    }
    int waiting() { return PendingNotifications::waitingCount(db()); }
    // Joins facility id and reason of each unsettled waiting row (no ledger id) in facility order,
    // for example "1D,2D". With no rows the result is empty, which the rows expecting nothing
    // compare against.
    QString reasons()
    {
        return db().scalar(u"SELECT group_concat(_IDTESISLER||NEDEN,',') FROM (SELECT _IDTESISLER,NEDEN FROM "
                           "BEKLEYENBILDIRIM WHERE _IDBILDIRIMLER IS NULL ORDER BY _IDTESISLER)"_s)
            .toString();
    }
    // Deletes settled rows too, so a test afterwards sees only the rows its own change adds.
    void forgetWaiting() { db().execute(u"DELETE FROM BEKLEYENBILDIRIM"_s); }
    QVariant proof(qint64 guest, const QString &column)
    {
        // The column name is pasted into the SQL with arg, so callers pass only fixed column
        // names.
        return db().scalar(u"SELECT %1 FROM MISAFIRBILDIRIM WHERE _IDMISAFIR=:m"_s.arg(column), {{u"m"_s, guest}});
    }
    // Only .xml files, sorted by name.
    QStringList files() const { return QDir(folder()).entryList({u"*.xml"_s}, QDir::Files, QDir::Name); }
    QByteArray lastFile() const
    {
        // Takes the last file by name as the newest one; the test waits a second between runs so
        // that two file names differ.
        QFile file(QDir(folder()).filePath(files().last()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

} // namespace

class TestPendingNotifications : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::pinTurkishLocale(); }

    void aSaveWaitsForAFileOnlyWhenItChangesWhatAFileHolds_data()
    {
        QTest::addColumn<QString>("change");
        // Each change runs against the register with its single guest, so statements without a
        // WHERE clause hit that guest.
        QTest::addColumn<QString>("waiting"); // facility and reason of each new waiting notification
        const QString today = day(0);
        // A change to what a file holds about a present guest expects reason D for her facility.
        QTest::newRow("name corrected") << u"UPDATE MISAFIR SET ADI='Aylin'"_s << u"1D"_s;
        QTest::newRow("birth place corrected") << u"UPDATE MISAFIR SET DOGUMYERI='Bonn'"_s << u"1D"_s;
        // Writing the same value, notes, the departure time alone, or a departure after today are
        // all expected to add nothing.
        QTest::newRow("the same name written again") << u"UPDATE MISAFIR SET ADI='Ayla'"_s << QString();
        QTest::newRow("notes") << u"UPDATE MISAFIR SET NOTLAR='deniz manzaralı'"_s << QString();
        QTest::newRow("departure time alone") << u"UPDATE MISAFIR SET AYRILISSAAT='11:00:00.000'"_s << QString();
        QTest::newRow("departure planned for tomorrow") << u"UPDATE MISAFIR SET AYRILISTARIH='%1'"_s.arg(day(1)) << QString();
        // Check-out today, or an arrival moved past today so she is not present, expects reason C.
        QTest::newRow("check-out today") << u"UPDATE MISAFIR SET AYRILISTARIH='%1'"_s.arg(today) << u"1C"_s;
        QTest::newRow("arrival moved to tomorrow") << u"UPDATE MISAFIR SET GELISTARIH='%1'"_s.arg(day(1)) << u"1C"_s;
        QTest::newRow("moved within the facility") << u"UPDATE MISAFIR SET _IDODAEV=2"_s << u"1D"_s;
        // Moving to a room of facility 2 expects a D row for the old facility and one for the new.
        QTest::newRow("moved to another facility") << u"UPDATE MISAFIR SET _IDODAEV=3"_s << u"1D,2D"_s;
        // Deleting a present stay expects reason S.
        QTest::newRow("deleted") << u"DELETE FROM MISAFIR"_s << u"1S"_s;
        // A new guest arriving today in room 201 expects reason Y for facility 2, while one
        // arriving next week expects nothing yet.
        QTest::newRow("new guest arriving today") << u"INSERT INTO MISAFIR(_IDODAEV,KIMLIKTURU,KIMLIKSERINO,UYRUGU,ADI,"
                                                     "SOYADI,CINSIYET,MEDENIDURUM,DOGUMYERI,DOGUMTARIHI,IKAMETADRESI,"
                                                     "GELISTARIH) VALUES (3,'P','Y','DEU','Cem','Ak','E','B','Ulm',"
                                                     "'1990-01-01','Ulm','%1')"_s.arg(today)
                                                  << u"2Y"_s;
        QTest::newRow("new guest arriving next week") << u"INSERT INTO MISAFIR(_IDODAEV,KIMLIKTURU,KIMLIKSERINO,UYRUGU,"
                                                         "ADI,SOYADI,CINSIYET,MEDENIDURUM,DOGUMYERI,DOGUMTARIHI,"
                                                         "IKAMETADRESI,GELISTARIH) VALUES (3,'P','Y','DEU','Cem','Ak',"
                                                         "'E','B','Ulm','1990-01-01','Ulm','%1')"_s.arg(day(7))
                                                      << QString();
    }
    void aSaveWaitsForAFileOnlyWhenItChangesWhatAFileHolds()
    {
        QFETCH(QString, change);
        QFETCH(QString, waiting);
        // A fresh register per row; the constructor's own insert must have queued 1Y, and this is
        // cleared before the change so only the change's rows are compared.
        Register r;
        QCOMPARE(r.reasons(), u"1Y"_s); // Ayla's own save
        r.forgetWaiting();
        r.db().execute(change);
        QCOMPARE(r.reasons(), waiting);
    }

    // A past stay is in no file of today: correcting or deleting it waits for nothing.
    void aStayThatIsNotPresentTodayWaitsForNothing()
    {
        Register r;
        // Ten days ago to five days ago, so the stay is not present today.
        const qint64 past = r.addGuest(u"Eski"_s, day(-10), day(-5));
        r.forgetWaiting();
        r.db().execute(u"UPDATE MISAFIR SET ADI='Yeni' WHERE IDMISAFIR=:id"_s, {{u"id"_s, past}});
        r.db().execute(u"DELETE FROM MISAFIR WHERE IDMISAFIR=:id"_s, {{u"id"_s, past}});
        QCOMPARE(r.waiting(), 0);
    }

    void theFileIsDueAfterTheDelayOrTheRetry_data()
    {
        // Times are seconds after 10:00 today; every save row goes to facility 1 with reason D.
        QTest::addColumn<QStringList>("saved"); // seconds after 10:00 of each waiting save
        QTest::addColumn<int>("triedAt");       // seconds after 10:00 of a failed attempt, -1 none
        QTest::addColumn<int>("delay");
        QTest::addColumn<int>("due"); // seconds after 10:00
        QTest::newRow("one save") << QStringList{u"0"_s} << -1 << 60 << 60;
        // The last save is at 90, so due is 90 + 60 = 150.
        QTest::newRow("a family: the delay after the last") << QStringList{u"0"_s, u"40"_s, u"90"_s} << -1 << 60 << 150;
        // The last save plus the delay would be 290 + 60 = 350, but the cap is five delays after
        // the first save, 0 + 5 × 60 = 300.
        QTest::newRow("typing on and on: five delays at most") << QStringList{u"0"_s, u"250"_s, u"290"_s} << -1 << 60 << 300;
        // With a delay of 0 the file is due at the first save.
        QTest::newRow("at once") << QStringList{u"0"_s, u"5"_s} << -1 << 0 << 0;
        // An attempt at 60 pushes due to one minute after it, 120, rather than the 60 the save
        // alone gives.
        QTest::newRow("a failed attempt: a minute later") << QStringList{u"0"_s} << 60 << 60 << 120;
    }
    void theFileIsDueAfterTheDelayOrTheRetry()
    {
        QFETCH(QStringList, saved);
        QFETCH(int, triedAt);
        QFETCH(int, delay);
        QFETCH(int, due);
        Register r;
        r.forgetWaiting();
        // A fixed 10:00 today makes the expected times independent of when the test runs.
        const QDateTime ten(QDate::currentDate(), QTime(10, 0));
        // All saves share one attempt time, left null when triedAt is negative.
        for (const QString &second : saved)
            r.db().execute(u"INSERT INTO BEKLEYENBILDIRIM(_IDTESISLER,NEDEN,KAYITTARIH,DENEMETARIH) VALUES (1,'D',:k,:d)"_s,
                           {{u"k"_s, RegisterMoment::text(ten.addSecs(second.toInt()))},
                            {u"d"_s, triedAt < 0 ? QVariant() : QVariant(RegisterMoment::text(ten.addSecs(triedAt)))}});
        // Expects one Due per facility with waiting rows; only facility 1 has any here.
        const QList<PendingNotifications::Due> dues = PendingNotifications::schedule(r.db(), delay);
        QCOMPARE(dues.size(), 1);
        QCOMPARE(dues.first().facilityId, 1);
        QCOMPARE(dues.first().at, ten.addSecs(due));
    }

    // A run's file settles what waited for it and proves the arrival; the check-out's file that
    // leaves her out proves the departure. The other facility's waiting stays.
    void aWrittenFileSettlesAndProves()
    {
        Register r;
        // Room 201 puts the second guest in facility 2, so both facilities wait.
        const qint64 cem = r.addGuest(u"Cem"_s, day(0), {}, 3);
        QCOMPARE(r.reasons(), u"1Y,2Y"_s);
        // The run is for facility 1 only, and its outcome lists only that facility.
        const ExportOutcome first = DeliveryRun::run(QDateTime::currentDateTime(), NotificationLedger::kAfterSave, {1});
        QCOMPARE(first.facilities.size(), 1);
        QVERIFY(first.facilities.first().written);
        const qint64 ledger = r.db().scalar(u"SELECT MAX(IDBILDIRIMLER) FROM BILDIRIMLER"_s).toLongLong();
        // A run made after a save is expected to record source K in the ledger.
        QCOMPARE(r.db().scalar(u"SELECT KAYNAK FROM BILDIRIMLER WHERE IDBILDIRIMLER=:b"_s, {{u"b"_s, ledger}}).toString(), u"K"_s);
        QCOMPARE(r.reasons(), u"2Y"_s);
        // Being in the file stores the ledger id and a time that parses. The second guest gets
        // neither, because her facility was not in the run.
        QCOMPARE(r.proof(r.ayla, u"_IDBILDIRIMLER"_s).toLongLong(), ledger);
        QVERIFY(RegisterMoment::parse(r.proof(r.ayla, u"BILDIRIMTARIH"_s).toString()).isValid());
        QVERIFY(r.proof(cem, u"_IDBILDIRIMLER"_s).isNull());
        QVERIFY(r.lastFile().contains("Ayla"));

        // Setting check-out to today is expected to store a check-out save time right away.
        r.db().execute(u"UPDATE MISAFIR SET AYRILISTARIH=:d WHERE IDMISAFIR=:id"_s, {{u"d"_s, day(0)}, {u"id"_s, r.ayla}});
        QVERIFY(!r.proof(r.ayla, u"CIKISKAYITTARIH"_s).isNull());
        QTest::qWait(1100); // the next file's name differs by its second
        DeliveryRun::run(QDateTime::currentDateTime(), NotificationLedger::kAfterSave, {1});
        const qint64 second = r.db().scalar(u"SELECT MAX(IDBILDIRIMLER) FROM BILDIRIMLER"_s).toLongLong();
        // The new file leaves her out, and that file's ledger row becomes her departure proof.
        QVERIFY(!r.lastFile().contains("Ayla"));
        QCOMPARE(r.proof(r.ayla, u"CIKIS_IDBILDIRIMLER"_s).toLongLong(), second);
        // The first notification stays the first.
        QCOMPARE(r.proof(r.ayla, u"_IDBILDIRIMLER"_s).toLongLong(), ledger);
        // One file per run; the wait before the second run keeps the names apart.
        QCOMPARE(r.files().size(), 2);
    }

    // A file the export window writes for an earlier day notifies nobody of today's saves.
    void aFileForAnotherDayProvesNothing()
    {
        Register r;
        // A file for yesterday from the export window must leave today's waiting row unsettled and
        // the arrival unproven.
        const ExportOutcome outcome = DeliveryRun::run(QDateTime::currentDateTime().addDays(-1),
                                                       NotificationLedger::kExportWindow, {1});
        QVERIFY(outcome.facilities.first().written);
        QCOMPARE(r.waiting(), 1);
        QVERIFY(r.proof(r.ayla, u"_IDBILDIRIMLER"_s).isNull());
    }

    // A folder that is not there: the waiting notifications keep the attempt and the reason, the
    // bar's text names it, and the next run that can write settles them.
    void aFailedFileKeepsWaitingWithItsReason()
    {
        Register r;
        // Without the client folder the run cannot write its file.
        QDir(r.folder()).removeRecursively();
        DeliveryRun::run(QDateTime::currentDateTime(), NotificationLedger::kAfterSave, {1});
        QCOMPARE(r.waiting(), 1);
        const QList<PendingNotifications::Failure> failures = PendingNotifications::failures(r.db());
        QCOMPARE(failures.size(), 1);
        // The failure reason is the facility name followed by the missing-folder message.
        QCOMPARE(failures.first().reason, u"Zeytin Otel: POLİS DİZİNİ YOK VEYA EKSİK! İŞLENMEDİ."_s);
        QVERIFY(InstantNotice::text(r.db(), QDateTime::currentDateTime()).contains(u"her dakika yeniden deneniyor"_s));
        // The stored attempt time is what makes the schedule retry one minute later.
        QVERIFY(!r.db().scalar(u"SELECT DENEMETARIH FROM BEKLEYENBILDIRIM"_s).isNull());

        // Once the folder exists again, one run settles the row and clears the failure. Only one
        // file exists, because the failed run wrote none.
        QDir().mkpath(r.folder());
        DeliveryRun::run(QDateTime::currentDateTime(), NotificationLedger::kAfterSave, {1});
        QCOMPARE(r.waiting(), 0);
        QVERIFY(PendingNotifications::failures(r.db()).isEmpty());
        QCOMPARE(r.files().size(), 1);
    }

    // Late: present, owed a file for longer than the threshold, in none.
    void aGuestOwedAFileBeyondTheThresholdIsLate_data()
    {
        QTest::addColumn<int>("savedMinutesAgo");
        QTest::addColumn<int>("threshold");
        QTest::addColumn<bool>("notified");
        QTest::addColumn<bool>("late");
        // Late means saved longer ago than the threshold and in no file; 45 minutes against 30 is
        // late, against 60 it is not.
        QTest::newRow("45 minutes, threshold 30") << 45 << 30 << false << true;
        QTest::newRow("45 minutes, threshold 60") << 45 << 60 << false << false;
        QTest::newRow("45 minutes but in a file") << 45 << 30 << true << false;
        QTest::newRow("just saved") << 0 << 30 << false << false;
    }
    void aGuestOwedAFileBeyondTheThresholdIsLate()
    {
        QFETCH(int, savedMinutesAgo);
        QFETCH(int, threshold);
        QFETCH(bool, notified);
        QFETCH(bool, late);
        Register r;
        const QDateTime now = QDateTime::currentDateTime();
        // Sets the save time, and either a ledger id of 7 or null, on every proof row; the
        // register has only the one guest.
        r.db().execute(u"UPDATE MISAFIRBILDIRIM SET KAYITTARIH=:k,_IDBILDIRIMLER=:b"_s,
                       {{u"k"_s, RegisterMoment::text(now.addSecs(-60 * savedMinutesAgo))},
                        {u"b"_s, notified ? QVariant(7) : QVariant()}});
        const QList<LateGuests::Guest> guests = LateGuests::find(r.db(), now, threshold);
        QCOMPARE(guests.size(), late ? 1 : 0);
        QStringList trace;
        // The same threshold is stored as the alarm setting so finish judges lateness as find did.
        r.db().execute(u"UPDATE AYAR SET BILDIRIMALARMDAKIKA=:m"_s, {{u"m"_s, threshold}});
        // finish is given an all-delivered status and a trace sink; a late guest must turn the
        // status into partly delivered.
        const int statusAtThreshold = InstantNightlyCheck::finish(r.dm.dbMain(), ExportOutcome::kAllDelivered, now,
                                                                  [&](const QString &line) { trace << line; });
        QCOMPARE(statusAtThreshold, late ? ExportOutcome::kPartlyDelivered : ExportOutcome::kAllDelivered);
        if (late) {
            QCOMPARE(guests.first().name, u"Ayla Müller"_s);
            QCOMPARE(guests.first().room, u"101"_s);
            // The trace line names room, guest, facility and the 45 minutes.
            QVERIFY(trace.last().contains(u"Oda 101 Ayla Müller (Zeytin Otel, 45 dakikadır)"_s));
        }
    }

    // A stay saved before its first day is owed a file only from that day on.
    void aStayIsOwedAFileFromItsFirstDay()
    {
        Register r;
        const QDateTime now = QDateTime::currentDateTime();
        // Saved three days ago but arriving yesterday, so what is owed is counted from midnight of
        // the arrival day, not from the save.
        r.db().execute(u"UPDATE MISAFIRBILDIRIM SET KAYITTARIH=:k"_s, {{u"k"_s, RegisterMoment::text(now.addDays(-3))}});
        const QList<LateGuests::Guest> guests = LateGuests::find(r.db(), now, 0);
        QCOMPARE(guests.size(), 1);
        QCOMPARE(guests.first().owedSince, QDateTime(QDate::currentDate().addDays(-1), QTime(0, 0)));
    }

    // A present guest in no file with nothing waiting for her today gets a waiting notification
    // once: a stay whose first day has come, or one from before notifying after saves.
    void owedNotificationsAreAddedOncePerDay()
    {
        Register r;
        r.forgetWaiting();
        // With no proof rows the guest is in no file, so she is owed one.
        r.db().execute(u"DELETE FROM MISAFIRBILDIRIM"_s);
        const QDateTime now = QDateTime::currentDateTime();
        // The first call adds one waiting row; a second call the same day finds it and adds none.
        QCOMPARE(PendingNotifications::addOwedByPresentGuests(r.db(), now), 1);
        QCOMPARE(PendingNotifications::addOwedByPresentGuests(r.db(), now), 0);
        QCOMPARE(r.reasons(), u"1G"_s);
    }

    void startingAgainKeepsTheSettingsAndTheRows()
    {
        Register r;
        const InstantSettings defaults = InstantSettings::read(r.db());
        QVERIFY(defaults.enabled);
        QCOMPARE(defaults.delaySeconds, 60);
        QCOMPARE(defaults.alarmMinutes, 30);
        // Changes all three settings; ensure must keep them and the existing waiting row.
        r.db().execute(u"UPDATE AYAR SET OTOBILDIR=0,OTOBILDIRGECIKME=0,BILDIRIMALARMDAKIKA=10"_s);
        InstantSchema::ensure(r.db());
        const InstantSettings kept = InstantSettings::read(r.db());
        QVERIFY(!kept.enabled);
        QCOMPARE(kept.delaySeconds, 0);
        QCOMPARE(kept.alarmMinutes, 10);
        QCOMPARE(r.waiting(), 1);
        // The triggers are there once each, and still work.
        QCOMPARE(r.db().scalar(u"SELECT count(*) FROM sqlite_master WHERE type='trigger'"_s).toInt(), 5);
        r.db().execute(u"UPDATE MISAFIR SET ADI='Aylin'"_s);
        QCOMPARE(r.waiting(), 2);
    }

    void theHoursWithoutTheProgramAreTheGapsBetweenSessions()
    {
        Register r;
        const QDateTime eight(QDate::currentDate().addDays(-1), QTime(8, 0));
        // Sessions 8:00 to 9:00, 9:01 to 10:00 and 13:00 to 14:00 yesterday.
        for (const auto &[from, to] : {std::pair{0, 60}, std::pair{61, 120}, std::pair{300, 360}}) {
            r.db().execute(u"INSERT INTO CALISMA(BASLANGIC,SONSINYAL) VALUES (:b,:s)"_s,
                           {{u"b"_s, RegisterMoment::text(eight.addSecs(60 * from))},
                            {u"s"_s, RegisterMoment::text(eight.addSecs(60 * to))}});
        }
        // Asked over 8:00 to 14:00, the only gap expected is 10:00 to 13:00.
        const QList<ProgramSessions::Stretch> gaps =
            ProgramSessions::notRunning(r.db(), eight, eight.addSecs(60 * 360));
        QCOMPARE(gaps.size(), 1); // the minute between the first two is no gap
        QCOMPARE(gaps.first().from, eight.addSecs(60 * 120));
        QCOMPARE(gaps.first().to, eight.addSecs(60 * 300));
    }

    void theAuditReportCountsStaysRunsAndGaps()
    {
        Register r;
        // Room 102 is in facility 1, so the report counts two stays there.
        r.addGuest(u"Cem"_s, day(-1), {}, 2);
        // A failed run followed by a successful one gives one failed run and two notified stays.
        QDir(r.folder()).removeRecursively();
        DeliveryRun::run(QDateTime::currentDateTime(), NotificationLedger::kAfterSave, {1});
        QDir().mkpath(r.folder());
        DeliveryRun::run(QDateTime::currentDateTime(), NotificationLedger::kAfterSave, {1});
        // Fills the temporary table temp.DENETIMRAPORU for facility 1 from yesterday to today; the
        // queries below read its sections.
        const AuditReport::Summary summary =
            AuditReport::fill(r.db(), 1, QDate::currentDate().addDays(-1), QDate::currentDate());
        QCOMPARE(summary.stays, 2);
        QCOMPARE(summary.notified, 2);
        QCOMPARE(summary.late, 0);
        QCOMPARE(summary.failedRuns, 1);
        QCOMPARE(r.db().scalar(u"SELECT ACIKLAMA FROM temp.DENETIMRAPORU WHERE BOLUM='Başarısız çalışma'"_s).toString(),
                 u"Zeytin Otel: POLİS DİZİNİ YOK VEYA EKSİK! İŞLENMEDİ."_s);
        QCOMPARE(r.db().scalar(u"SELECT group_concat(MISAFIR,'|') FROM temp.DENETIMRAPORU WHERE BOLUM='Konaklama'"_s).toString(),
                 u"Ayla Müller|Cem Müller"_s);
    }
};

QTEST_MAIN(TestPendingNotifications)
#include "tst_pendingnotifications.moc"
