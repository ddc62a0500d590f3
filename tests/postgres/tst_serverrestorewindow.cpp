// "Yedekten Geri Yükle" with the register on a server: the window lists the server's pg_dump
// copies, asks the same question, restores with every other desk closed and starts again.
#include "CapturedErrors.h"
#include "TestSupport.h"
#include "ThrowawayCluster.h"

#include "backup/BackupRestoreDialog.h"
#include "backup/ServerBackupFolder.h"
#include "backup/ServerDailyBackup.h"
#include "db/Database.h"
#include "messages/MessageBoxes.h"
#include "postgres/PgConnection.h"
#include "postgres/PgEngineConnection.h"
#include "server/ServerConnectionSetting.h"

#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// Stands in for every message box while it lives: each request is recorded in asked and answered
// with Ok, so the restore's question is always accepted. asked is declared before presenter, so it
// is built first and destroyed last, while the lambda that captures this can still fill it.
struct AnsweredBoxes {
    QList<MessageBoxes::Request> asked;
    MessageBoxes::ScopedPresenter presenter{[this](const MessageBoxes::Request &request) {
        asked << request;
        return QMessageBox::Ok;
    }};
    QStringList texts() const
    {
        QStringList all;
        for (const MessageBoxes::Request &request : asked)
            all << request.text;
        return all;
    }
};

// The restore window opened on the file name qrt.db, with its two hooks recorded instead of acting
// on the program: releasing closes the test's Database, and restarting only counts.
struct RestoreWindow {
    BackupRestoreDialog dialog{QStringLiteral("qrt.db"), nullptr};
    int restarts = 0;
    explicit RestoreWindow(Database &program)
    {
        // The lambda keeps a reference to program, so the Database must outlive the window;
        // restoring with every other desk closed needs the test's own connection released first.
        dialog.setReleaseRegister([&program] { program.close(); });
        dialog.setRestart([this] { ++restarts; });
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
    }
    void pressRestore()
    {
        // Presses the button from the keyboard, as a user would: focus first, then Space.
        dialog.restoreButton()->setFocus();
        QTest::keyClick(dialog.restoreButton(), Qt::Key_Space);
    }
};

// Reads through a connection of its own, so the test sees what is on the server no matter whether
// program is open or closed; rows are ordered by key, so the first guest inserted comes first.
QStringList namesOf(const QString &info)
{
    const PgConnection connection(info);
    const PgResult result = connection.run(QStringLiteral("SELECT ADI FROM MISAFIR ORDER BY IDMISAFIR"));
    QStringList names;
    for (int row = 0; row < result.rowCount(); ++row)
        names << result.value(row, 0).toString();
    return names;
}

} // namespace

class TestServerRestoreWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::ThrowawayCluster> m_cluster;
    // Numbers each test's database (pencere1, pencere2, …) so the two tests never share a
    // register.
    int m_databases = 0;

    // A server register with two stays and today's copy of it, then a third stay and a change.
    QString registerWithCopy(Database &program)
    {
        const QString info = m_cluster->createDatabase(QStringLiteral("pencere%1").arg(++m_databases));
        ServerConnectionSetting::connectionString(info, true).save(QDir::currentPath());
        program.open(std::make_unique<PgEngineConnection>(info), info);
        program.execute(QStringLiteral("INSERT INTO TESISLER(TESISKODU,TESISBOLGE,TESISADI) VALUES(7,'P','Otel Çınar')"));
        program.execute(QStringLiteral("INSERT INTO ODAEV(_IDTESISLER,ODAEVNO) VALUES(1,'12')"));
        for (const char *name : {"Ayşe", "Işıl"})
            program.execute(QStringLiteral("INSERT INTO MISAFIR(_IDODAEV,KIMLIKTURU,KIMLIKSERINO,UYRUGU,ADI,SOYADI,CINSIYET,MEDENIDURUM,"
                                           "DOGUMYERI,DOGUMTARIHI,IKAMETADRESI,GELISTARIH,GELISSAAT) "
                                           "VALUES(1,'N','S1','TC',:adi,'Şen','K','E','İzmir','1980-01-02','Adres','2026-12-01','10:00:00.000')"),
                            {{QStringLiteral("adi"), QString::fromUtf8(name)}});
        // Today's copy is taken after both guests are in and before the update, so the copy holds
        // Ayşe and Işıl while the live register holds two rows named Değişti.
        ServerDailyBackup::makeCopy(program, QStringLiteral("qrt.db"), QDate::currentDate());
        program.execute(QStringLiteral("UPDATE MISAFIR SET ADI='Değişti'"));
        return info;
    }

private slots:
    void initTestCase()
    {
        testsupport::pinTurkishLocale();
        m_cluster = std::make_unique<testsupport::ThrowawayCluster>();
        QVERIFY2(m_cluster->error().isEmpty(), qPrintable(m_cluster->error()));
    }
    void cleanupTestCase() { m_cluster.reset(); }

    void theServerCopyIsRestoredFromTheWindow()
    {
        testsupport::ScopedWorkDir dir;
        testsupport::CapturedErrors errors;
        Database program;
        const QString info = registerWithCopy(program);
        AnsweredBoxes boxes;
        RestoreWindow window(program);
        // Exactly the one copy made by registerWithCopy is listed; its fourth column gives its
        // kind.
        QCOMPARE(window.dialog.copyList()->topLevelItemCount(), 1);
        QCOMPARE(window.dialog.copyList()->topLevelItem(0)->text(3), QStringLiteral("Günlük yedek"));

        window.pressRestore();
        QCOMPARE(boxes.asked.size(), 1);
        QVERIFY2(boxes.asked.first().text.contains(QStringLiteral("sunucudaki kayıt defterine geri yüklensin mi?")),
                 qPrintable(boxes.asked.first().text));
        // One restart after an accepted restore; namesOf then shows the copy's names back in place
        // of Değişti.
        QCOMPARE(window.restarts, 1);
        QCOMPARE(namesOf(info), (QStringList{QStringLiteral("Ayşe"), QStringLiteral("Işıl")}));
        // The register as it stood before the restore is kept aside once.
        QCOMPARE(ServerBackupFolder(QStringLiteral("qrt.db")).keptBeforeRestore().size(), 1);
        QVERIFY2(errors.messages.isEmpty(), qPrintable(errors.messages.join(u'\n')));
    }

    // Another desk still connected: the window says so, the register keeps every change, and the
    // program starts again on it.
    void anotherDeskKeepsTheRegisterAsItIs()
    {
        testsupport::ScopedWorkDir dir;
        testsupport::CapturedErrors errors;
        Database program;
        const QString info = registerWithCopy(program);
        // A second open connection to the same database stands for another desk that is still
        // connected.
        const PgConnection otherDesk(info);
        AnsweredBoxes boxes;
        RestoreWindow window(program);
        window.pressRestore();
        // Two boxes: the answered question, then the notice naming the one other connection.
        QCOMPARE(boxes.asked.size(), 2);
        QVERIFY2(boxes.asked.last().text.contains(QStringLiteral("1 başka bağlantı var")), qPrintable(boxes.texts().join(u'\n')));
        QCOMPARE(window.restarts, 1);
        // Refused, so both rows keep the update and nothing is kept aside, though the program
        // still restarts once.
        QCOMPARE(namesOf(info), (QStringList{QStringLiteral("Değişti"), QStringLiteral("Değişti")}));
        QVERIFY(ServerBackupFolder(QStringLiteral("qrt.db")).keptBeforeRestore().isEmpty());
    }
};

// A full application object is started, since the test shows a real window and clicks its button.
QTEST_MAIN(TestServerRestoreWindow)
#include "tst_serverrestorewindow.moc"
