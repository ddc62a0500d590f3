/*
 * Tests a navigator bar bound to a query over a small ODA table of room numbers. The tests cover
 * which buttons are enabled in each query state, that each button moves or changes the query, and
 * that delete asks first through the message-box layer. They also check that a replaced action
 * runs after that question, that a failed save reaches the error sink without a clicked signal,
 * and that the save button commits a grid cell still being typed. Navigated builds the table and
 * binds the navigator but leaves the query closed, so each test opens it when its case needs it.
 */
#include "controls/DbGrid.h"
#include "db/Database.h"
#include "db/ErrorSink.h"
#include "db/Field.h"
#include "db/Query.h"
#include "controls/DbNavigator.h"
#include "messages/MessageBoxes.h"

#include "TestSupport.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>
#include "CapturedErrors.h"

using Button = DbNavigator::Button;

namespace {

using testsupport::CapturedErrors;

// Three rooms and a navigator over them; every box is answered with `answer`.
struct Navigated {
    // Members are built in declaration order, so the work folder, the error capture and the box
    // presenter are all in place before db opens its file.
    testsupport::ScopedWorkDir dir;
    CapturedErrors errors;
    QStringList boxTexts;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
    // The answer is read each time a box is shown, so a test may change it after construction, as
    // deleteAsksFirst does.
    MessageBoxes::ScopedPresenter presenter{[this](const MessageBoxes::Request &request) {
        boxTexts << request.text;
        return answer;
    }};
    Database db;
    Query query{&db};
    DbNavigator navigator;

    // The query is bound but not opened, which is what the "closed" case relies on; rows = 0
    // leaves the table empty.
    explicit Navigated(int rows = 3)
    {
        db.open("qrt.db");
        db.executeScript("CREATE TABLE ODA(IDODA INTEGER PRIMARY KEY AUTOINCREMENT, ODANO VARCHAR(15) NOT NULL)");
        // With rows = 3 this stores ODANO 101, 102 and 103 under IDODA 1, 2 and 3.
        for (int i = 1; i <= rows; ++i)
            db.execute("INSERT INTO ODA(ODANO) VALUES(:n)", {{"n", QString::number(100 + i)}});
        // Ordering by IDODA makes the zero-based row index follow insertion order, which the row
        // checks in buttonsActOnTheQuery depend on.
        query.setSql("SELECT * FROM ODA ORDER BY IDODA");
        navigator.setQuery(&query);
    }
    // Counts rows in the database itself rather than in the query's loaded rows, so it shows what
    // was really stored.
    int stored() { return db.scalar("SELECT COUNT(*) FROM ODA").toInt(); }
    // Returns the enum key names of the enabled buttons in allButtons() order. QCOMPARE on lists
    // is order-sensitive, so each expected list in the data table follows that order.
    QStringList enabledButtons() const
    {
        QStringList names;
        const QMetaEnum meta = QMetaEnum::fromType<Button>();
        for (Button button : DbNavigator::allButtons()) {
            if (navigator.button(button)->isEnabled())
                names << meta.valueToKey(int(button));
        }
        return names;
    }
};

} // namespace

class TestDbNavigator : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::pinTurkishLocale(); }

    void buttonsFollowTheQueryState_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QStringList>("enabled");
        // On the first row First and Prior are off, and Post and Cancel stay off while browsing.
        const QStringList browsingFirst{"Next", "Last", "Insert", "Delete", "Edit", "Refresh"};
        QTest::newRow("closed") << 3 << "closed" << QStringList();
        QTest::newRow("first row") << 3 << "first" << browsingFirst;
        QTest::newRow("middle row") << 3 << "middle"
                                    << QStringList({"First", "Prior", "Next", "Last", "Insert", "Delete", "Edit", "Refresh"});
        QTest::newRow("last row") << 3 << "last" << QStringList({"First", "Prior", "Insert", "Delete", "Edit", "Refresh"});
        // While editing, Next and Last stay on, Edit and Refresh go off, and Post and Cancel come
        // on.
        QTest::newRow("editing") << 3 << "edit" << QStringList({"Next", "Last", "Insert", "Delete", "Post", "Cancel"});
        // Read-only removes Insert, Delete and Edit but keeps moving and Refresh.
        QTest::newRow("read-only") << 3 << "readonly" << QStringList({"Next", "Last", "Refresh"});
        // With no rows nothing moves and Delete is off, yet Insert, Edit and Refresh stay on.
        QTest::newRow("empty") << 0 << "first" << QStringList({"Insert", "Edit", "Refresh"});
    }
    void buttonsFollowTheQueryState()
    {
        QFETCH(int, rows);
        QFETCH(QString, situation);
        QFETCH(QStringList, enabled);
        Navigated n(rows);
        // Read-only is set before open, so the query is already read-only when it opens.
        n.query.setReadOnly(situation == "readonly");
        if (situation != "closed")
            n.query.open();
        // Index 1 is the middle of three rows, numbered 0 to 2.
        if (situation == "middle")
            n.query.moveTo(1);
        else if (situation == "last")
            n.query.last();
        else if (situation == "edit")
            n.query.edit();
        QCOMPARE(n.enabledButtons(), enabled);
    }

    void buttonsActOnTheQuery()
    {
        Navigated n;
        n.query.open();
        n.navigator.click(Button::Next);
        QCOMPARE(n.query.row(), 1);
        n.navigator.click(Button::Last);
        QCOMPARE(n.query.row(), 2);
        n.navigator.click(Button::Prior);
        QCOMPARE(n.query.row(), 1);
        n.navigator.click(Button::First);
        QCOMPARE(n.query.row(), 0);

        // Insert followed by Post adds one row, so 3 stored rows become 4.
        n.navigator.click(Button::Insert);
        QCOMPARE(n.query.state(), Query::State::Insert);
        n.query.fieldByName("ODANO").setValue("201");
        n.navigator.click(Button::Post);
        QCOMPARE(n.query.state(), Query::State::Browse);
        QCOMPARE(n.stored(), 4);

        // Edit followed by Cancel brings back the shown value and writes nothing to the database.
        n.navigator.click(Button::Edit);
        n.query.fieldByName("ODANO").setValue("999");
        n.navigator.click(Button::Cancel);
        QCOMPARE(n.query.fieldByName("ODANO").asString(), QString("201"));
        QCOMPARE(n.db.scalar("SELECT COUNT(*) FROM ODA WHERE ODANO='999'").toInt(), 0);

        // This row is written behind the query's back, so only Refresh brings the count from 4 to
        // 5.
        n.db.execute("INSERT INTO ODA(ODANO) VALUES('301')");
        n.navigator.click(Button::Refresh);
        QCOMPARE(n.query.recordCount(), 5);
        QVERIFY(n.errors.messages.isEmpty());
    }

    // Each row sets whether to confirm, the box answer, the expected box texts and the rows left
    // out of 3.
    void deleteAsksFirst_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<int>("left");
        QTest::newRow("confirmed") << true << int(QMessageBox::Ok) << QStringList({"Kayıt silinsin mi?"}) << 2;
        QTest::newRow("cancelled") << true << int(QMessageBox::Cancel) << QStringList({"Kayıt silinsin mi?"}) << 3;
        // With confirmation off no box is shown and the row is deleted, even though the answer is
        // Cancel.
        QTest::newRow("not asked") << false << int(QMessageBox::Cancel) << QStringList() << 2;
    }
    void deleteAsksFirst()
    {
        QFETCH(bool, confirm);
        QFETCH(int, answer);
        QFETCH(QStringList, boxes);
        QFETCH(int, left);
        Navigated n;
        n.answer = QMessageBox::StandardButton(answer);
        n.navigator.setConfirmDelete(confirm);
        n.query.open();
        // Clicks the real tool button instead of calling navigator.click, so the button's own
        // signal path is covered.
        n.navigator.button(Button::Delete)->click();
        QCOMPARE(n.boxTexts, boxes);
        QCOMPARE(n.stored(), left);
        QCOMPARE(n.query.recordCount(), left);
    }

    void replacedActionRunsAfterTheQuestion()
    {
        Navigated n;
        n.query.open();
        QStringList calls;
        // The action records the box texts already collected, which proves the question came
        // before it. The built-in delete does not run, so 3 rows stay.
        n.navigator.setAction(Button::Delete, [&] { calls << "own delete after " + n.boxTexts.join(','); });
        QSignalSpy clicked(&n.navigator, &DbNavigator::clicked);
        n.navigator.click(Button::Delete);
        QCOMPARE(calls, QStringList({"own delete after Kayıt silinsin mi?"}));
        QCOMPARE(n.stored(), 3);
        QCOMPARE(clicked.count(), 1);

        // An empty action brings back the built-in delete: 3 rows become 2.
        n.navigator.setAction(Button::Delete, {});
        n.navigator.click(Button::Delete);
        QCOMPARE(n.stored(), 2);
    }

    void failedOperationIsReportedAndNotAnnounced()
    {
        Navigated n;
        n.query.open();
        QSignalSpy clicked(&n.navigator, &DbNavigator::clicked);
        // Posting an insert with ODANO unset breaks its NOT NULL rule. The failure is expected
        // once in the sink, naming the column, and the query stays in Insert.
        n.navigator.click(Button::Insert);
        n.navigator.click(Button::Post);
        QCOMPARE(n.errors.messages.size(), 1);
        QVERIFY2(n.errors.messages[0].contains("ODANO"), qPrintable(n.errors.messages[0]));
        QCOMPARE(n.query.state(), Query::State::Insert);
        QCOMPARE(clicked.count(), 1); // the insert only
        QCOMPARE(clicked.at(0).at(0).value<Button>(), Button::Insert);
    }

    // The save button saves what is being typed in a grid cell, as the grid would on leaving it.
    void postSavesTheCellBeingTyped()
    {
        Navigated n;
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        // A second navigator on the same query, placed in a real window beside a grid.
        auto *navigator = new DbNavigator(&window);
        navigator->setQuery(&n.query);
        auto *grid = new DbGrid(&window);
        grid->setQuery(&n.query);
        layout->addWidget(navigator);
        layout->addWidget(grid);
        n.query.open();
        window.show();
        window.activateWindow();
        // The window must be active so the grid's editor can take keyboard focus.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const QModelIndex cell = grid->model()->index(0, grid->model()->columnOfField("ODANO"));
        grid->setCurrentIndex(cell);
        grid->setFocus();
        grid->edit(cell);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->selectAll();
        // Typing replaces "101" and puts the query into editing, which enables Post before the
        // cell is committed.
        QTest::keyClicks(editor, "150");
        QVERIFY(navigator->button(Button::Post)->isEnabled());
        navigator->button(Button::Post)->click();
        QVERIFY2(n.errors.messages.isEmpty(), qPrintable(n.errors.messages.join('\n')));
        QCOMPARE(n.db.scalar("SELECT ODANO FROM ODA WHERE IDODA=1").toString(), QString("150"));
        QCOMPARE(n.query.state(), Query::State::Browse);
    }
};

// QTEST_MAIN supplies main() and runs every private slot of TestDbNavigator as a test.
QTEST_MAIN(TestDbNavigator)
#include "tst_dbnavigator.moc"
