// "Sunucuya Taşı" and "Sunucudaki Kaydı Dosyaya Al" driven with the keys an operator would type,
// against a throwaway PostgreSQL cluster: a move that succeeds and is kept as the desk's setting,
// a server register that already holds rows, a value the server cannot hold (named, nothing
// copied), and the way back into a new file that never replaces an existing one.
#include "StartedRegister.h"
#include "TestSupport.h"
#include "ThrowawayCluster.h"

#include "db/Database.h"
#include "postgres/PgConnection.h"
#include "postgres/ServerRegisterMove.h"
#include "server/ServerConnectionSetting.h"
#include "server/ServerFetchWindow.h"
#include "server/ServerJobPanel.h"
#include "server/ServerMoveWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Longer than the toolkit's animated click of a mnemonic (100 ms).
constexpr int kAnimatedClickMs = 250;
// A step on the worker thread against a local cluster; generous for a loaded machine.
constexpr int kStepTimeoutMs = 60000;

// A register as the program leaves it, with a facility, rooms and three stays (Turkish letters,
// an apostrophe, an empty birth date, a deleted last stay).
void fillRegister(Database &db)
{
    testsupport::buildStartedRegister(db);
    db.executeScript(QStringLiteral(
        "INSERT INTO TESISLER (TESISKODU,TESISBOLGE,TESISADI,TESISAKTIF) VALUES (12345,'P','Otel Çağlayan',1);"
        "INSERT INTO ODAEV (_IDTESISLER,ODAEVNO) VALUES (1,'101'),(1,'102');"
        "INSERT INTO MISAFIR (_IDODAEV,KIMLIKTURU,KIMLIKSERINO,UYRUGU,TCNO,ADI,SOYADI,CINSIYET,MEDENIDURUM,DOGUMYERI,"
        "DOGUMTARIHI,IKAMETADRESI,GELISTARIH,GELISSAAT) VALUES "
        "(1,'N','A12','TC',99999999998,'IŞIL','ÖZDEMİR','K','E','İstanbul','1980-02-29','Adres','2026-12-10','14:30:00.000'),"
        "(2,'P','X9','DEU',NULL,'Sean','O''Brien','E','B','Köln','','Str. 1','2026-12-12','09:00:00.000'),"
        "(2,'N','B7','TC',12345678901,'Ahmet','Yılmaz','E','B','Ankara','1990-01-01','x','2026-12-01','08:00:00.000'),"
        "(2,'N','C1','TC',NULL,'Silinen','Kişi','E','B','Ankara','1990-01-01','x','2026-12-01','08:00:00.000');"
        "DELETE FROM MISAFIR WHERE ADI='Silinen';"));
}

// Alt and the underlined letter, sent where the operator's keys go.
void press(QWidget *window, Qt::Key mnemonic)
{
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QTest::keyClick(target, mnemonic, Qt::AltModifier);
    QTest::qWait(kAnimatedClickMs);
}

// Focuses an editor through its label's mnemonic, empties it and types the text key by key.
void typeInto(QWidget *window, Qt::Key mnemonic, QLineEdit *edit, const QString &text)
{
    press(window, mnemonic);
    QCOMPARE(QApplication::focusWidget(), edit);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void showAndActivate(QWidget *window)
{
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// A desk: its working folder with qrt.db held open by the program's connection.
struct Desk {
    testsupport::ScopedWorkDir dir;
    Database program;
    std::unique_ptr<ServerMoveWindow> window;

    QString registerFile() const { return dir.filePath(QStringLiteral("qrt.db")); }
    void openRegister()
    {
        program.open(registerFile());
        fillRegister(program);
    }
    void openWindow()
    {
        window = std::make_unique<ServerMoveWindow>(dir.path(), registerFile(), &program, nullptr);
        showAndActivate(window.get());
    }
    // Alt+<mnemonic> on a step's button, then waits for the worker to end.
    void runStep(Qt::Key mnemonic)
    {
        press(window.get(), mnemonic);
        QTRY_VERIFY_WITH_TIMEOUT(!window->isWorking(), kStepTimeoutMs);
    }
    QString outcome() const { return window->panel()->outcomeLabel()->text(); }
};

QString cellText(QTableWidget *table, int row, int column)
{
    return table->item(row, column) ? table->item(row, column)->text() : QString();
}

} // namespace

class TestServerMoveWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::ThrowawayCluster> m_cluster;
    int m_databases = 0;

    QString newDatabase() { return m_cluster->createDatabase(QStringLiteral("desk%1").arg(++m_databases)); }

private slots:
    void initTestCase()
    {
        testsupport::pinTurkishLocale();
        for (const char *name : {"PGHOST", "PGPORT", "PGUSER", "PGDATABASE", "PGSERVICE", "PGSSLMODE"})
            qunsetenv(name);
        m_cluster = std::make_unique<testsupport::ThrowawayCluster>();
        QVERIFY2(m_cluster->error().isEmpty(), qPrintable(m_cluster->error()));
    }
    void cleanupTestCase() { m_cluster.reset(); }

    void movesTheRegisterAndKeepsTheConnection()
    {
        Desk desk;
        desk.openRegister();
        const QByteArray before = testsupport::fileMd5(desk.registerFile());
        desk.openWindow();
        QVERIFY(!desk.window->moveButton()->isEnabled());
        const QString target = newDatabase();
        typeInto(desk.window.get(), Qt::Key_B, desk.window->connectionEdit(), target);

        desk.runStep(Qt::Key_D); // &Denetle
        QVERIFY2(desk.outcome().contains(u"3 konaklama taşınmaya hazır"_s), qPrintable(desk.outcome()));
        QVERIFY(desk.window->moveButton()->isEnabled());
        desk.runStep(Qt::Key_T); // &Taşı
        QVERIFY2(desk.outcome().startsWith(u"Taşıma tamamlandı: "_s), qPrintable(desk.outcome()));
        QVERIFY(!desk.window->moveButton()->isEnabled()); // never twice into the same register

        // The figures shown are the agreed ones: every table, its count and the server's checksum.
        QTableWidget *figures = desk.window->panel()->table();
        QVERIFY(figures->isVisible());
        PgConnection server(target);
        ServerRegisterMove serverSide(desk.program, server);
        int stays = -1;
        for (int row = 0; row < figures->rowCount(); ++row) {
            const QString table = cellText(figures, row, 0);
            QCOMPARE(cellText(figures, row, 2).toLatin1(), serverSide.serverFigures(table).checksum);
            if (table == u"MISAFIR"_s)
                stays = row;
        }
        QVERIFY(stays >= 0);
        QCOMPARE(cellText(figures, stays, 1), u"3"_s);
        QCOMPARE(server.scalar(u"SELECT string_agg(IDMISAFIR::text, ',' ORDER BY IDMISAFIR) FROM MISAFIR"_s),
                 QVariant(u"1,2,3"_s));
        QCOMPARE(testsupport::fileMd5(desk.registerFile()), before);
        QVERIFY(!QFile::exists(ServerConnectionSetting::filePath(desk.dir.path())));

        QVERIFY(desk.window->writerBox()->isVisible());
        QVERIFY(desk.window->writerBox()->isChecked());
        press(desk.window.get(), Qt::Key_K); // Bağlantıyı Bu Masaya &Kaydet
        const ServerConnectionSetting stored = ServerConnectionSetting::load(desk.dir.path());
        QCOMPARE(stored.text(), target);
        QVERIFY(stored.writesNotificationFiles());
        QVERIFY2(desk.outcome().contains(u"bir sonraki açılışında"_s), qPrintable(desk.outcome()));
        // The leftover copy of the register is gone with the step.
        QCOMPARE(QDir(desk.dir.path()).entryList({u".sunucuya-tasima-*"_s}, QDir::AllEntries | QDir::Hidden), QStringList());
    }

    void refusesAServerRegisterThatHoldsRows()
    {
        Desk desk;
        desk.openRegister();
        const QString target = newDatabase();
        {
            // Another register is on that server already.
            testsupport::ScopedWorkDir other;
            Database elsewhere;
            elsewhere.open(other.filePath(QStringLiteral("qrt.db")));
            fillRegister(elsewhere);
            elsewhere.execute(u"DELETE FROM MISAFIR WHERE IDMISAFIR > 1"_s);
            PgConnection server(target);
            ServerRegisterMove(elsewhere, server).run();
        }
        desk.openWindow();
        typeInto(desk.window.get(), Qt::Key_B, desk.window->connectionEdit(), target);
        desk.runStep(Qt::Key_D);
        QVERIFY2(desk.outcome().contains(u"boş değil"_s) && desk.outcome().contains(u"MISAFIR"_s), qPrintable(desk.outcome()));
        QVERIFY(!desk.window->moveButton()->isEnabled());
        press(desk.window.get(), Qt::Key_T);
        QVERIFY(!desk.window->isWorking());
        PgConnection server(target);
        QCOMPARE(server.scalar(u"SELECT count(*) FROM MISAFIR"_s), QVariant(qint64(1)));
    }

    void namesAnUnreadableValueAndCopiesNothing()
    {
        Desk desk;
        desk.openRegister();
        desk.program.execute(u"UPDATE MISAFIR SET TCNO='12A' WHERE IDMISAFIR=2"_s);
        const QByteArray before = testsupport::fileMd5(desk.registerFile());
        desk.openWindow();
        const QString target = newDatabase();
        typeInto(desk.window.get(), Qt::Key_B, desk.window->connectionEdit(), target);
        desk.runStep(Qt::Key_D);
        QVERIFY2(desk.outcome().contains(u"saklayamayacağı 1 değer"_s) && desk.outcome().contains(u"Hiçbir kayıt kopyalanmadı"_s),
                 qPrintable(desk.outcome()));
        QTableWidget *named = desk.window->panel()->table();
        QVERIFY(named->isVisible());
        QCOMPARE(named->rowCount(), 1);
        QCOMPARE(cellText(named, 0, 0), u"MISAFIR"_s);
        QCOMPARE(cellText(named, 0, 1), u"2"_s);
        QCOMPARE(cellText(named, 0, 2), u"TCNO"_s);
        QVERIFY2(cellText(named, 0, 3).contains(u"12A"_s), qPrintable(cellText(named, 0, 3)));
        QVERIFY(!desk.window->moveButton()->isEnabled());
        // Nothing reached the server, not even the register's tables.
        PgConnection server(target);
        QVERIFY(server.scalar(u"SELECT to_regclass('misafir') IS NULL"_s).toBool());
        QCOMPARE(testsupport::fileMd5(desk.registerFile()), before);
    }

    void writesTheServerRegisterIntoANewFileOnly()
    {
        Desk desk;
        desk.openRegister();
        const QString target = newDatabase();
        {
            PgConnection server(target);
            ServerRegisterMove(desk.program, server).run();
        }
        ServerFetchWindow window(desk.dir.path(), nullptr);
        showAndActivate(&window);
        typeInto(&window, Qt::Key_B, window.connectionEdit(), target);

        // An existing file is refused and left as it was.
        const QString existing = desk.dir.filePath(u"eve.db"_s);
        {
            QFile file(existing);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("kendi dosyam");
        }
        typeInto(&window, Qt::Key_D, window.fileEdit(), existing);
        press(&window, Qt::Key_Y); // Dosyaya &Yaz
        QTRY_VERIFY_WITH_TIMEOUT(!window.isWorking(), kStepTimeoutMs);
        QVERIFY2(window.panel()->outcomeLabel()->text().contains(u"zaten var"_s),
                 qPrintable(window.panel()->outcomeLabel()->text()));
        QCOMPARE(testsupport::fileMd5(existing), QCryptographicHash::hash("kendi dosyam", QCryptographicHash::Md5).toHex());

        const QString fresh = desk.dir.filePath(u"eve-yeni.db"_s);
        typeInto(&window, Qt::Key_D, window.fileEdit(), fresh);
        press(&window, Qt::Key_Y);
        QTRY_VERIFY_WITH_TIMEOUT(!window.isWorking(), kStepTimeoutMs);
        QVERIFY2(window.panel()->outcomeLabel()->text().contains(u"3 konaklama"_s),
                 qPrintable(window.panel()->outcomeLabel()->text()));
        Database home;
        home.open(fresh);
        QCOMPARE(home.scalar(u"SELECT group_concat(SOYADI, ',') FROM (SELECT SOYADI FROM MISAFIR ORDER BY IDMISAFIR)"_s),
                 QVariant(u"ÖZDEMİR,O'Brien,Yılmaz"_s));
        QCOMPARE(QFile::permissions(fresh) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
    }
};

QTEST_MAIN(TestServerMoveWindow)
#include "tst_servermovewindow.moc"
