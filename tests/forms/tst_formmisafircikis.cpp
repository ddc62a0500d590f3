/*
 * Tests the guest check-out window TFormMisafirCikis on the database reached through the module's
 * dbMain(). CheckOutWindow builds the form with one facility and three rooms and swaps the form's
 * clock for the adjustable now. It also captures engine errors and shown messages, so tests can
 * assert on them. Its helpers insert guests, read stored columns back, list the names loaded in
 * the form's query, tick rows, and press tool buttons by object name. A typical test adds guests,
 * shows the form to take the snapshot, ticks rows and runs the check-out. It then checks the
 * stored departure columns, the grey marking, the remaining ticks and the dialog result.
 */
#include "controls/FilterGrid.h"
#include "controls/FilterHeader.h"
#include "datamodule/Tdm1.h"
#include "db/ErrorSink.h"
#include "forms/TFormMisafirCikis.h"
#include "notice/TransientMessage.h"

#include "TestSupport.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include "CapturedErrors.h"

namespace {

using testsupport::CapturedErrors;

// One captured call of the message hook: the shown text and its options string.
struct Message {
    QString text;
    QString options;
};

// The fixed day of the frozen clock; every relative date in the tests counts from it.
const QDate kToday(2025, 3, 10);

// The check-out window on a fresh database with one facility of three rooms. The window reads
// the moment from `now`, which a test moves as it likes.
struct CheckOutWindow {
    // Declared first, so the work directory is in place before module is built and is torn down
    // after everything else.
    testsupport::ScopedWorkDir dir;
    CapturedErrors errors;
    QList<Message> messages;
    // Built before module and form, so every message the form shows is recorded here instead of
    // being displayed.
    ScopedMesajGosterHook messageHook{[this](const QString &text, const QString &options) {
        messages << Message{text, options};
    }};
    Tdm1 module;
    // Built after module, because its constructor takes the module's database objects.
    TFormMisafirCikis form{module.dbMain(), module.FDT(), module.il_db()};
    // Defaults to 15:00 on kToday. Tests change it before show() to set the snapshot moment, or
    // before a press to set the departure moment.
    QDateTime now{kToday, QTime(15, 0)};
    QList<qint64> rooms;

    CheckOutWindow()
    {
        // The lambda captures this, so every read of the clock sees the current value of now.
        form.setClock([this] { return now; });
        Database &db = *module.dbMain();
        db.execute("INSERT INTO TESISLER(TESISKODU,TESISBOLGE,TESISADI) VALUES(1,'P','Otel Güneş')");
        const qint64 facility = db.lastInsertRowId();
        for (const char *number : {"101", "102", "103"}) {
            // rooms keeps the room ids in insertion order, so indexes 0, 1 and 2 stand for rooms
            // 101, 102 and 103.
            db.execute("INSERT INTO ODAEV(_IDTESISLER,ODAEVNO) VALUES(:t,:n)", {{"t", facility}, {"n", number}});
            rooms << db.lastInsertRowId();
        }
    }

    // Dates are stored as ISO text; for example, dateText(-1) gives "2025-03-09".
    static QVariant dateText(int daysFromToday) { return kToday.addDays(daysFromToday).toString(Qt::ISODate); }

    // room is an index into rooms; rooms.value gives 0 for an index out of range. Null departure
    // values mean the stay is still open; the other columns are fixed filler.
    qint64 addGuest(const QString &name, const QVariant &arrivalDate, const QVariant &arrivalTime,
                    const QVariant &departureDate = {}, const QVariant &departureTime = {}, int room = 0)
    {
        Database &db = *module.dbMain();
        db.execute("INSERT INTO MISAFIR(_IDODAEV,KIMLIKTURU,KIMLIKSERINO,UYRUGU,ADI,SOYADI,CINSIYET,MEDENIDURUM,"
                   "DOGUMYERI,DOGUMTARIHI,IKAMETADRESI,GELISTARIH,GELISSAAT,AYRILISTARIH,AYRILISSAAT) "
                   "VALUES(:oda,'N','A123','TC',:adi,'YILMAZ','E','B','ANKARA','1980-01-01','Ankara',"
                   ":gt,:gs,:at,:as)",
                   {{"oda", rooms.value(room)}, {"adi", name}, {"gt", arrivalDate}, {"gs", arrivalTime},
                    {"at", departureDate}, {"as", departureTime}});
        return db.lastInsertRowId();
    }
    // A guest who arrived yesterday morning and has not left.
    qint64 addStayingGuest(const QString &name, int room = 0)
    {
        // Times are text in HH:mm:ss.zzz form, the same form the check-out writes.
        return addGuest(name, dateText(-1), "08:30:00.000", {}, {}, room);
    }

    QVariant stored(qint64 guest, const QString &column)
    {
        // The column name is formatted into the statement text, while the guest id is bound as a
        // parameter.
        return module.dbMain()->scalar(QString("SELECT %1 FROM MISAFIR WHERE IDMISAFIR=:id").arg(column),
                                       {{"id", guest}});
    }

    Query &rows() { return *form.fdqry_misafirler(); }
    QStringList listedNames()
    {
        // Loads every row, so loadedCount covers the whole result.
        rows().fetchAll();
        QStringList names;
        for (int row = 0; row < rows().loadedCount(); ++row)
            names << rows().rawValue(row, rows().columnOf("ADI")).toString();
        return names;
    }
    // Gives -1 when the name is not listed.
    int rowOf(const QString &name) { return int(listedNames().indexOf(name)); }
    void tick(const QStringList &names)
    {
        for (const QString &name : names)
            form.smdbgrd_misafir()->setChecked(rowOf(name), true);
    }
    // The form returns a valid value only for rows it paints as departed, so validity stands for
    // grey.
    bool isGrey(const QString &name) { return form.smdbgrd_misafirDrawColumnCell(rowOf(name)).isValid(); }
    void clickIndicator(int row)
    {
        QHeaderView *indicator = form.smdbgrd_misafir()->verticalHeader();
        // The middle of the row's section in the vertical header, which the grid uses as its tick
        // indicator.
        const QPoint centre(indicator->width() / 2,
                            indicator->sectionViewportPosition(row) + indicator->sectionSize(row) / 2);
        QTest::mouseClick(indicator->viewport(), Qt::LeftButton, {}, centre);
    }
    // Buttons are found by object name, so the names passed in must match the form's children.
    void press(const char *buttonName) { QTest::mouseClick(form.findChild<QToolButton *>(buttonName), Qt::LeftButton); }
};

QColor pixelOfCell(FilterGrid *grid, int row, int column)
{
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    // Samples the rendered viewport one pixel inside the cell's top-left corner.
    return grid->viewport()->grab().toImage().pixelColor(cell.topLeft() + QPoint(1, 1));
}

} // namespace

class TestFormMisafirCikis : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::pinTurkishLocale(); }

    // The list is the snapshot of the guests staying at the moment of the show, both ends of a
    // stay included; rows whose departure has come are grey from the start.
    void snapshotListsGuestsStayingAtShowMoment_data()
    {
        // Each row places a second guest, Konuk, relative to kToday and shows the form at shownAt.
        // Null departure columns mean an open stay.
        QTest::addColumn<QTime>("shownAt");
        QTest::addColumn<int>("arrivalDay");
        QTest::addColumn<QVariant>("arrivalTime");
        QTest::addColumn<QVariant>("departureDay");
        QTest::addColumn<QVariant>("departureTime");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<bool>("grey");

        const QVariant none;
        QTest::newRow("arrives 10:00, shown 09:00") << QTime(9, 0) << 0 << QVariant("10:00:00.000") << none << none << false << false;
        QTest::newRow("arrives 10:00, shown 10:00") << QTime(10, 0) << 0 << QVariant("10:00:00.000") << none << none << true << false;
        QTest::newRow("arrives 10:00, shown later") << QTime(15, 0) << 0 << QVariant("10:00:00.000") << none << none << true << false;
        // Without an arrival time the guest is not listed, even three days after arrival.
        QTest::newRow("no arrival time") << QTime(15, 0) << -3 << none << none << none << false << false;
        QTest::newRow("leaves today, no time") << QTime(15, 0) << -2 << QVariant("12:00:00.000") << QVariant(0) << none << true << true;
        // A 14:59 departure is before the 15:00 show, so the guest is gone. Left at 15:00 exactly,
        // the row is still listed and already grey, because the end of a stay counts as included.
        QTest::newRow("left today before the show") << QTime(15, 0) << -2 << QVariant("12:00:00.000") << QVariant(0) << QVariant("14:59:00.000") << false << false;
        QTest::newRow("leaves today at the show") << QTime(15, 0) << -2 << QVariant("12:00:00.000") << QVariant(0) << QVariant("15:00:00.000") << true << true;
        // A departure later today is listed but not grey yet, because it has not come.
        QTest::newRow("leaves today after the show") << QTime(15, 0) << -2 << QVariant("12:00:00.000") << QVariant(0) << QVariant("18:00:00.000") << true << false;
        QTest::newRow("leaves tomorrow early") << QTime(15, 0) << -2 << QVariant("12:00:00.000") << QVariant(1) << QVariant("06:00:00.000") << true << false;
        QTest::newRow("arrives tomorrow") << QTime(15, 0) << 1 << QVariant("08:00:00.000") << none << none << false << false;
        // An open stay is listed however old the arrival is.
        QTest::newRow("open stay of last year") << QTime(15, 0) << -400 << QVariant("08:00:00.000") << none << none << true << false;
    }
    void snapshotListsGuestsStayingAtShowMoment()
    {
        QFETCH(QTime, shownAt);
        QFETCH(int, arrivalDay);
        QFETCH(QVariant, arrivalTime);
        QFETCH(QVariant, departureDay);
        QFETCH(QVariant, departureTime);
        QFETCH(bool, listed);
        QFETCH(bool, grey);

        CheckOutWindow w;
        // Kalan is always listed and never grey, which shows the list is not simply empty or all
        // grey.
        w.addStayingGuest("Kalan");
        // departureDay is null for an open stay; otherwise it is a day offset turned into ISO
        // text.
        const QVariant departureDate = departureDay.isNull() ? QVariant() : w.dateText(departureDay.toInt());
        w.addGuest("Konuk", w.dateText(arrivalDay), arrivalTime, departureDate, departureTime, 1);
        // Set before show(), because the snapshot is taken at the show.
        w.now = QDateTime(kToday, shownAt);
        w.form.show();

        QCOMPARE(w.listedNames().contains("Konuk"), listed);
        QVERIFY(w.listedNames().contains("Kalan"));
        if (listed)
            QCOMPARE(w.isGrey("Konuk"), grey);
        QVERIFY(!w.isGrey("Kalan"));
        QVERIFY(w.errors.messages.isEmpty());
    }

    void listIsOrderedByFacilityRoomAndNewestStay()
    {
        CheckOutWindow w;
        w.addStayingGuest("Oda103", 2);
        w.addStayingGuest("Oda101 eski", 0);
        w.addStayingGuest("Oda101 yeni", 0);
        w.form.show();
        // Room 101 comes before 103. Both 101 guests arrive at the same moment, so the
        // later-inserted stay is listed first.
        QCOMPARE(w.listedNames(), QStringList({"Oda101 yeni", "Oda101 eski", "Oda103"}));
    }

    // Three ticked guests get today's date and the moment's time in the stored forms, stay in
    // the list, turn grey and lose their ticks; the fourth is untouched.
    void tickedGuestsAreCheckedOut()
    {
        CheckOutWindow w;
        const qint64 ali = w.addStayingGuest("Ali", 0);
        const qint64 ayse = w.addStayingGuest("Ayşe", 1);
        // Cem already has a future departure, and the check-out overwrites it.
        const qint64 cem = w.addGuest("Cem", w.dateText(-3), "09:00:00.000", w.dateText(2), "11:00:00.000", 2);
        const qint64 deniz = w.addStayingGuest("Deniz", 2);
        w.form.show();
        w.tick({"Ali", "Ayşe", "Cem"});

        // Milliseconds are included to show they are stored: the expected time is "15:42:07.123".
        w.now = QDateTime(kToday, QTime(15, 42, 7, 123));
        w.press("btnmisafircikisiyap");

        for (qint64 guest : {ali, ayse, cem}) {
            QCOMPARE(w.stored(guest, "AYRILISTARIH").toString(), QString("2025-03-10"));
            QCOMPARE(w.stored(guest, "AYRILISSAAT").toString(), QString("15:42:07.123"));
        }
        QVERIFY(w.stored(deniz, "AYRILISTARIH").isNull());
        QVERIFY(w.stored(deniz, "AYRILISSAAT").isNull());

        // Cem and Deniz share room 103 and Deniz is the newer stay, so Deniz comes before Cem.
        // Checked-out rows stay in the list.
        QCOMPARE(w.listedNames(), QStringList({"Ali", "Ayşe", "Deniz", "Cem"}));
        for (const char *name : {"Ali", "Ayşe", "Cem"})
            QVERIFY2(w.isGrey(name), name);
        QVERIFY(!w.isGrey("Deniz"));
        // Ticks of successfully saved rows are cleared.
        QVERIFY(w.form.smdbgrd_misafir()->checkedKeys().isEmpty());
        // changed() reports that something was recorded in this showing.
        QVERIFY(w.form.changed());
        QVERIFY(w.messages.isEmpty());
        QVERIFY(w.errors.messages.isEmpty());
    }

    // Esc closes the window; its result still tells whether departures were recorded.
    void escapeClosesTheWindow()
    {
        CheckOutWindow w;
        w.addStayingGuest("Ali", 0);
        w.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.form));
        QTest::keyClick(w.form.smdbgrd_misafir(), Qt::Key_Escape);
        QTRY_VERIFY(!w.form.isVisible());
        // Nothing was recorded, so closing by Esc gives Rejected.
        QCOMPARE(w.form.result(), int(QDialog::Rejected));
    }

    // The grey is what the operator sees: a departed row is painted light slate grey, except in
    // the cell the grid is on.
    void departedRowIsPaintedGrey()
    {
        CheckOutWindow w;
        w.addStayingGuest("Ali", 0);
        w.addStayingGuest("Banu", 1);
        w.form.show();
        FilterGrid *grid = w.form.smdbgrd_misafir();
        w.tick({"Banu"});
        // Triggering the action runs the same check-out as pressing the button.
        w.form.actmisafircikisiyap()->trigger();

        const int banu = w.rowOf("Banu");
        const int ali = w.rowOf("Ali");
        // Makes Ali current, so no cell in Banu's row is the current one while Banu's row is
        // sampled.
        w.rows().moveTo(ali);
        QCOMPARE(pixelOfCell(grid, banu, 2), TFormMisafirCikis::kDepartedColor);
        QVERIFY(pixelOfCell(grid, ali, 3) != TFormMisafirCikis::kDepartedColor);
        w.rows().moveTo(banu);
        // With Banu current, the current cell keeps its normal look while the next column is still
        // grey.
        QVERIFY(pixelOfCell(grid, banu, grid->currentIndex().column()) != TFormMisafirCikis::kDepartedColor);
        QCOMPARE(pixelOfCell(grid, banu, grid->currentIndex().column() + 1), TFormMisafirCikis::kDepartedColor);
    }

    // Without a fixed clock the departure is the local date and time of the press.
    void checkOutWritesTheLocalMoment()
    {
        CheckOutWindow w;
        // An empty function puts the form back on the real clock.
        w.form.setClock({});
        // The arrival is yesterday in real time, so Ali falls inside the snapshot whatever the
        // current date is.
        const qint64 ali = w.addGuest("Ali", QDate::currentDate().addDays(-1).toString(Qt::ISODate), "08:00:00.000");
        w.form.show();
        w.tick({"Ali"});
        // before and after bracket the call, and the stored moment must fall between them.
        const QDateTime before = QDateTime::currentDateTime();
        w.form.actmisafircikisiyapExecute();
        const QDateTime after = QDateTime::currentDateTime();

        // Parses the stored text with the same formats the window writes.
        const QDate date = QDate::fromString(w.stored(ali, "AYRILISTARIH").toString(), "yyyy-MM-dd");
        const QTime time = QTime::fromString(w.stored(ali, "AYRILISSAAT").toString(), "HH:mm:ss.zzz");
        QVERIFY(date.isValid() && time.isValid());
        QVERIFY(QDateTime(date, time) >= before);
        QVERIFY(QDateTime(date, time) <= after);
        QVERIFY(w.isGrey("Ali"));
    }

    // "Seçimi temizle" unticks every row; pressing the check-out with nothing ticked then says
    // "Seçim yapınız" and writes nothing.
    void withoutTicksNothingIsWritten()
    {
        CheckOutWindow w;
        const qint64 ali = w.addStayingGuest("Ali", 0);
        const qint64 banu = w.addStayingGuest("Banu", 1);
        w.form.show();
        w.tick({"Ali", "Banu"});
        // Clears every tick before the check-out is pressed.
        w.press("btnsecimitemizle");
        QVERIFY(w.form.smdbgrd_misafir()->checkedRows().isEmpty());

        w.press("btnmisafircikisiyap");
        QCOMPARE(w.messages.size(), 1);
        QCOMPARE(w.messages[0].text, QString("Seçim yapınız"));
        // This message comes with an empty options string.
        QCOMPARE(w.messages[0].options, QString());
        QVERIFY(w.stored(ali, "AYRILISTARIH").isNull());
        QVERIFY(w.stored(banu, "AYRILISTARIH").isNull());
        // Nothing was recorded, so changed() stays false.
        QVERIFY(!w.form.changed());
        QVERIFY(w.errors.messages.isEmpty());
    }

    // A row that cannot be saved stops the run with the engine's message. The guests checked
    // out before it keep their departure and the window still reports them, so the guest list
    // reads them; the failed row and the rest keep their ticks for another try.
    void failedSaveKeepsWhatWasRecorded()
    {
        CheckOutWindow w;
        const qint64 ali = w.addStayingGuest("Ali", 0);
        const qint64 banu = w.addStayingGuest("Banu", 1);
        const qint64 cem = w.addStayingGuest("Cem", 2);
        // The trigger aborts any update of Banu's row with a fixed message. Rows are processed in
        // list order, so Ali is saved, Banu fails and Cem is never reached.
        w.module.dbMain()->execute(QString("CREATE TRIGGER kilit BEFORE UPDATE ON MISAFIR WHEN OLD.IDMISAFIR=%1 "
                                           "BEGIN SELECT RAISE(ABORT,'kayıt kilitli'); END")
                                       .arg(banu));
        w.form.show();
        w.tick({"Ali", "Banu", "Cem"});
        w.form.actmisafircikisiyapExecute();

        // The engine's error text reaches CapturedErrors exactly once.
        QCOMPARE(w.errors.messages.size(), 1);
        QVERIFY2(w.errors.messages[0].contains("kayıt kilitli"), qPrintable(w.errors.messages[0]));
        QCOMPARE(w.stored(ali, "AYRILISTARIH").toString(), QString("2025-03-10"));
        QVERIFY(w.stored(banu, "AYRILISTARIH").isNull());
        QVERIFY(w.stored(cem, "AYRILISTARIH").isNull());
        // The failure must not leave the query in edit state.
        QVERIFY(!w.rows().isEditing());
        QVERIFY(!w.isGrey("Banu"));
        FilterGrid *grid = w.form.smdbgrd_misafir();
        // Ali's tick was cleared because Ali was saved; Banu and Cem keep theirs.
        QVERIFY(!grid->isChecked(w.rowOf("Ali")));
        QVERIFY(grid->isChecked(w.rowOf("Banu")));
        QVERIFY(grid->isChecked(w.rowOf("Cem")));
        QVERIFY(w.form.changed());

        // Ali was recorded before the failure, so closing still gives Accepted.
        w.form.close();
        QCOMPARE(w.form.result(), int(QDialog::Accepted));
    }

    // The window answers OK exactly when it recorded departures during this showing, however it
    // is closed.
    void modalResultTellsWhetherSomethingWasRecorded_data()
    {
        QTest::addColumn<bool>("record");
        QTest::addColumn<bool>("byCloseButton");
        QTest::addColumn<int>("expected");
        QTest::newRow("recorded, Kapat") << true << true << int(QDialog::Accepted);
        QTest::newRow("recorded, window closed") << true << false << int(QDialog::Accepted);
        QTest::newRow("nothing recorded, Kapat") << false << true << int(QDialog::Rejected);
        QTest::newRow("nothing recorded, window closed") << false << false << int(QDialog::Rejected);
    }
    void modalResultTellsWhetherSomethingWasRecorded()
    {
        QFETCH(bool, record);
        QFETCH(bool, byCloseButton);
        QFETCH(int, expected);

        CheckOutWindow w;
        w.addStayingGuest("Ali");
        // The zero-delay timer fires inside exec()'s event loop after the form is shown, so the
        // ticks act on the snapshot.
        QTimer::singleShot(0, &w.form, [&] {
            if (record) {
                w.tick({"Ali"});
                w.press("btnmisafircikisiyap");
            }
            if (byCloseButton)
                w.press("btnkapat");
            else
                w.form.close();
        });
        // exec() returns the result set when the form was closed.
        QCOMPARE(w.form.exec(), expected);
        QVERIFY(!w.form.isVisible());
    }

    // The same object is shown again with a fresh snapshot: a guest who left meanwhile is gone,
    // a new arrival is there, the result starts from Cancel again, and the grid is not rebuilt
    // (its filter cells and their condition survive).
    void reopenedWindowShowsAFreshSnapshot()
    {
        CheckOutWindow w;
        w.addStayingGuest("Ali", 0);
        const qint64 aylin = w.addStayingGuest("Aylin", 1);
        w.addStayingGuest("Banu", 2);
        // finished is emitted once per closing, with the result code as its first argument.
        QSignalSpy finished(&w.form, &QDialog::finished);

        // open() shows the window without blocking, so the test goes on while it is visible.
        w.form.open();
        QVERIFY(w.form.isVisible());
        FilterGrid *grid = w.form.smdbgrd_misafir();
        // Kept to show on the next showing that the grid's model was not rebuilt.
        const int columns = grid->model()->columnCount();
        QVERIFY(columns > 0);
        w.tick({"Ali"});
        w.form.actmisafircikisiyapExecute();
        w.form.close();
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished[0][0].toInt(), int(QDialog::Accepted));
        QVERIFY(!w.form.isVisible());
        // After closing, the query is closed and the clock timer is stopped.
        QVERIFY(!w.rows().isOpen());
        QVERIFY(!w.form.tmr1()->isActive());

        // Aylin leaves at 15:30, before the new 16:00 moment, so the second snapshot drops her.
        w.module.dbMain()->execute("UPDATE MISAFIR SET AYRILISTARIH='2025-03-10', AYRILISSAAT='15:30:00.000' "
                                   "WHERE IDMISAFIR=:id",
                                   {{"id", aylin}});
        // Ayten arrives exactly at the new moment, and the included start keeps her in the list.
        w.addGuest("Ayten", w.dateText(0), "16:00:00.000");
        w.now = QDateTime(kToday, QTime(16, 0));
        w.form.open();
        // Ali, checked out at 15:00 in the first showing, is gone as well; Ayten is in room 101,
        // so she comes before Banu.
        QCOMPARE(w.listedNames(), QStringList({"Ayten", "Banu"}));
        QCOMPARE(grid->model()->columnCount(), columns);
        // changed() starts from false again in each showing.
        QVERIFY(!w.form.changed());

        grid->setFilterText(grid->model()->columnOfField("ADI"), "Ay");
        // Only Ayten matches "Ay", because Aylin is no longer in the snapshot.
        QCOMPARE(w.listedNames(), QStringList({"Ayten"}));
        w.form.close();
        QCOMPARE(finished.size(), 2);
        // Nothing was recorded in the second showing, so its result is Rejected.
        QCOMPARE(finished[1][0].toInt(), int(QDialog::Rejected));

        w.form.open();
        // The filter set in the previous showing is still there and is applied to the fresh
        // snapshot.
        QCOMPARE(grid->filterText(grid->model()->columnOfField("ADI")), QString("Ay"));
        QCOMPARE(w.listedNames(), QStringList({"Ayten"}));
        QVERIFY(w.errors.messages.isEmpty());
    }

    // A tick belongs to one showing: closed without recording, the window opens again with
    // nothing ticked, so a press cannot check out a guest who is staying.
    void ticksDoNotSurviveAShowing_data()
    {
        QTest::addColumn<QString>("closeBy");
        QTest::newRow("Kapat") << "btnkapat";
        QTest::newRow("close control") << "close";
    }
    void ticksDoNotSurviveAShowing()
    {
        QFETCH(QString, closeBy);
        CheckOutWindow w;
        const qint64 ali = w.addStayingGuest("Ali", 0);
        const qint64 banu = w.addStayingGuest("Banu", 1);
        FilterGrid *grid = w.form.smdbgrd_misafir();
        w.form.open();
        QVERIFY(QTest::qWaitForWindowExposed(&w.form));
        // Types into the grid's own filter cell for ADI, as the operator would, and confirms with
        // Return.
        QLineEdit *adiCell = grid->filterHeader()->filterEdit(grid->model()->columnOfField("ADI"));
        adiCell->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(adiCell, "Al");
        QTest::keyClick(adiCell, Qt::Key_Return);
        QTRY_COMPARE(w.listedNames(), QStringList({"Ali"}));
        // Row 0 is Ali, the only row the filter leaves; clicking its indicator ticks it.
        w.clickIndicator(0);
        QCOMPARE(grid->checkedRows(), QList<int>({0}));
        // "close" calls close() directly; any other value is taken as a button's object name.
        if (closeBy == "close")
            w.form.close();
        else
            w.press(qPrintable(closeBy));
        QVERIFY(!w.form.isVisible());

        w.form.open();
        QVERIFY(QTest::qWaitForWindowExposed(&w.form));
        // The filter cell and its condition survive the showing; the tick does not.
        QCOMPARE(grid->filterText(grid->model()->columnOfField("ADI")), QString("Al"));
        QCOMPARE(w.listedNames(), QStringList({"Ali"}));
        QVERIFY(grid->checkedKeys().isEmpty());
        // The tick from the last showing is gone, so this press finds nothing ticked.
        w.press("btnmisafircikisiyap");
        QCOMPARE(w.messages.size(), 1);
        QCOMPARE(w.messages[0].text, QString("Seçim yapınız"));
        QVERIFY(w.stored(ali, "AYRILISTARIH").isNull());
        QVERIFY(w.stored(banu, "AYRILISTARIH").isNull());
        QVERIFY(!w.form.changed());
        QVERIFY(w.errors.messages.isEmpty());
        w.form.close();
    }

    // The clock label shows the local date and time and changes every second while shown.
    void clockLabelTicksWhileShown()
    {
        CheckOutWindow w;
        w.form.setClock({});
        w.form.show();
        // A 1000 ms timer refreshes the label once a second while the window is shown.
        QCOMPARE(w.form.tmr1()->interval(), 1000);
        QVERIFY(w.form.tmr1()->isActive());
        const QString first = w.form.lbl_date()->text();
        // Day of one or two digits, two-digit month, four-digit year, then HH:mm:ss; for example
        // "10.03.2025 15:00:00".
        QVERIFY2(QRegularExpression(R"(^\d{1,2}\.\d{2}\.\d{4} \d{2}:\d{2}:\d{2}$)").match(first).hasMatch(),
                 qPrintable(first));
        // Waits up to 2.5 s, which allows at least two ticks of the 1000 ms timer.
        QTRY_VERIFY_WITH_TIMEOUT(w.form.lbl_date()->text() != first, 2500);
        w.form.close();
        // Closing stops the timer.
        QVERIFY(!w.form.tmr1()->isActive());
    }
};

// Generates main() for this test class, running each private slot in turn.
QTEST_MAIN(TestFormMisafirCikis)
#include "tst_formmisafircikis.moc"
