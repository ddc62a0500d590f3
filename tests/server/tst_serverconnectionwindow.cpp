// "Sunucu Bağlantısı" driven with the keys an operator would type: what it saves, what it
// refuses, what a try tells, and that Vazgeç leaves the stored setting alone.
#include "TestSupport.h"
#include "SocketOnlyServer.h"

#include "messages/MessageBoxes.h"
#include "server/ServerConnectionSetting.h"
#include "server/ServerConnectionWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Longer than the toolkit's animated click of a mnemonic (100 ms).
constexpr int kAnimatedClickMs = 250;

// The window over a fresh working folder, shown and active, its boxes captured.
struct Desk {
    testsupport::ScopedWorkDir dir;
    QStringList boxes;
    MessageBoxes::ScopedPresenter presenter{[this](const MessageBoxes::Request &request) {
        boxes << request.text;
        return QMessageBox::Ok;
    }};
    std::unique_ptr<ServerConnectionWindow> window;

    void open()
    {
        window = std::make_unique<ServerConnectionWindow>(dir.path(), nullptr);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    void type(const QString &text)
    {
        press(Qt::Key_B); // &Bağlantı
        QCOMPARE(QApplication::focusWidget(), window->connectionEdit());
        QTest::keyClick(window->connectionEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window->connectionEdit(), Qt::Key_Delete);
        // One key per character, Turkish letters included (keyClicks takes Latin-1 alone).
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, window->connectionEdit(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // Alt and the underlined letter, where the operator's keys go: to the focused editor.
    // A button's mnemonic presses it visibly first and clicks it when the press has been seen.
    void press(Qt::Key mnemonic)
    {
        QTest::keyClick(focused(), mnemonic, Qt::AltModifier);
        QTest::qWait(kAnimatedClickMs);
    }
    QWidget *focused() const { return QApplication::focusWidget() ? QApplication::focusWidget() : window.get(); }
    ServerConnectionSetting stored() const { return ServerConnectionSetting::load(dir.path()); }
    bool fileExists() const { return QFile::exists(ServerConnectionSetting::filePath(dir.path())); }
};

} // namespace

class TestServerConnectionWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        testsupport::pinTurkishLocale();
        for (const char *name : {"PGHOST", "PGPORT", "PGUSER", "PGDATABASE", "PGSERVICE", "PGSSLMODE"})
            qunsetenv(name);
        qputenv("PGPASSFILE", "/nonexistent/pgpass");
    }

    void typedSettingIsSaved_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("tickWriter");
        QTest::addColumn<int>("kind");
        QTest::newRow("service, writing desk") << "selvane" << true << int(ServerConnectionSetting::Kind::ServiceName);
        QTest::newRow("string, other desk") << "host=10.0.0.5 dbname=selvane user=ön_büro" << false
                                            << int(ServerConnectionSetting::Kind::ConnectionString);
    }

    void typedSettingIsSaved()
    {
        QFETCH(QString, typed);
        QFETCH(bool, tickWriter);
        QFETCH(int, kind);
        Desk desk;
        desk.open();
        QVERIFY(!desk.window->writerBox()->isEnabled());
        QVERIFY(!desk.window->tryButton()->isEnabled());
        desk.type(typed);
        QVERIFY(desk.window->writerBox()->isEnabled());
        if (tickWriter)
            desk.press(Qt::Key_M); // Bildirim dosyalarını bu &masa yazar
        desk.press(Qt::Key_K);     // &Kaydet
        QCOMPARE(desk.window->result(), int(QDialog::Accepted));
        const ServerConnectionSetting stored = desk.stored();
        QCOMPARE(int(stored.kind()), kind);
        QCOMPARE(stored.text(), typed);
        QCOMPARE(stored.writesNotificationFiles(), tickWriter);
        QCOMPARE(desk.boxes.size(), 1);
        QVERIFY(desk.boxes.first().contains(u"bir sonraki açılışında"_s));
    }

    void passwordIsRefusedAndNothingSaved()
    {
        Desk desk;
        desk.open();
        desk.type(u"host=sunucu dbname=selvane password=gizli"_s);
        desk.press(Qt::Key_K);
        QVERIFY(desk.window->isVisible());
        QVERIFY(desk.window->resultLabel()->text().contains(u"parola (password)"_s));
        QVERIFY(!desk.fileExists());
        QVERIFY(desk.boxes.isEmpty());
    }

    void storedSettingIsShownAndEmptyingItReturnsToTheFile()
    {
        Desk desk;
        ServerConnectionSetting::fromTyped(u"selvane"_s, true).save(desk.dir.path());
        desk.open();
        QCOMPARE(desk.window->connectionEdit()->text(), u"selvane"_s);
        QVERIFY(desk.window->writerBox()->isChecked());
        desk.type(QString());
        QVERIFY(!desk.window->writerBox()->isEnabled());
        desk.press(Qt::Key_K);
        QVERIFY(!desk.fileExists());
        QCOMPARE(desk.boxes.size(), 1);
        QVERIFY(desk.boxes.first().contains(u"qrt.db"_s));
    }

    void cancelKeepsTheStoredSetting()
    {
        Desk desk;
        const ServerConnectionSetting before = ServerConnectionSetting::fromTyped(u"host=eski"_s, false);
        before.save(desk.dir.path());
        desk.open();
        desk.type(u"yeni"_s);
        desk.press(Qt::Key_M);
        desk.press(Qt::Key_V); // &Vazgeç
        QCOMPARE(desk.window->result(), int(QDialog::Rejected));
        QCOMPARE(desk.stored(), before);
    }

    // A setting file that is refused is said in the window, which starts empty.
    void refusedFileIsSaid()
    {
        Desk desk;
        QFile file(ServerConnectionSetting::filePath(desk.dir.path()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("baglanti=host=s password=x\n");
        file.close();
        desk.open();
        QVERIFY(desk.window->connectionEdit()->text().isEmpty());
        QVERIFY(desk.window->resultLabel()->text().contains(u"okunamadı"_s));
    }

    void tryTellsWhatHappened()
    {
        const testsupport::SocketOnlyServer cluster;
        Desk desk;
        desk.open();
        desk.type(u"host=%1/yok port=5432 dbname=postgres"_s.arg(desk.dir.path()));
        desk.press(Qt::Key_D); // Bağlantıyı &Dene
        QVERIFY2(desk.window->resultLabel()->text().startsWith(u"Sunucuya bağlanılamadı ("_s),
                 qPrintable(desk.window->resultLabel()->text()));
        QVERIFY2(cluster.isRunning(), qPrintable(cluster.failure()));
        desk.type(cluster.connectionString());
        desk.press(Qt::Key_D);
        QVERIFY2(desk.window->resultLabel()->text().startsWith(u"Bağlantı kuruldu: PostgreSQL "_s),
                 qPrintable(desk.window->resultLabel()->text()));
        QVERIFY(!desk.fileExists()); // a try stores nothing
    }
};

QTEST_MAIN(TestServerConnectionWindow)
#include "tst_serverconnectionwindow.moc"
