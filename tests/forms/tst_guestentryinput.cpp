/*
 * Tests the guest entry window (TFormMisafirEdit with its TFrameMisafirEdit) by typing into it key
 * by key. Each test builds an EntryWindow: a fresh register seeded with three facilities and six
 * rooms, a guest query on the joined guest, room and facility tables put into insert, and the form
 * bound to that query. Message boxes are answered Ok and transient messages are collected. Tests
 * then check what the lookup boxes show and store, how times are read, the editors' length limits,
 * the red frame a refused save leaves, and how a room number shared by several facilities is
 * offered.
 */
#include "app/Startup.h"
#include "controls/DbLookupComboBox.h"
#include "datamodule/Tdm1.h"
#include "db/AppError.h"
#include "controls/EditorBinding.h"
#include "db/ErrorSink.h"
#include "db/Field.h"
#include "db/Query.h"
#include "controls/DbNavigator.h"
#include "messages/MessageBoxes.h"
#include "forms/TFormMisafirEdit.h"
#include "forms/TFrameMisafirEdit.h"
#include "GuestSaveFixture.h"
#include "identity/TKimlikRowValidate.h"
#include "notice/TransientMessage.h"

#include "TestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QScopeGuard>
#include <QToolButton>
#include <QtTest>
#include "CapturedErrors.h"

// What the operator types into the guest entry window reaches the row as meant: lookup lists find
// the entry typed, times take the usual ways of writing them, texts keep to their columns, and a
// refused save leaves its mark on the editor concerned.
namespace {

// The three ampersand macros are each set to 1 by the constructor, so no guest row is filtered
// out; rows come newest first, one per IDMISAFIR.
const QString kGuestSql = QStringLiteral(
    "SELECT * FROM MISAFIR LEFT JOIN ODAEV ON ODAEV.IDODAEV=MISAFIR._IDODAEV LEFT JOIN TESISLER ON "
    "TESISLER.IDTESISLER=ODAEV._IDTESISLER\n"
    "WHERE (&staticfilter) AND (&filter)\nGROUP BY IDMISAFIR\nHAVING (&having)\nORDER BY IDMISAFIR DESC");

using testsupport::CapturedErrors;

// The entry window on a new row of a fresh register with three facilities' rooms; the save
// check runs the guest validation as the guest list does.
struct EntryWindow {
    testsupport::ScopedWorkDir dir;
    CapturedErrors errors;
    Tdm1 module;
    Query guests{module.dbMain()};
    TFormMisafirEdit form{&module};
    // Every box is answered Ok, so no test ever blocks on a dialog.
    MessageBoxes::ScopedPresenter presenter{[](const MessageBoxes::Request &) { return QMessageBox::Ok; }};
    QStringList flashes;
    // Collects transient messages in the order shown; the refused-save test compares them.
    ScopedMesajGosterHook flashHook{[this](const QString &text, const QString &) { flashes << text; }};

    // `moreSql` runs on the register before the window is shown (more facilities, say).
    explicit EntryWindow(const QString &moreSql = QString())
    {
        // The SQL and its macros are set before the rule is installed and the query opens.
        guests.setSql(kGuestSql);
        for (const char *macro : {"staticfilter", "filter", "having"})
            guests.setMacro(QLatin1String(macro), QStringLiteral("1"));
        // Installs the guest validation on save, as the guest list does, so Post can be refused.
        useGuestSaveRule(guests, form);
        Database &db = *module.dbMain();
        // Fixed ids let tests compare stored keys. Facility 2 is inactive.
        db.execute("INSERT INTO TESISLER (IDTESISLER,TESISKODU,TESISBOLGE,TESISADI,TESISAKTIF) VALUES "
                   "(1,11,'P','Zeytin Otel',1),(2,12,'J','Asma Pansiyon',0),(3,13,'P','Badem Evleri',1)");
        // Worked ids: room 102 is 1, 101 is 2, facility 2's room 1 is 3, 201 is 4, 11 is 5, 110 is
        // 6. Room 11 comes after 110 in text order but has the lower-numbered key of the two.
        db.execute("INSERT INTO ODAEV (IDODAEV,_IDTESISLER,ODAEVNO) VALUES "
                   "(1,1,'102'),(2,1,'101'),(3,2,'1'),(4,3,'201'),(5,1,'11'),(6,3,'110')");
        if (!moreSql.isEmpty())
            db.executeScript(moreSql);
        guests.open();
        // A new row is inserted before binding, so every editor edits that empty row.
        guests.insert();
        form.setDataSet(&guests);
        form.show();
        // An unexposed window only causes a warning; later key checks then report the failure.
        if (!QTest::qWaitForWindowExposed(&form))
            qWarning("entry window not shown");
    }
    // Closing the form here comes before members declared ahead of it, such as the query and
    // module, are destroyed.
    ~EntryWindow() { form.close(); }

    TFrameMisafirEdit *frame() const { return form.FrameMisafirEdit1(); }
    DbLookupComboBox *box(const QString &name) const
    {
        return form.findChild<DbLookupComboBox *>(name);
    }
    QLineEdit *edit(const char *name) const { return form.findChild<QLineEdit *>(QLatin1String(name)); }
    Field &field(const QString &name) { return guests.fieldByName(name); }

    // Key by key, as a person types; Turkish letters too (keyClicks takes only Latin-1).
    static void typeText(QWidget *target, const QString &text)
    {
        for (const QChar c : text) {
            // A space goes as Key_Space because on its own it opens a lookup's drop-down; other
            // characters go as text with Key_unknown.
            const Qt::Key key = c == QLatin1Char(' ') ? Qt::Key_Space : Qt::Key_unknown;
            QTest::sendKeyEvent(QTest::Click, target, key, QString(c), Qt::NoModifier);
        }
    }
    void typeInto(QWidget *editor, const QString &text)
    {
        // Tab focus reason and select-all make the typed text replace the editor's content, as an
        // operator tabbing in would.
        editor->setFocus(Qt::TabFocusReason);
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->selectAll();
        typeText(editor, text);
    }
    // Lets the key-search interval pass, so the next key starts a new search.
    static void pause() { QTest::qWait(QApplication::keyboardInputInterval() + 150); }
};

} // namespace

class TestGuestEntryInput : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::pinTurkishLocale(); }

    void lookupFindsWhatIsTyped_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("before"); // typed first, then a pause; empty keeps the box empty
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        const QString nationality = "dblkcbbUYRUGU";
        const QString room = "dblkcbbODAEV";
        // Worked: typing GER shows the entry starting with GER and stores its key, DEU, not the
        // typed letters.
        QTest::newRow("GER on an empty box") << nationality << "UYRUGU" << "" << "GER" << "GERMANY (Deutschland)" << "DEU";
        QTest::newRow("FRA on an empty box") << nationality << "UYRUGU" << "" << "FRA" << "FRANCE" << "FRA";
        QTest::newRow("ITA on an empty box") << nationality << "UYRUGU" << "" << "ITA" << "ITALY" << "ITA";
        QTest::newRow("ita in small letters") << nationality << "UYRUGU" << "" << "ita" << "ITALY" << "ITA";
        // Lower-case letters must match Turkish capitals, including dotted and dotless i.
        QTest::newRow("tür, Turkish capitals") << nationality << "UYRUGU" << "" << "tür" << "TÜRKİYE" << "TC";
        QTest::newRow("türki, dotted i") << nationality << "UYRUGU" << "" << "türki" << "TÜRKİYE" << "TC";
        QTest::newRow("kıbrıs, dotless i") << nationality << "UYRUGU" << "" << "kuzey kıb"
                                            << "KUZEY KIBRIS TURK CUMHURİYETİ" << "KKTC";
        QTest::newRow("FRA on a filled box") << nationality << "UYRUGU" << "GER" << "FRA" << "FRANCE" << "FRA";
        QTest::newRow("GER on a filled box") << nationality << "UYRUGU" << "ITA" << "GER" << "GERMANY (Deutschland)" << "DEU";
        // Repeating the same first letter moves to the next entry starting with it, from GERMANY's
        // neighbours to GAMBIA.
        QTest::newRow("GG moves to the next G") << nationality << "UYRUGU" << "" << "GG" << "GAMBIA" << "GMB";
        // XYZ matches nothing, so FRANCE chosen before the pause stays.
        QTest::newRow("nothing starts so: the box keeps its row") << nationality << "UYRUGU" << "FRA" << "XYZ" << "FRANCE" << "FRA";
        QTest::newRow("typing on past a match keeps it") << nationality << "UYRUGU" << "" << "FRANCEX" << "FRANCE" << "FRA";
        QTest::newRow("room 102 on an empty box") << room << "_IDODAEV" << "" << "102" << "102" << "1";
        // Worked: 110 is listed before 11, yet typing 11 must choose room 11, key 5.
        QTest::newRow("room 11, not 110 listed before it") << room << "_IDODAEV" << "" << "11" << "11" << "5";
        QTest::newRow("room 110") << room << "_IDODAEV" << "" << "110" << "110" << "6";
        // After the pause, typing 1 again still chooses room 1, key 3.
        QTest::newRow("room 1 then 1 again") << room << "_IDODAEV" << "1" << "1" << "1" << "3";
        QTest::newRow("room 201 on a filled box") << room << "_IDODAEV" << "101" << "201" << "201" << "4";
        QTest::newRow("identity type") << "dblkcbbKIMLIKTURU" << "KIMLIKTURU" << "" << "nüf" << "Nüfus Hüviyet Cüzdanı" << "N";
    }

    void lookupFindsWhatIsTyped()
    {
        QFETCH(QString, box);
        QFETCH(QString, field);
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        EntryWindow w;
        DbLookupComboBox *lookup = w.box(box);
        QVERIFY(lookup);
        // Every lookup starts empty on the new row.
        QCOMPARE(lookup->currentIndex(), -1);
        lookup->setFocus(Qt::TabFocusReason);
        if (!before.isEmpty()) {
            w.typeText(lookup, before);
            // The earlier typing must have chosen something for the filled-box rows to mean
            // anything.
            QVERIFY(lookup->currentIndex() >= 0);
            w.pause();
        }
        w.typeText(lookup, typed);
        QCOMPARE(lookup->currentText(), shown);
        // The row gets the lookup's key column, not the shown text.
        QCOMPARE(w.field(field).asString(), stored);
        QVERIFY(w.errors.messages.isEmpty());
    }

    // A pause longer than the key-search interval starts a new search.
    void pauseStartsANewSearch()
    {
        EntryWindow w;
        DbLookupComboBox *lookup = w.box("dblkcbbUYRUGU");
        lookup->setFocus(Qt::TabFocusReason);
        w.typeText(lookup, "G");
        w.pause();
        // After the pause, F starts afresh and lands on the first F entry; RA then continues it to
        // FRA, giving FRANCE.
        w.typeText(lookup, "F");
        QCOMPARE(lookup->currentText(), QString("FAEROE ISLANDS"));
        w.typeText(lookup, "RA");
        QCOMPARE(lookup->currentText(), QString("FRANCE"));
    }

    // A space that starts nothing opens the drop-down, as in any list box.
    void spaceOnItsOwnOpensTheDropDown()
    {
        EntryWindow w;
        DbLookupComboBox *lookup = w.box("dblkcbbUYRUGU");
        lookup->setFocus(Qt::TabFocusReason);
        QTest::keyClick(lookup, Qt::Key_Space);
        QTRY_VERIFY(lookup->view()->isVisible());
        // Opening the list chooses nothing; hidePopup closes it before the window goes.
        QCOMPARE(lookup->currentIndex(), -1);
        lookup->hidePopup();
    }

    // With the drop-down open the keys move the highlight the same way; Enter chooses it.
    void openDropDownSearchesTheSameWay()
    {
        EntryWindow w;
        DbLookupComboBox *lookup = w.box("dblkcbbUYRUGU");
        lookup->setFocus(Qt::TabFocusReason);
        lookup->showPopup();
        QAbstractItemView *list = lookup->view();
        QTRY_VERIFY(list->isVisible());
        // Keys typed into the open list move its highlight with the same search as the closed box.
        w.typeText(list, "GER");
        QCOMPARE(list->currentIndex().data().toString(), QString("GERMANY (Deutschland)"));
        // Return both closes the list and stores the key.
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(lookup->currentText(), QString("GERMANY (Deutschland)"));
        QCOMPARE(w.field("UYRUGU").asString(), QString("DEU"));
    }

    // Every entry shows whole in the drop-down, and a chosen value too long for the box shows its
    // beginning, the whole text being its tool tip.
    void dropDownIsWideEnoughForItsLongestEntry()
    {
        EntryWindow w;
        for (const char *name : {"dblkcbbUYRUGU", "dblkcbbKIMLIKTURU", "dblkcbbODAEV"}) {
            DbLookupComboBox *lookup = w.box(name);
            lookup->showPopup();
            QAbstractItemView *list = lookup->view();
            QTRY_VERIFY(list->isVisible());
            // Measured with the list's own font, the widest entry's advance must fit the viewport.
            const QFontMetrics metrics = list->fontMetrics();
            int widest = 0;
            for (int row = 0; row < lookup->count(); ++row)
                widest = qMax(widest, metrics.horizontalAdvance(lookup->itemText(row)));
            QVERIFY2(list->viewport()->width() >= widest, name);
            // The popup must not be narrower than the box it drops from.
            QVERIFY2(list->window()->width() >= lookup->width(), name);
            lookup->hidePopup();
        }
        DbLookupComboBox *nationality = w.box("dblkcbbUYRUGU");
        nationality->setFocus(Qt::TabFocusReason);
        // The spaces here continue a search, so they do not open the drop-down.
        w.typeText(nationality, "CONGO - THE");
        const QString whole = "CONGO - THE DEMOCRATIC REPUBLIC OF THE (formerly Zaire)";
        QCOMPARE(nationality->currentText(), whole);
        nationality->repaint();
        // After a repaint the tool tip holds the whole long text; after FRANCE, which fits in the
        // box, it is empty.
        QCOMPARE(nationality->toolTip(), whole);
        w.pause();
        w.typeText(nationality, "FRA");
        nationality->repaint();
        QCOMPARE(nationality->toolTip(), QString());
    }

    // In the program's theme the highlighted row of a drop-down is the theme's colour with light
    // text on it, not a blank bar.
    void highlightedRowIsReadableInTheTheme()
    {
        // Registers the app resource so applyTheme can load the program's style.
        Q_INIT_RESOURCE(app);
        Startup::applyTheme();
        // The style is cleared when the test ends, so later tests run unthemed.
        const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        EntryWindow w;
        for (const char *name : {"dblkcbbUYRUGU", "dblkcbbKIMLIKTURU", "dblkcbbODAEV"}) {
            DbLookupComboBox *lookup = w.box(name);
            lookup->setFocus(Qt::TabFocusReason);
            lookup->showPopup();
            QAbstractItemView *list = lookup->view();
            QTRY_VERIFY(list->isVisible());
            // The second row is highlighted, so the first row's state plays no part.
            const QModelIndex second = list->model()->index(1, lookup->modelColumn());
            list->setCurrentIndex(second);
            QVERIFY(list->selectionModel()->isSelected(second));
            const QRect row = list->visualRect(second);
            // The row is grabbed one pixel short at the top and bottom, leaving out its edges.
            const QImage picture = list->viewport()->grab(row.adjusted(0, 1, 0, -1)).toImage();
            int themed = 0;
            int light = 0;
            for (int y = 0; y < picture.height(); ++y) {
                for (int x = 0; x < picture.width(); ++x) {
                    const QColor pixel = picture.pixelColor(x, y);
                    // A pixel within 20 of the reference colour on every channel counts as themed;
                    // otherwise a lightness above 200 counts as text.
                    if (qAbs(pixel.red() - 0x7b) < 20 && qAbs(pixel.green() - 0x5e) < 20 && qAbs(pixel.blue() - 0xa7) < 20)
                        ++themed;
                    else if (pixel.lightness() > 200)
                        ++light;
                }
            }
            const int all = picture.width() * picture.height();
            // Worked: a 200×20 row has 4000 pixels and needs over 2000 themed and over 80 light.
            QVERIFY2(themed > all / 2, name);
            QVERIFY2(light > all / 50, name);
            lookup->hidePopup();
        }
    }

    void timesAreTakenWithOneHourDigitAndADot_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QTime>("time");
        QTest::newRow("9:30") << "9:30" << QTime(9, 30);
        QTest::newRow("9.30") << "9.30" << QTime(9, 30);
        QTest::newRow("09:30:15") << "09:30:15" << QTime(9, 30, 15);
        QTest::newRow("17.45") << "17.45" << QTime(17, 45);
    }

    void timesAreTakenWithOneHourDigitAndADot()
    {
        QFETCH(QString, typed);
        QFETCH(QTime, time);
        EntryWindow w;
        QLineEdit *arrival = w.edit("dbedtGELISSAAT");
        QVERIFY(arrival);
        w.typeInto(arrival, typed);
        // The editor keeps the text as typed; the conversion is checked on the field.
        QCOMPARE(arrival->text(), typed);
        // Moving focus away commits the editor, after which the field is read as a time, e.g.
        // "9.30" gives 09:30.
        w.edit("dbedtNOTLAR")->setFocus(Qt::TabFocusReason);
        QCOMPARE(w.field("GELISSAAT").asTime(), time);
        QVERIFY(w.errors.messages.isEmpty());
    }

    // Every text editor of the window holds no more than its column.
    void textEditorsKeepToTheirColumns()
    {
        EntryWindow w;
        int checked = 0;
        for (QLineEdit *editor : w.frame()->findChildren<QLineEdit *>()) {
            // Editors with no bound field, a non-text field or no size limit are skipped.
            const Field *field = w.frame()->ds_misafir()->fieldOf(editor);
            if (!field || !isTextType(field->type()) || field->size() <= 0)
                continue;
            QVERIFY2(editor->maxLength() <= field->size(), qPrintable(field->name()));
            ++checked;
        }
        // Exactly 13 bound text editors are checked.
        QCOMPARE(checked, 13);
        QLineEdit *plate = w.edit("dbedtARACPLAKANO");
        // Worked: typing 40 sevens stops at the column's size, so the text length equals the field
        // size.
        w.typeInto(plate, QString(40, '7'));
        QCOMPARE(plate->text().size(), w.field("ARACPLAKANO").size());
    }

    // After a refused save the offending editor keeps a red frame until its field changes; other
    // fields changing do not take it away.
    void refusedSaveLeavesARedFrameUntilTheFieldChanges()
    {
        EntryWindow w;
        // The required fields are set through the query, which leaves the TC number typed below as
        // the only refused value.
        for (const auto &[name, value] : std::initializer_list<std::pair<const char *, QVariant>>{
                 {"KIMLIKTURU", "N"}, {"KIMLIKSERINO", "A01"}, {"UYRUGU", "TC"}, {"ADI", "Ayşe"},
                 {"SOYADI", "Yılmaz"}, {"BABAADI", "Ali"}, {"ANAADI", "Fatma"}, {"CINSIYET", "K"},
                 {"MEDENIDURUM", "B"}, {"DOGUMYERI", "İzmir"}, {"DOGUMTARIHI", QDate(1990, 5, 6)},
                 {"IKAMETADRESI", "Alsancak"}, {"_IDODAEV", 1}})
            w.field(QLatin1String(name)).setValue(value);
        QLineEdit *tcNo = w.frame()->dbedtTCNO();
        w.typeInto(tcNo, "12345678901");
        // Typing alone marks no editor; only a refused save does.
        QCOMPARE(w.frame()->refusedEditor(), nullptr);
        w.form.dbnvgr1()->button(DbNavigator::Button::Post)->click();
        // The refusal shows one transient message and marks the TC editor.
        QCOMPARE(w.flashes, QStringList{"Tc No Hatalı."});
        QCOMPARE(w.frame()->refusedEditor(), tcNo);
        QVERIFY2(tcNo->styleSheet().contains("border: 2px solid rgb(212, 0, 0)"), qPrintable(tcNo->styleSheet()));
        const QImage picture = tcNo->grab().toImage();
        // The pixel at the left edge, half-way down, must be the red of the frame.
        const QColor frame = picture.pixelColor(0, picture.height() / 2);
        QVERIFY2(frame.red() > 180 && frame.green() < 60 && frame.blue() < 60, qPrintable(frame.name()));

        w.typeInto(w.edit("dbedtMESLEGI"), "Öğretmen");
        // Changing another field leaves the mark in place.
        QCOMPARE(w.frame()->refusedEditor(), tcNo);

        // Changing the marked field clears both the mark and the border style.
        w.typeInto(tcNo, "1234567895");
        QCOMPARE(w.frame()->refusedEditor(), nullptr);
        QVERIFY(!tcNo->styleSheet().contains("border"));
        QVERIFY(w.errors.messages.isEmpty());
    }

    // Forty facilities, each with a room 105 and a room of its own number: a room number several
    // facilities share is never chosen by typing; the drop-down offers those rooms alone. The
    // facility's name, or the room number with a word of it, chooses one.
    void sharedRoomNumberIsNeverChosenSilently_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("offered");   // rows in the open drop-down; 0: closed
        QTest::addColumn<QString>("shown"); // the closed box's whole text; empty: nothing chosen
        QTest::newRow("105 of forty facilities") << "105" << 40 << "";
        QTest::newRow("a facility's rooms") << "tesis 07" << 2 << "";
        QTest::newRow("room and facility") << "105 tesis 07" << 0 << "Tesis 07 / 105";
        QTest::newRow("facility and room") << "tesis 12 512" << 0 << "Tesis 12 / 512";
        QTest::newRow("a number only one facility has") << "523" << 0 << "Tesis 23 / 523";
        QTest::newRow("a facility by a later word") << "evleri 20" << 0 << "Badem Evleri / 201";
        QTest::newRow("Turkish capitals") << "ZEYTİN 11" << 0 << "Zeytin Otel / 11";
    }
    void sharedRoomNumberIsNeverChosenSilently()
    {
        QFETCH(QString, typed);
        QFETCH(int, offered);
        QFETCH(QString, shown);
        QString rooms;
        for (int i = 1; i <= 40; ++i) {
            // Facilities 101 to 140 are named "Tesis 01" to "Tesis 40"; each has room 105 and room
            // 500 + i. Worked: i = 7 gives facility 107, "Tesis 07", with rooms 105 and 507.
            rooms += QString("INSERT INTO TESISLER (IDTESISLER,TESISKODU,TESISBOLGE,TESISADI,TESISAKTIF)"
                             " VALUES (%1,%1,'P','Tesis %2',1);"
                             "INSERT INTO ODAEV (_IDTESISLER,ODAEVNO) VALUES (%1,'105'),(%1,'%3');")
                         .arg(100 + i)
                         .arg(i, 2, 10, QLatin1Char('0'))
                         .arg(500 + i);
        }
        EntryWindow w(rooms);
        DbLookupComboBox *lookup = w.box("dblkcbbODAEV");
        lookup->setFocus(Qt::TabFocusReason);
        w.typeText(lookup, typed);
        // An empty shownText means nothing is chosen in the closed box.
        QCOMPARE(lookup->shownText(), shown);
        QCOMPARE(lookup->view()->isVisible(), offered > 0);
        if (offered > 0) {
            QCOMPARE(lookup->rowsInDropDown().size(), offered);
            // While the rooms are offered, the row's room stays null.
            QVERIFY(w.field("_IDODAEV").isNull());
            // The operator picks one of the offered rooms with the keys.
            QAbstractItemView *list = lookup->view();
            // Down then Return takes the second offered row.
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Return);
            QTRY_VERIFY(!list->isVisible());
            QVERIFY(lookup->currentIndex() >= 0);
            QCOMPARE(w.field("_IDODAEV").asString(), lookup->currentKey());
            // The second of the offered rooms, not a row hidden between them.
            const QString expected = typed == "105" ? "Tesis 02 / 105" : "Tesis 07 / 507";
            QCOMPARE(lookup->shownText(), expected);
        } else {
            // When one room was chosen by typing, the row holds the box's current key.
            QCOMPARE(w.field("_IDODAEV").asString(), lookup->currentKey());
        }
        QVERIFY(w.errors.messages.isEmpty());
    }

    // A room chosen before stays chosen when what is typed next fits several rooms.
    void ambiguousTypingKeepsTheEarlierChoice()
    {
        // Adds a room 102 to Badem Evleri, so 102 is shared with Zeytin Otel.
        EntryWindow w("INSERT INTO ODAEV (_IDTESISLER,ODAEVNO) VALUES (3,'102');");
        DbLookupComboBox *lookup = w.box("dblkcbbODAEV");
        lookup->setFocus(Qt::TabFocusReason);
        w.typeText(lookup, "201");
        // 201 belongs to one facility only, so typing it chooses key 4.
        QCOMPARE(w.field("_IDODAEV").asInteger(), 4);
        w.pause();
        w.typeText(lookup, "102"); // Badem Evleri's and Zeytin Otel's
        QVERIFY(lookup->view()->isVisible());
        QCOMPARE(lookup->rowsInDropDown().size(), 2);
        // The shared 102 opens a two-row list and leaves the earlier choice, key 4, in the row.
        QCOMPARE(w.field("_IDODAEV").asInteger(), 4);
        // Escape closes the list without choosing.
        QTest::keyClick(lookup->view(), Qt::Key_Escape);
        QTRY_VERIFY(!lookup->view()->isVisible());
        QCOMPARE(lookup->shownText(), QString("Badem Evleri / 201"));
        // After closing, the list holds every row again, not just the two offered.
        QCOMPARE(lookup->rowsInDropDown().size(), lookup->count());
    }
};

// Generates main(), which creates the application and runs the slots, initTestCase first.
QTEST_MAIN(TestGuestEntryInput)
#include "tst_guestentryinput.moc"
