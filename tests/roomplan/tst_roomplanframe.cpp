// The "Oda Planı" tab driven as the operator drives it: keys and double-clicks on the plan, the
// day's figures, and the entry window opened from the plan through the guest list.
#include "../occupancy/SmallRegister.h"

#include "datamodule/Tdm1.h"

#include "db/Field.h"
#include "db/Query.h"
#include "forms/TFormMisafirEdit.h"
#include "forms/TFrameMisafirler.h"
#include "notice/TransientMessage.h"
#include "roomplan/RoomPlanFrame.h"
#include "roomplan/RoomPlanModel.h"
#include "roomplan/RoomPlanPrinter.h"
#include "roomplan/RoomPlanView.h"
#include "roomplan/StayListDialog.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDateEdit>
#include <QPdfWriter>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

// The windows work beside the data module of the window side, as in the program.
using SmallRegister = testsupport::SmallRegisterOf<Tdm1>;

namespace {

struct PlanDesk {
    SmallRegister reg;
    RoomPlanFrame frame{reg.module.dbMain()};

    PlanDesk()
    {
        frame.setToday(SmallRegister::day("2026-11-15"));
        frame.resize(1300, 600);
        frame.show();
        frame.activateWindow();
        QTest::qWaitForWindowActive(&frame);
        frame.doshow();
    }
    // As a display delivers it: press and release, then the second press as a double-click.
    void doubleClick(int row, int column)
    {
        const QPoint at = centre(row, column);
        QTest::mousePress(view()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(view()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(view()->viewport(), Qt::LeftButton, {}, at);
    }
    RoomPlanView *view() { return frame.view(); }
    QPoint centre(int row, int column) { return view()->visualRect(view()->model()->index(row, column)).center(); }
};

// Runs `check` on the modal window that the next call opens, then lets the test go on.
template <typename Check>
void whenModalOpens(Check check)
{
    QTimer::singleShot(0, [check] {
        QWidget *modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        check(modal);
    });
}

} // namespace

class TestRoomPlanFrame : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::pinTurkishLocale(); }
    void weekAroundTodayWithBarsAndSharedRoom();
    void arrowsAndPeriods();
    void enterOpensAStayDoubleClickOnFreeCellStartsOne();
    void sharedRoomAsksWhichGuest();
    void todayFiguresListTheirStays();
    void printsEveryRoom();
    void entryWindowOpensOnTheStayByKey();
    void newStayTakesRoomAndArrivalAndTheListsSaveRules();
};

void TestRoomPlanFrame::weekAroundTodayWithBarsAndSharedRoom()
{
    PlanDesk desk;
    // Sunday the 15th: the week from Monday the 9th.
    QCOMPARE(desk.frame.firstDay(), SmallRegister::day("2026-11-09"));
    RoomPlanModel *model = desk.frame.model();
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->columnCount(), 7);
    QCOMPARE(desk.frame.facilityBox()->count(), 1); // the inactive facility is not offered
    const int today = 6;
    QVERIFY(model->index(0, today).data(RoomPlanModel::TodayRole).toBool());
    // Room 102 on the 15th: two guests, the count on the bar, both in the tool tip.
    const QModelIndex shared = model->index(1, today);
    QCOMPARE(shared.data().toString(), QStringLiteral("2 kişi"));
    QCOMPARE(shared.data(RoomPlanModel::StayKeysRole).value<QList<qint64>>().size(), 2);
    QCOMPARE(shared.data(Qt::ToolTipRole).toString().count(QStringLiteral("Ayşe Misafir2")), 2);
    // Room 101 on the 9th is free, 103 on the 10th holds the same-day stay yet a free night.
    QVERIFY(model->index(0, 0).data(RoomPlanModel::StayKeysRole).value<QList<qint64>>().isEmpty());
    QVERIFY(model->index(2, 1).data(RoomPlanModel::FreeNightRole).toBool());
    QCOMPARE(model->index(2, 1).data().toString(), QStringLiteral("Ayşe Misafir3"));
    QVERIFY(!model->index(2, 1).data(RoomPlanModel::IncompleteRole).toBool());
    QCOMPARE(desk.frame.todayPanel()->button(TodayPanel::Figure::Arrivals)->text(), QStringLiteral("Gelen: 2"));
    QCOMPARE(desk.frame.todayPanel()->button(TodayPanel::Figure::FreeRooms)->text(), QStringLiteral("Bu gece boş oda: 2 / 3"));
}

void TestRoomPlanFrame::arrowsAndPeriods()
{
    PlanDesk desk;
    desk.view()->setFocus();
    desk.view()->setCurrentIndex(desk.frame.model()->index(0, 0));
    QTest::keyClick(desk.view(), Qt::Key_Right);
    QTest::keyClick(desk.view(), Qt::Key_Down);
    QCOMPARE(desk.view()->currentIndex(), desk.frame.model()->index(1, 1));
    QTest::keyClick(desk.view(), Qt::Key_Right, Qt::AltModifier);
    QCOMPARE(desk.frame.firstDay(), SmallRegister::day("2026-11-16"));
    QTest::keyClick(desk.view(), Qt::Key_Left, Qt::AltModifier);
    QTest::keyClick(desk.view(), Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(desk.frame.firstDay(), SmallRegister::day("2026-11-02"));
    desk.frame.setSpan(RoomPlanFrame::Span::Month);
    QCOMPARE(desk.frame.firstDay(), SmallRegister::day("2026-11-01"));
    QCOMPARE(desk.frame.model()->columnCount(), 30);
    // Typing a day into the date box shows its month.
    desk.frame.dateEdit()->setFocus();
    desk.frame.dateEdit()->selectAll();
    QTest::keyClicks(desk.frame.dateEdit(), QStringLiteral("05.10.2026"));
    QCOMPARE(desk.frame.firstDay(), SmallRegister::day("2026-10-01"));
    QCOMPARE(desk.frame.model()->columnCount(), 31);
    // The room of the stay from 30.10 shows it on the 30th and 31st.
    QCOMPARE(desk.frame.model()->index(0, 29).data(RoomPlanModel::StayKeysRole).value<QList<qint64>>(),
             QList<qint64>{desk.reg.stay[1]});
}

void TestRoomPlanFrame::enterOpensAStayDoubleClickOnFreeCellStartsOne()
{
    PlanDesk desk;
    QSignalSpy opened(&desk.frame, &RoomPlanFrame::stayOpenRequested);
    QSignalSpy started(&desk.frame, &RoomPlanFrame::newStayRequested);
    desk.view()->setFocus();
    desk.view()->setCurrentIndex(desk.frame.model()->index(2, 6)); // 103 on the 15th: free
    QTest::keyClick(desk.view(), Qt::Key_Return);
    QCOMPARE(started.size(), 1);
    QCOMPARE(started.at(0).at(0).toLongLong(), 3);
    QCOMPARE(started.at(0).at(1).toDate(), SmallRegister::day("2026-11-15"));
    desk.frame.nextPeriod(); // the week of the 16th: 103 from the 20th holds the open stay
    desk.doubleClick(2, 4);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.at(0).at(0).toLongLong(), desk.reg.stay[4]);
    desk.doubleClick(0, 2);
    QCOMPARE(started.size(), 2);
    QCOMPARE(started.at(1).at(0).toLongLong(), 1);
    QCOMPARE(started.at(1).at(1).toDate(), SmallRegister::day("2026-11-18"));
}

void TestRoomPlanFrame::sharedRoomAsksWhichGuest()
{
    PlanDesk desk;
    QSignalSpy opened(&desk.frame, &RoomPlanFrame::stayOpenRequested);
    whenModalOpens([](QWidget *modal) {
        auto *dialog = qobject_cast<StayListDialog *>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->table()->rowCount(), 2);
        QTest::keyClick(dialog->table(), Qt::Key_Down);
        QTest::keyClick(dialog->table(), Qt::Key_Return);
    });
    desk.doubleClick(1, 6);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.at(0).at(0).toLongLong(), desk.reg.stay[9]);
}

void TestRoomPlanFrame::todayFiguresListTheirStays()
{
    PlanDesk desk;
    QSignalSpy started(&desk.frame, &RoomPlanFrame::newStayRequested);
    whenModalOpens([](QWidget *modal) {
        auto *dialog = qobject_cast<StayListDialog *>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->table()->rowCount(), 2);
        QCOMPARE(dialog->table()->item(0, 0)->text(), QStringLiteral("101"));
        QTest::keyClick(dialog->table(), Qt::Key_Down);
        QTest::keyClick(dialog->table(), Qt::Key_Enter);
    });
    QTest::mouseClick(desk.frame.todayPanel()->button(TodayPanel::Figure::FreeRooms), Qt::LeftButton);
    QCOMPARE(started.size(), 1);
    QCOMPARE(started.at(0).at(0).toLongLong(), 3); // room 103
    QCOMPARE(started.at(0).at(1).toDate(), SmallRegister::day("2026-11-15"));
}

void TestRoomPlanFrame::printsEveryRoom()
{
    PlanDesk desk;
    for (int room = 0; room < 80; ++room)
        desk.reg.db().execute(QStringLiteral("INSERT INTO ODAEV (_IDTESISLER,ODAEVNO) VALUES (1,'%1')").arg(300 + room));
    desk.frame.setSpan(RoomPlanFrame::Span::Month);
    QCOMPARE(desk.frame.model()->rowCount(), 83);
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    const int pages = RoomPlanPrinter(*desk.frame.model(), QStringLiteral("Oda Planı")).print(&writer);
    QVERIFY2(pages >= 2, "83 rooms do not fit one landscape page");
    buffer.close();
    QVERIFY(pdf.startsWith("%PDF"));
}

void TestRoomPlanFrame::entryWindowOpensOnTheStayByKey()
{
    SmallRegister reg;
    TFormMisafirEdit form(&reg.module);
    TFrameMisafirler list(&reg.module);
    list.setWindows(&form, nullptr);
    qint64 shown = 0;
    whenModalOpens([&](QWidget *modal) {
        QCOMPARE(modal, static_cast<QWidget *>(&form));
        shown = form.dataSet()->currentKey().toLongLong();
        form.close();
    });
    // A stay of last month: not among today's guests, found all the same.
    list.konaklamaac(reg.stay[5]);
    QCOMPARE(shown, reg.stay[5]);
    // The list's own choice is back for its next showing.
    list.doshow();
    QVERIFY(list.fdqry_misafirler()->isOpen());
}

void TestRoomPlanFrame::newStayTakesRoomAndArrivalAndTheListsSaveRules()
{
    SmallRegister reg;
    ScopedMesajGosterHook flashes([](const QString &, const QString &) {});
    TFormMisafirEdit form(&reg.module);
    TFrameMisafirler list(&reg.module);
    list.setWindows(&form, nullptr);
    const int before = reg.db().scalar("SELECT COUNT(*) FROM MISAFIR").toInt();
    QVariant room;
    QVariant arrival;
    bool refused = false;
    whenModalOpens([&](QWidget *) {
        Query &guests = *form.dataSet();
        room = guests.fieldByName(QStringLiteral("_IDODAEV")).value();
        arrival = guests.fieldByName(QStringLiteral("GELISTARIH")).value();
        // An empty entry is refused by the guest list's save check.
        try {
            guests.post();
        } catch (const std::exception &) {
            refused = true;
        }
        form.close();
    });
    list.yenigiris(2, SmallRegister::day("2026-11-20"));
    QCOMPARE(room.toLongLong(), 2);
    QCOMPARE(arrival.toDate(), SmallRegister::day("2026-11-20"));
    QVERIFY(refused);
    QCOMPARE(reg.db().scalar("SELECT COUNT(*) FROM MISAFIR").toInt(), before);
}

QTEST_MAIN(TestRoomPlanFrame)
#include "tst_roomplanframe.moc"
