/*
 * Tests the main window wired as start-up wires it. Program builds the data module, both frames,
 * the main window and its secondary windows in a scratch directory, and records every frame hidden
 * or shown in `protocol`, so that tab switches can be checked in order. Modal windows are checked
 * and closed through whenModalOpens, which must be called before the step that opens them. Message
 * boxes are answered by a MessageBoxes::ScopedPresenter, and the desktop's browser is replaced by
 * BrowserStandIn through a QDesktopServices URL handler.
 */
#include "TestSupport.h"
#include "app/TAboutBox.h"
#include "app/Tmainform.h"
#include "controls/FilterGrid.h"
#include "datamodule/Tdm1.h"
#include "messages/MessageBoxes.h"
#include "forms/TFormAyar.h"
#include "forms/TFormMisafirCikis.h"
#include "forms/TFormMisafirEdit.h"
#include "forms/TFormXmlKaydet.h"
#include "forms/TFrameMisafirler.h"
#include "forms/TFrameTesisler.h"
#include "notice/TransientMessage.h"
#include "roomplan/RoomPlanFrame.h"
#include "roomplan/RoomPlanModel.h"
#include "roomplan/RoomPlanView.h"
#include "statistics/StatisticsWindow.h"

#include <QAction>
#include <QTabWidget>
#include <QTableWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QDesktopServices>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>
#include <QFile>
#include <QtTest>

namespace {

// Stands in for the desktop's browser.
class BrowserStandIn : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // Must stay a slot: setUrlHandler calls it by the name "open".
    void open(const QUrl &url) { opened << url; }
};

// The whole interactive program on a fresh database, wired as start-up wires it.
struct Program {
    // Declared first, so it is set up before the data module and the windows and torn down after
    // them.
    testsupport::ScopedWorkDir dir;
    Tdm1 dm;
    TFrameMisafirler *guests = new TFrameMisafirler(&dm);
    TFrameTesisler *facilities = new TFrameTesisler(&dm);
    // Declared after the frames because its initializer takes them.
    Tmainform main{&dm, guests, facilities};
    TAboutBox *about = new TAboutBox(&main);
    TFormMisafirEdit *entry = new TFormMisafirEdit(&dm, &main);
    // Declared before exportWindow, whose initializer takes it.
    TFormAyar *settings = new TFormAyar(dm.dbMain(), dm.il_db(), &main);
    TFormXmlKaydet *exportWindow = new TFormXmlKaydet(dm.dbMain(), dm.il_db(), dm.FDT(), settings, &main);
    TFormMisafirCikis *checkOut = new TFormMisafirCikis(dm.dbMain(), dm.FDT(), dm.il_db(), &main);
    QStringList protocol;

    Program()
    {
        // The windows are given to the main window and the guest frame before any test shows or
        // triggers anything.
        main.setWindows(about, settings, exportWindow);
        guests->setWindows(entry, checkOut);
        // Entries read "hide:" or "show:" followed by the frame's name.
        QObject::connect(&main, &Tmainform::frameHidden, [this](TFrameBase *f) { protocol << "hide:" + name(f); });
        QObject::connect(&main, &Tmainform::frameShown, [this](TFrameBase *f) { protocol << "show:" + name(f); });
    }
    // Any frame other than the guest frame is named "facilities".
    QString name(TFrameBase *frame) const { return frame == guests ? "guests" : "facilities"; }
    void show()
    {
        main.show();
        // A failing QVERIFY here returns from show only, not from the test.
        QVERIFY(QTest::qWaitForWindowExposed(&main));
    }
};

// Closes the modal window that is open when the event loop next runs, after checking it.
void whenModalOpens(std::function<void(QWidget *)> check)
{
    // A zero timeout fires once an event loop runs, which is the loop of the modal window that the
    // following action opens. The action only returns after that window closes.
    QTimer::singleShot(0, [check] {
        // Null when no modal window is open; the check then gets null and nothing is closed.
        QWidget *modal = QApplication::activeModalWidget();
        check(modal);
        if (modal)
            modal->close();
    });
}

} // namespace

class TestMainform : public QObject {
    Q_OBJECT
private slots:
    // The expected texts are in Turkish formatting, so the locale is fixed for every test.
    void initTestCase() { testsupport::pinTurkishLocale(); }

    void firstShowGivesTheGuestFrameItsDoshow()
    {
        Program p;
        p.show();
        // The first showing emits one "show" for the guest frame and no "hide".
        QCOMPARE(p.protocol, QStringList({"show:guests"}));
        QVERIFY(p.guests->fdqry_misafirler()->isOpen());
        QCOMPARE(p.main.windowTitle(), QString("Selvane"));
    }

    void switchingTabsHidesBeforeShowingOnceEach()
    {
        Program p;
        p.show();
        p.protocol.clear();
        p.main.pgc1()->setCurrentIndex(1);
        QCOMPARE(p.protocol, QStringList({"hide:guests", "show:facilities"}));
        // Hiding the guest frame closes its query.
        QVERIFY(!p.guests->fdqry_misafirler()->isOpen());
        p.main.sayfaDegistir(1); // already current: nothing
        p.main.sayfaDegistir(7); // out of range: nothing
        // The two ignored calls added nothing to the protocol.
        QCOMPARE(p.protocol.size(), 2);
    }

    void ctrlNFromTheFacilitiesTabSwitchesAndOpensANewEntry()
    {
        Program p;
        p.show();
        p.main.sayfaDegistir(1);
        p.protocol.clear();
        // Any message box raised on the way is answered with Ok.
        MessageBoxes::ScopedPresenter answers([](const MessageBoxes::Request &) { return QMessageBox::Ok; });
        bool entryShown = false;
        whenModalOpens([&](QWidget *modal) {
            entryShown = modal == p.entry;
            // By the time the entry window is open, the guest query is already inserting a new
            // record.
            QCOMPARE(p.guests->fdqry_misafirler()->state(), Query::State::Insert);
        });
        // Ctrl+N is pressed while the facilities tab is current.
        QTest::keyClick(&p.main, Qt::Key_N, Qt::ControlModifier);
        QVERIFY(entryShown);
        // The window switches tabs, hiding the facilities frame before showing the guest frame,
        // then opens the entry window.
        QCOMPARE(p.protocol, QStringList({"hide:facilities", "show:guests"}));
        QCOMPARE(p.main.pgc1()->currentIndex(), 0);
    }

    void guestActionOnTheGuestTabDoesNotSwitchOrShowAgain()
    {
        Program p;
        p.show();
        p.protocol.clear();
        // Messages shown on the way are swallowed.
        ScopedMesajGosterHook quiet([](const QString &, const QString &) {});
        bool checkOutShown = false;
        whenModalOpens([&](QWidget *modal) { checkOutShown = modal == p.checkOut; });
        p.main.actyenicikis()->trigger();
        QVERIFY(checkOutShown);
        // On the guest tab already, the action neither hides nor shows a frame.
        QVERIFY(p.protocol.isEmpty());
    }

    void ctrlSOpensTheExportWindowAndComesBackToTheSameTab()
    {
        Program p;
        p.show();
        p.main.sayfaDegistir(1);
        bool exportShown = false;
        whenModalOpens([&](QWidget *modal) { exportShown = modal == p.exportWindow; });
        QTest::keyClick(&p.main, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(exportShown);
        // After the export window closes, the second tab is still current.
        QCOMPARE(p.main.pgc1()->currentIndex(), 1);
    }

    void tcQueryOpensTheRegistryPageOrSaysWhereItIs()
    {
        Program p;
        QStringList boxes;
        MessageBoxes::ScopedPresenter answers([&](const MessageBoxes::Request &request) {
            boxes << request.text;
            return QMessageBox::Ok;
        });
        BrowserStandIn browser;
        // Every https URL now goes to browser.open instead of the desktop.
        QDesktopServices::setUrlHandler("https", &browser, "open");
        p.main.acttckimliknosorgulama()->trigger();
        // With the handler removed, the second trigger goes to the offscreen platform.
        QDesktopServices::unsetUrlHandler("https");
        QCOMPARE(browser.opened, QList<QUrl>{QUrl("https://tckimlik.nvi.gov.tr/Modul/TcKimlikNoDogrula")});
        QVERIFY(boxes.isEmpty());

        // The offscreen platform has no browser: the operator gets the address instead of nothing.
        p.main.acttckimliknosorgulama()->trigger();
        // Exactly one box came up, carrying the address.
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes.first().contains("https://tckimlik.nvi.gov.tr/Modul/TcKimlikNoDogrula"));
    }

    void actionsMenusAndToolBarAreAsTheOperatorKnowsThem()
    {
        Program p;
        QCOMPARE(p.main.actYeniMisafir()->text(), QString("Yeni Giriş"));
        QCOMPARE(p.main.actYeniMisafir()->shortcut(), QKeySequence("Ctrl+N"));
        QCOMPARE(p.main.actxmlkaydet()->shortcut(), QKeySequence("Ctrl+S"));
        QCOMPARE(p.main.actyenicikis()->toolTip(), QString("Misafir Çıkış"));
        QCOMPARE(p.main.actyenicikis()->statusTip(), QString("Konaklayan misafirin durumunu çıkış olarak düzenle"));
        QCOMPARE(p.main.pgc1()->tabText(0), QString("Misafirler"));
        QCOMPARE(p.main.pgc1()->tabText(1), QString("Tesis Tanımları"));
        const QList<QAction *> tools = p.main.toolBar()->actions();
        QCOMPARE(tools.size(), 5); // two guest actions, a separator, TC query and export
        auto *button = qobject_cast<QToolButton *>(p.main.toolBar()->widgetForAction(tools.first()));
        QVERIFY(button);
        // The tool buttons keep a fixed height of 37 and are at least 109 wide.
        QCOMPARE(button->height(), 37);
        QVERIFY(button->width() >= 109);
        QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    }

    // The plan on the third tab; a double-click on a stay there opens the entry window on it
    // through the guest list, and the statistics sit in the menu "Dosya".
    void roomPlanTabOpensTheStayAndStatisticsSitInTheFileMenu()
    {
        Program p;
        // One facility and one room in it; the room refers to the facility's row 1.
        p.dm.dbMain()->executeScript(
            "INSERT INTO TESISLER(TESISKODU,TESISBOLGE,TESISADI) VALUES (1234,'P','Otel Güneş');"
            "INSERT INTO ODAEV(_IDTESISLER,ODAEVNO) VALUES (1,'101');");
        // A guest who arrived yesterday and has no departure, so the stay covers today's column.
        p.dm.dbMain()->execute(
            "INSERT INTO MISAFIR(_IDODAEV,KIMLIKTURU,KIMLIKSERINO,UYRUGU,ADI,SOYADI,CINSIYET,MEDENIDURUM,"
            "DOGUMYERI,DOGUMTARIHI,IKAMETADRESI,GELISTARIH,GELISSAAT,BABAADI)"
            " VALUES (1,'P','X1','DEU','Hans','Müller','E','B','Berlin','1980-01-01','Berlin',:gel,'10:00:00.000','Otto')",
            {{"gel", QDate::currentDate().addDays(-1).toString(Qt::ISODate)}});
        // Key of the inserted stay, compared with what the entry window shows.
        const qint64 stay = p.dm.dbMain()->lastInsertRowId();
        p.show();
        QCOMPARE(p.main.pgc1()->tabText(2), QString("Oda Planı"));
        p.main.pgc1()->setCurrentIndex(2);
        RoomPlanFrame *plan = p.main.roomPlan();
        QCOMPARE(plan->model()->rowCount(), 1);
        // Today's column is its day distance from the plan's first day: with the plan starting
        // three days back, column 3.
        const int today = int(plan->firstDay().daysTo(QDate::currentDate()));
        // The cell for today lists exactly the inserted stay.
        QCOMPARE(plan->model()->index(0, today).data(RoomPlanModel::StayKeysRole).value<QList<qint64>>(), QList<qint64>{stay});
        qint64 shown = 0;
        whenModalOpens([&](QWidget *modal) {
            QCOMPARE(modal, static_cast<QWidget *>(p.entry));
            shown = p.entry->dataSet()->currentKey().toLongLong();
        });
        RoomPlanView *view = plan->view();
        const QPoint at = view->visualRect(plan->model()->index(0, today)).center();
        // A single click comes first, selecting the cell, then the double-click that opens the
        // entry.
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        // The entry window was positioned on the stay that was double-clicked.
        QCOMPARE(shown, stay);

        // The first menu in the menu bar is taken as "Dosya".
        QMenu *file = p.main.menuBar()->actions().first()->menu();
        QVERIFY(file->actions().contains(p.main.actkonaklamaistatistigi()));
        QCOMPARE(p.main.actkonaklamaistatistigi()->text(), QString("Konaklama İstatistiği"));
        whenModalOpens([&](QWidget *modal) { QVERIFY(qobject_cast<StatisticsWindow *>(modal)); });
        // The plan's statistics button opens the StatisticsWindow; once it closes, its table has
        // at least three rows.
        QTest::mouseClick(plan->statisticsButton(), Qt::LeftButton);
        QVERIFY(p.main.statisticsWindow()->table()->rowCount() >= 3);
    }

    void restoreFromACopySitsInTheFileMenuAndListsTheCopies()
    {
        Program p;
        QMenu *file = p.main.menuBar()->actions().first()->menu();
        const QList<QAction *> items = file->actions();
        // indexOf gives -1 when the action is absent, and value returns null past the end, so a
        // missing entry fails the comparison instead of crashing.
        const qsizetype settingsAt = items.indexOf(p.main.actayarlar());
        QCOMPARE(items.value(settingsAt + 1), p.main.actyedektengeriyukle());
        QCOMPARE(items.value(settingsAt + 2), p.main.actcikis());
        QCOMPARE(p.main.actyedektengeriyukle()->text(), QString("Yedekten Geri Yükle"));

        QDir().mkpath("yedek");
        // qrt.db already exists in the scratch directory once Program is built; a day-stamped copy
        // of it goes into "yedek".
        QVERIFY(QFile::copy("qrt.db", "yedek/qrt-20261209.db"));
        p.show();
        int listed = -1;
        whenModalOpens([&](QWidget *modal) {
            QVERIFY(modal);
            QCOMPARE(modal->windowTitle(), QString("Yedekten Geri Yükle"));
            // The list is found by its object name "copyList".
            listed = modal->findChild<QTreeWidget *>("copyList")->topLevelItemCount();
        });
        p.main.actyedektengeriyukle()->trigger();
        // Only the one copy is listed.
        QCOMPARE(listed, 1);
    }
};

// A full QApplication, since the tests show widgets.
QTEST_MAIN(TestMainform)
#include "tst_mainform.moc"
