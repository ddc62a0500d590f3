// With the register on a server only the chosen desk writes notification files: every other
// desk writes none, whichever way the export is started, and says why.
#include "TestSupport.h"

#include "registermodule/RegisterModule.h"
#include "db/AppError.h"
#include "db/Database.h"
#include "delivery/DeliveryRun.h"
#include "notify/ExportOutcome.h"
#include "delivery/UnattendedExport.h"
#include "instant/InstantNotifier.h"
#include "pending/PendingNotifications.h"
#include "ledger/NotificationLedger.h"
#include "notice/TransientMessage.h"
#include "server/NotificationWriterDesk.h"
#include "server/ServerConnectionSetting.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

enum class Desk { Embedded, ServerWriter, ServerOther, RefusedSetting };

void prepareDesk(const QString &folder, Desk desk)
{
    switch (desk) {
    case Desk::Embedded:
        break;
    case Desk::ServerWriter:
        ServerConnectionSetting::fromTyped(u"selvane"_s, true).save(folder);
        break;
    case Desk::ServerOther:
        ServerConnectionSetting::fromTyped(u"host=sunucu dbname=selvane"_s, false).save(folder);
        break;
    case Desk::RefusedSetting: {
        QFile file(ServerConnectionSetting::filePath(folder));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("baglanti=host=sunucu password=gizli\nbildirimleri_yazar=evet\n");
        break;
    }
    }
    NotificationWriterDesk::readAtStart(folder);
}

// A register with one active police facility whose client folder exists, and Ayla, who arrived
// yesterday and stays: every export of today owes her a file.
struct Register {
    testsupport::ScopedWorkDir dir;
    QStringList messages;
    ScopedMesajGosterHook hook{[this](const QString &text, const QString &) { messages << text; }};
    RegisterModule module;

    Register()
    {
        QDir(dir.path()).mkdir(u"akbs"_s);
        db().execute(u"UPDATE AYAR SET AKBXMLDIZIN=:d,OTOBILDIRGECIKME=0 WHERE IDAYAR=1"_s, {{u"d"_s, folder()}});
        db().executeScript(u"INSERT INTO TESISLER(IDTESISLER,TESISKODU,TESISBOLGE,TESISADI,TESISAKTIF) VALUES "
                           "(1,11,'P','Zeytin Otel',1);"
                           "INSERT INTO ODAEV(IDODAEV,_IDTESISLER,ODAEVNO) VALUES (1,1,'101');"_s);
        db().execute(u"INSERT INTO MISAFIR(_IDODAEV,KIMLIKTURU,KIMLIKSERINO,UYRUGU,ADI,SOYADI,CINSIYET,MEDENIDURUM,"
                     "DOGUMYERI,DOGUMTARIHI,IKAMETADRESI,GELISTARIH,GELISSAAT) VALUES "
                     "(1,'P','X-1','DEU','Ayla','Müller','K','B','Berlin','1980-01-01','Berlin',:gel,'10:00:00.000')"_s,
                     {{u"gel"_s, QDate::currentDate().addDays(-1)}});
    }
    ~Register() { NotificationWriterDesk::forget(); }
    Database &db() { return *module.dbMain(); }
    QString folder() const { return dir.filePath(u"akbs"_s); }
    QStringList files() const { return QDir(folder()).entryList({u"*.xml"_s}, QDir::Files); }
};

} // namespace

class TestNotificationWriterDesk : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::pinTurkishLocale(); }
    void cleanup() { NotificationWriterDesk::forget(); }

    void desksThatWrite_data()
    {
        QTest::addColumn<int>("desk");
        QTest::addColumn<QString>("refusalPart"); // empty: the desk writes
        QTest::newRow("embedded register") << int(Desk::Embedded) << "";
        QTest::newRow("server, writing desk") << int(Desk::ServerWriter) << "";
        QTest::newRow("server, another desk") << int(Desk::ServerOther) << "Bu masa bildirim dosyalarını yazmıyor";
        // A desk meant for the server whose setting cannot be taken writes nothing either.
        QTest::newRow("refused setting") << int(Desk::RefusedSetting) << "Bildirim dosyaları yazılmadı: ";
    }

    void desksThatWrite()
    {
        QFETCH(int, desk);
        QFETCH(QString, refusalPart);
        testsupport::ScopedWorkDir dir;
        prepareDesk(dir.path(), Desk(desk));
        const QString refusal = NotificationWriterDesk::refusal();
        QCOMPARE(NotificationWriterDesk::writes(), refusalPart.isEmpty());
        QVERIFY2(refusalPart.isEmpty() ? refusal.isEmpty() : refusal.contains(refusalPart), qPrintable(refusal));
        // The main window keeps the reason in view, without the words of a run that wrote nothing.
        const QString note = NotificationWriterDesk::standingNote();
        QCOMPARE(note.isEmpty(), refusalPart.isEmpty());
        QVERIFY2(note.isEmpty() || (note.contains(refusalPart) && !note.contains(u"Hiçbir dosya yazılmadı"_s)), qPrintable(note));
    }

    // The choice is the one read at start: saving another one in the window changes nothing
    // before the next start.
    void choiceIsReadOnceAtStart()
    {
        testsupport::ScopedWorkDir dir;
        prepareDesk(dir.path(), Desk::ServerOther);
        ServerConnectionSetting::fromTyped(u"selvane"_s, true).save(dir.path());
        QVERIFY(!NotificationWriterDesk::writes());
        NotificationWriterDesk::readAtStart(dir.path());
        QVERIFY(NotificationWriterDesk::writes());
    }

    void scheduledRun_data()
    {
        QTest::addColumn<int>("desk");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("files");
        QTest::newRow("writing desk") << int(Desk::ServerWriter) << 0 << 1;
        QTest::newRow("another desk") << int(Desk::ServerOther) << 1 << 0;
    }

    void scheduledRun()
    {
        QFETCH(int, desk);
        QFETCH(int, status);
        QFETCH(int, files);
        Register r;
        prepareDesk(r.dir.path(), Desk(desk));
        QStringList trace;
        QCOMPARE(runUnattendedExport(u'O', [&trace](const QString &line) { trace << line; }), status);
        QCOMPARE(r.files().size(), files);
        const bool said = trace.contains(u"Selvane: "_s + NotificationWriterDesk::notWriterText());
        QVERIFY2(said == (files == 0), qPrintable(trace.join(u'\n')));
        if (files == 0)
            QCOMPARE(r.db().scalar(u"SELECT COUNT(*) FROM BILDIRIMLER"_s).toInt(), 0);
    }

    // The export window's run: refused with the reason, before any file or ledger row.
    void windowExportOnAnotherDeskIsRefused()
    {
        Register r;
        prepareDesk(r.dir.path(), Desk::ServerOther);
        try {
            DeliveryRun::run(r.db(), QDateTime::currentDateTime(), QChar(NotificationLedger::kExportWindow));
            QFAIL("the export ran on a desk that does not write the files");
        } catch (const AppError &error) {
            QCOMPARE(error.message(), NotificationWriterDesk::notWriterText());
        }
        QVERIFY(r.files().isEmpty());
        QCOMPARE(r.db().scalar(u"SELECT COUNT(*) FROM BILDIRIMLER"_s).toInt(), 0);
    }

    // After a save the waiting notification stays for the writing desk; this desk says once
    // that it does not write, however often it looks again.
    void afterSaveNotifierOnAnotherDeskWritesNothingAndSaysSoOnce()
    {
        Register r;
        prepareDesk(r.dir.path(), Desk::ServerOther);
        const int waiting = PendingNotifications::waitingCount(r.db());
        QVERIFY(waiting > 0);
        InstantNotifier notifier(&r.db());
        notifier.start();
        notifier.reschedule();
        notifier.minuteTick();
        QCoreApplication::processEvents();
        QVERIFY(!notifier.nextRun().isValid());
        QCOMPARE(notifier.runCount(), 0);
        QVERIFY(r.files().isEmpty());
        QCOMPARE(PendingNotifications::waitingCount(r.db()), waiting);
        QCOMPARE(r.messages.count(NotificationWriterDesk::notWriterText()), 1);
    }

    void afterSaveNotifierOnTheWritingDeskWrites()
    {
        Register r;
        prepareDesk(r.dir.path(), Desk::ServerWriter);
        InstantNotifier notifier(&r.db());
        notifier.start();
        QTRY_COMPARE(notifier.runCount(), 1);
        QCOMPARE(r.files().size(), 1);
        QCOMPARE(r.messages.count(NotificationWriterDesk::notWriterText()), 0);
    }
};

QTEST_GUILESS_MAIN(TestNotificationWriterDesk)
#include "tst_notificationwriterdesk.moc"
