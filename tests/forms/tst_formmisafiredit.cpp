/*
 * Qt Test suite for the guest entry window, driving a real window on a fresh database the way an
 * operator would and checking both the editors and the stored rows. Each test builds an
 * EntryWindow, which owns the module, a guest query shaped like the guest list's, the window bound
 * to that query, and hooks that answer message boxes and collect transient messages and errors. A
 * test then opens the window on a new or existing row, types, clicks or presses navigator buttons,
 * and reads the result back from the query fields, the widgets or the MISAFIR table. The shared
 * helpers find required-field marks by sampling editor backgrounds, list editors in tab order with
 * their captions and colours, and map a focused widget to the editor that owns it.
 */
#include "controls/DbLookupComboBox.h"
#include "controls/DbRadioGroup.h"
#include "controls/NullableDateEdit.h"
#include "controls/TVrnHeaderPanel.h"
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

#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QToolButton>
#include <QtTest>
#include "CapturedErrors.h"

namespace {

// Each macro is set to "1" by EntryWindow, so WHERE, AND and HAVING all hold for every row. The
// ORDER BY lists guests with a room before those without, then newest id first, so Next moves from
// a newer guest to an older one.
const QString kGuestSql = QStringLiteral(
    "SELECT * FROM MISAFIR LEFT JOIN ODAEV ON ODAEV.IDODAEV=MISAFIR._IDODAEV LEFT JOIN TESISLER ON "
    "TESISLER.IDTESISLER=ODAEV._IDTESISLER\n"
    "WHERE (&staticfilter) AND (&filter)\n"
    "GROUP BY IDMISAFIR\n"
    "HAVING (&having)\n"
    "ORDER BY (CASE WHEN _IDODAEV IS NULL THEN 1 ELSE 0 END),IDMISAFIR DESC");

// 1,2,...,9 give the check digits 5 and 0.
const QString kValidTcNo = QStringLiteral("12345678950");
const QString kWrongTcNo = QStringLiteral("12345678901");

using testsupport::CapturedErrors;

// The entry window on a fresh database, pointed at a guest query built like the guest list's,
// whose save check runs the guest validation the way the guest list does.
struct EntryWindow {
    // Members are built in declaration order, so the work directory and error capture exist before
    // the module. The query and window are built from a module that already exists, and everything
    // is torn down in reverse.
    testsupport::ScopedWorkDir dir;
    CapturedErrors errors;
    Tdm1 module;
    Query guests{module.dbMain()};
    TFormMisafirEdit form{&module};

    // Texts of every message box shown, in order, so a test can check which questions were asked
    // and how many.
    QStringList questions;
    // The button the presenter gives back; a test sets it before closing the window to choose
    // Kaydet, Kaydetme or Vazgeç.
    QMessageBox::StandardButton answer = QMessageBox::Ok;
    // Answers with the chosen button only when the request offers it, and otherwise with Ok. For
    // example, a plain notice offering only Ok is answered Ok even when answer is Save.
    MessageBoxes::ScopedPresenter presenter{[this](const MessageBoxes::Request &request) {
        questions << request.text;
        return request.buttons.testFlag(answer) ? answer : QMessageBox::Ok;
    }};
    // Texts of the transient messages the window flashes, such as the validation's refusals, kept
    // apart from the errors in `errors`.
    QStringList flashes;
    ScopedMesajGosterHook flashHook{[this](const QString &text, const QString &) { flashes << text; }};

    // With withRooms false no facility or room exists, which is the case where the window refuses
    // entry.
    explicit EntryWindow(bool withRooms = true)
    {
        guests.setSql(kGuestSql);
        for (const char *macro : {"staticfilter", "filter", "having"})
            guests.setMacro(QLatin1String(macro), QStringLiteral("1"));
        // Hooks the guest validation into the save check, so Post and the Kaydet answer go through
        // the same refusals as in the guest list.
        useGuestSaveRule(guests, form);
        if (withRooms)
            addRooms();
    }
    // The row may still be changed when a test ends, and a Vazgeç answer would keep the window
    // open. Switching to Discard first lets the close go through without saving.
    ~EntryWindow()
    {
        answer = QMessageBox::Discard;
        form.close();
    }

    // An inactive facility sorts before the active ones; within them by name, then room number.
    void addRooms()
    {
        // Facility 2 is the only inactive one, and facility 1 gets its rooms in the order 102 then
        // 101. This is what lets the room list test check the sort rather than the insert order.
        Database &db = *module.dbMain();
        db.execute("INSERT INTO TESISLER (IDTESISLER,TESISKODU,TESISBOLGE,TESISADI,TESISAKTIF) VALUES "
                   "(1,11,'P','Zeytin Otel',1),(2,12,'J','Asma Pansiyon',0),(3,13,'P','Badem Evleri',1)");
        db.execute("INSERT INTO ODAEV (IDODAEV,_IDTESISLER,ODAEVNO) VALUES "
                   "(1,1,'102'),(2,1,'101'),(3,2,'1'),(4,3,'201')");
    }

    // Inserts a guest from defaults merged with overrides and returns the largest IDMISAFIR, taken
    // as the new row's id. The defaults put the guest in room 2 and make them arrive two days ago.
    int addGuest(const QVariantMap &overrides = {})
    {
        QVariantMap values{{"_IDODAEV", 2},
                           {"KIMLIKTURU", "P"},
                           {"KIMLIKSERINO", "U123"},
                           {"UYRUGU", "DEU"},
                           {"ADI", "Hans"},
                           {"SOYADI", "Müller"},
                           {"BABAADI", "Karl"},
                           {"CINSIYET", "E"},
                           {"MEDENIDURUM", "B"},
                           {"DOGUMYERI", "Köln"},
                           {"DOGUMTARIHI", "1980-02-01"},
                           {"IKAMETADRESI", "Ringstraße 4"},
                           {"GELISTARIH", QDate::currentDate().addDays(-2).toString(Qt::ISODate)},
                           {"GELISSAAT", "09:05:00.000"}};
        // An override replaces the default of the same key, as with _IDODAEV 4 instead of 2, and a
        // key without a default adds a column, as with AYRILISTARIH.
        for (auto it = overrides.cbegin(); it != overrides.cend(); ++it)
            values.insert(it.key(), it.value());
        QStringList names;
        QStringList params;
        // QVariantMap walks its keys in sorted order, so placeholders follow the column names
        // alphabetically. With the 14 defaults ADI gets :p0 and _IDODAEV, whose underscore sorts
        // after the capitals, gets :p13.
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            names << it.key();
            params << ":p" + QString::number(params.size());
        }
        // Binds p0, p1 and so on in the same order as names, so placeholder i always carries the
        // value of column i.
        QVariantMap bound;
        for (int i = 0; i < names.size(); ++i)
            bound.insert("p" + QString::number(i), values.value(names[i]));
        module.dbMain()->execute(
            QString("INSERT INTO MISAFIR (%1) VALUES (%2)").arg(names.join(','), params.join(',')), bound);
        return module.dbMain()->scalar("SELECT MAX(IDMISAFIR) FROM MISAFIR").toInt();
    }

    // What the guest list does for "Yeni Giriş": a new row first, then the window on it.
    void openOnNewRow()
    {
        guests.open();
        guests.insert();
        showOnQuery();
    }

    void openOnGuest(int id)
    {
        // moveTo returns false past the last row, which ends the search. The cursor then stays on
        // the last row tried, and the QCOMPARE below records the failure when no row had the id.
        guests.open();
        for (int row = 0; guests.moveTo(row); ++row) {
            if (guests.fieldByName("IDMISAFIR").asInteger() == id)
                break;
        }
        QCOMPARE(guests.fieldByName("IDMISAFIR").asInteger(), id);
        showOnQuery();
    }

    // Binding the query before showing matters, because the window prepares the row and its rooms
    // as it is shown. The exposure wait keeps widget reads and grabs from running before painting.
    void showOnQuery()
    {
        form.setDataSet(&guests);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }

    TFrameMisafirEdit *frame() const { return form.FrameMisafirEdit1(); }
    template <typename T>
    T *child(const char *name) const
    {
        // qFatal stops the whole run on a wrong object name, so a renamed editor cannot pass
        // quietly as a null pointer.
        T *found = form.findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no %s", name);
        return found;
    }
    QLineEdit *edit(const char *name) const { return child<QLineEdit>(name); }
    Field &field(const char *name) { return guests.fieldByName(QLatin1String(name)); }
    int storedGuests() { return module.dbMain()->scalar("SELECT COUNT(*) FROM MISAFIR").toInt(); }
    QVariant stored(int id, const char *column)
    {
        return module.dbMain()->scalar(QString("SELECT %1 FROM MISAFIR WHERE IDMISAFIR=%2").arg(column).arg(id));
    }
    void press(DbNavigator::Button button) { form.dbnvgr1()->button(button)->click(); }

    // Focusing with a tab reason and selecting all makes the typed text replace the editor's
    // contents, so typing an empty string leaves only a selection.
    void type(QLineEdit *editor, const QString &text)
    {
        editor->setFocus(Qt::TabFocusReason);
        editor->selectAll();
        typeText(editor, text);
    }
    // Key by key, with Turkish letters too (keyClicks takes only ASCII).
    static void typeText(QWidget *editor, const QString &text)
    {
        // Each character goes in as its own key event, carrying the text with Key_unknown, so
        // letters such as ş and ü reach the editor as typed.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // Types a date as the operator does, day first, and finishes the entry with Enter.
    void typeDate(NullableDateEdit *editor, const QString &text)
    {
        editor->setFocus(Qt::TabFocusReason);
        // An editor that shows a date has its day section selected, so "15.03.1985" overwrites
        // day, month and year in that order. An empty editor takes the keys as they come.
        if (!editor->isNull())
            editor->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    }
    // setCurrentIndex alone does not emit activated, which Qt sends only on a user's pick, so the
    // signal is emitted by hand to reach code listening for a choice. QVERIFY2 fails with the text
    // when no item carries it.
    void choose(DbLookupComboBox *box, const QString &text)
    {
        const int index = box->findText(text);
        QVERIFY2(index >= 0, qPrintable(text));
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    // The required citizen data, set on the row directly, so a test types only what it examines.
    void fillCitizen()
    {
        // Leaves out TCNO and the room, so the tests that call this set or type those fields
        // themselves to reach the refusal they examine.
        for (const auto &[name, value] : std::initializer_list<std::pair<const char *, QVariant>>{
                 {"KIMLIKTURU", "N"}, {"KIMLIKSERINO", "A01"}, {"UYRUGU", "TC"}, {"ADI", "Ayşe"},
                 {"SOYADI", "Yılmaz"}, {"BABAADI", "Ali"}, {"ANAADI", "Fatma"}, {"CINSIYET", "K"},
                 {"MEDENIDURUM", "B"}, {"DOGUMYERI", "İzmir"}, {"DOGUMTARIHI", QDate(1990, 5, 6)},
                 {"IKAMETADRESI", "Alsancak"}})
            guests.fieldByName(QLatin1String(name)).setValue(value);
    }
};

// The background an editor shows, read from its picture just inside the frame.
QColor backgroundOf(QWidget *editor)
{
    // Samples the horizontal middle 3 pixels below the top, inside the frame border but on the
    // editor's own background.
    const QImage picture = editor->grab().toImage();
    return picture.pixelColor(picture.width() / 2, 3);
}

// Yellow, allowing for the shading that a style lays over a combo box.
bool isMarked(QWidget *editor)
{
    const QColor colour = backgroundOf(editor);
    // Pure yellow (255,255,0) passes. White (255,255,255) fails on blue, and a shaded yellow such
    // as (240,240,90) still passes.
    return colour.red() > 230 && colour.green() > 230 && colour.blue() < 130;
}

// Returns the sorted object names of the marked editors among the direct children of the scroll
// area's contents, so comparisons do not depend on child order.
QStringList markedEditors(const EntryWindow &w)
{
    QStringList marked;
    const QList<QWidget *> editors = w.frame()->scrlbx1()->widget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *editor : editors) {
        // A choice is judged by its caption colour instead of its pixels, since a radio group has
        // no single editor background.
        if (auto *choice = qobject_cast<DbRadioGroup *>(editor)) {
            if (choice->captionColor() == TFrameMisafirEdit::gerekliSecimRengi())
                marked << editor->objectName();
        } else if (!qobject_cast<QLabel *>(editor) && isMarked(editor)) {
            marked << editor->objectName();
        }
    }
    marked.sort();
    return marked;
}

// The editors in tab order: object name, caption of the label (or of the choice), its colour
// (none for a choice) and the field.
struct EditorRow {
    const char *name;
    const char *caption;
    // An invalid QColor for the two choices, which carry their caption as a group title instead of
    // a label.
    QColor colour;
    const char *field;
};

const QColor maroon(128, 0, 0);
const QColor purple(128, 0, 128);
const QColor black(0, 0, 0);
const QColor navy(0, 0, 128);

// The list is kept in tab order, so it serves both the per-editor label checks and the expected
// Tab sequence. It is built once because it is static.
const QList<EditorRow> &editorRows()
{
    static const QList<EditorRow> rows{
        {"dblkcbbKIMLIKTURU", "KIMLIK TURU", maroon, "KIMLIKTURU"},
        {"dbedtKIMLIKSERINO", "KIMLIK SERINO", maroon, "KIMLIKSERINO"},
        {"dblkcbbUYRUGU", "UYRUGU", maroon, "UYRUGU"},
        {"dbedtADI", "ADI", maroon, "ADI"},
        {"dbedtSOYADI", "SOYADI", maroon, "SOYADI"},
        {"dbedtTCNO", "TC NO", purple, "TCNO"},
        {"dbedtDOGUMYERI", "DOGUM YERI", maroon, "DOGUMYERI"},
        {"jvdbdtdtDOGUMTARIHI", "DOGUM TARIHI", maroon, "DOGUMTARIHI"},
        {"dbedtBABAADI", "BABAADI", maroon, "BABAADI"},
        {"dbrgrpCINSIYET", "CİNSİYET", QColor(), "CINSIYET"},
        {"dbrgrpMEDENIDURUM", "MEDENİ DURUM", QColor(), "MEDENIDURUM"},
        {"dbedtANAADI", "ANAADI", black, "ANAADI"},
        {"dbedtIKAMETADRESI", "IKAMET ADRESI", maroon, "IKAMETADRESI"},
        {"dbedtARACPLAKANO", "ARAC PLAKANO", black, "ARACPLAKANO"},
        {"dbedtMESLEGI", "İŞİ/MESLEĞİ", black, "MESLEGI"},
        {"dbedtNUFUSKAYITIL", "NUFUSKAYIT IL", purple, "NUFUSKAYITIL"},
        {"dbedtNUFUSKAYITILCE", "NUFUSKAYIT ILCE", purple, "NUFUSKAYITILCE"},
        {"dbedtNUFUSKAYITMAH", "NUFUSKAYIT MAH", purple, "NUFUSKAYITMAH"},
        {"dbedtNUFUSCILT", "NUFUS CILT", purple, "NUFUSCILT"},
        {"dbedtNUFUSAILESIRANO", "NUFUS AILE SIRANO", purple, "NUFUSAILESIRANO"},
        {"dbedtNUFUSSIRANO", "NUFUS SIRANO", purple, "NUFUSSIRANO"},
        {"jvdbdtdtGELISTARIH", "GELIS TARIH", maroon, "GELISTARIH"},
        {"dbedtGELISSAAT", "GELIS SAAT", maroon, "GELISSAAT"},
        {"dblkcbbODAEV", "VERİLEN ODA/EV", navy, "_IDODAEV"},
        {"jvdbdtdtAYRILISTARIH", "AYRILIS TARIH", black, "AYRILISTARIH"},
        {"dbedtAYRILISSAAT", "AYRILIS SAAT", black, "AYRILISSAAT"},
        {"dbedtNOTLAR", "NOTLARIM", black, "NOTLAR"},
    };
    return rows;
}

// The editor that a focused control belongs to (a radio button belongs to its choice).
QString owningEditor(QWidget *focused, const TFrameMisafirEdit *frame)
{
    // Climbs from the focused widget to the ancestor that sits directly in the scroll area's
    // contents. A radio button resolves to its group, and a date editor's inner line edit resolves
    // to the date editor.
    const QWidget *area = frame->scrlbx1()->widget();
    for (QWidget *w = focused; w; w = w->parentWidget()) {
        if (w->parentWidget() == area)
            return w->objectName();
    }
    // Focus outside the editor area is reported with the widget's name so a failing tab order
    // shows where the focus went.
    return focused ? QStringLiteral("<outside: %1>").arg(focused->objectName()) : QStringLiteral("<none>");
}

} // namespace

class TestFormMisafirEdit : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test slot, so texts that depend on the locale read the same in
    // every run.
    void initTestCase() { testsupport::pinTurkishLocale(); }

    void windowLayout()
    {
        EntryWindow w;
        QCOMPARE(w.form.windowTitle(), QString("Misafir Düzenleme"));
        QCOMPARE(w.form.size(), QSize(444, 602));
        QCOMPARE(w.form.headerPanel()->LabelCap()->text(), QString("MİSAFİR KAYDI"));
        QCOMPARE(w.form.headerPanel()->ImageIndex(), 108);
        // The scrolling area of the editors, and under it the line of a refused save, hidden
        // until a save is refused.
        QStringList parts;
        // Only the frame's direct children are listed, so the comparison proves nothing else sits
        // beside the scroll area and the refusal line.
        for (QWidget *part : w.frame()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            parts << part->objectName();
        QCOMPARE(parts, (QStringList{"scrlbx1", "lblReddedilenKayit"}));
        QVERIFY(w.frame()->lblReddedilenKayit()->isHidden());
        QCOMPARE(w.child<QLabel>("lblTcVatandasi")->text(), QString("TC VATANDAŞI İÇİN"));
        QCOMPARE(w.child<QLabel>("lblKonaklama")->text(), QString("KONAKLAMA BİLGİLERİ"));
        QVERIFY(w.child<QLabel>("lblKonaklama")->font().bold());
        QVERIFY(w.child<QLabel>("lblKonaklama")->font().underline());
    }

    // One data row per editor, named by the editor's object name, so a failure names the editor at
    // fault.
    void editorsCarryTheirLabels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("field");
        for (const EditorRow &row : editorRows())
            QTest::newRow(row.name) << QString(row.name) << QString(row.caption) << row.colour << QString(row.field);
    }
    void editorsCarryTheirLabels()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QColor, colour);
        QFETCH(QString, field);
        EntryWindow w;
        QWidget *editor = w.form.findChild<QWidget *>(name);
        QVERIFY(editor);
        // The frame's lookup by field must return the same widget found by name, which ties each
        // field to exactly one editor.
        QCOMPARE(w.frame()->editorFor(field), editor);
        if (auto *choice = qobject_cast<DbRadioGroup *>(editor)) {
            QCOMPARE(choice->title(), caption);
            QVERIFY(!w.frame()->labelOf(editor));
            return;
        }
        QLabel *label = w.frame()->labelOf(editor);
        QVERIFY(label);
        QCOMPARE(label->text(), caption);
        QCOMPARE(label->palette().color(QPalette::WindowText), colour);
        // The label stands right above its editor.
        QCOMPARE(label->x(), editor->x());
        QVERIFY(label->geometry().bottom() < editor->y());
    }

    void tabOrderFollowsTheEntrySequence()
    {
        // Opens on a new row so the window is in the state the operator starts from. The
        // active-window wait makes QApplication::focusWidget non-null before the first Tab.
        EntryWindow w;
        w.openOnNewRow();
        QVERIFY(QTest::qWaitForWindowActive(&w.form));
        QStringList expected;
        for (const EditorRow &row : editorRows())
            expected << row.name;
        // One Tab press per editor: a choice is one stop, and so is a date editor.
        QStringList visited{owningEditor(QApplication::focusWidget(), w.frame())};
        while (visited.size() < expected.size()) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << owningEditor(QApplication::focusWidget(), w.frame());
        }
        QCOMPARE(visited, expected);
    }

    void newRowGetsTheArrivalMoment()
    {
        EntryWindow w;
        // The stored arrival time drops its milliseconds. Opened at 10:00:00.700 it stores
        // 10:00:00.000, which would fall before a `before` taken at 10:00:00.600 without this
        // second of slack.
        const QTime before = QTime::currentTime().addMSecs(-1000);
        w.openOnNewRow();
        const QTime after = QTime::currentTime();
        QCOMPARE(w.guests.state(), Query::State::Insert);
        QCOMPARE(w.field("GELISTARIH").asDate(), QDate::currentDate());
        const QTime arrival = w.field("GELISSAAT").asTime();
        QVERIFY2(arrival >= before && arrival <= after, qPrintable(arrival.toString()));
        QCOMPARE(arrival.msec(), 0);
        for (const char *empty : {"KIMLIKTURU", "UYRUGU", "_IDODAEV", "CINSIYET", "MEDENIDURUM", "ADI", "AYRILISTARIH"})
            QVERIFY2(w.field(empty).isNull(), empty);
        QCOMPARE(w.child<NullableDateEdit>("jvdbdtdtGELISTARIH")->text(), QDate::currentDate().toString("dd.MM.yyyy"));
        QCOMPARE(w.form.focusWidget(), w.frame()->dblkcbbKIMLIKTURU());
        // The defaults set on the new row do not count as the operator's change, which is what
        // lets an untouched new row close without a question.
        QVERIFY(!w.frame()->rowChanged());
        // The window runs the defaults only while it is shown.
        w.form.close();
        QVERIFY(!w.guests.onNewRecord);
    }

    void existingGuestIsShownUnchanged()
    {
        EntryWindow w;
        // The address is longer than the editor is wide, which is why the cursor position is
        // checked as well as the text.
        const QString address = "Şehitler Mah. Değirmen Sk. No:94 D:20 Ortaköy/Osmaniye";
        // Room 4 is room 201 of Badem Evleri, and the codes K and E are the second item of each
        // choice, which the checks below read.
        const int id = w.addGuest({{"CINSIYET", "K"}, {"MEDENIDURUM", "E"}, {"_IDODAEV", 4}, {"IKAMETADRESI", address}});
        w.openOnGuest(id);
        QCOMPARE(w.guests.state(), Query::State::Browse);
        QCOMPARE(w.edit("dbedtADI")->text(), QString("Hans"));
        QCOMPARE(w.frame()->dblkcbbKIMLIKTURU()->currentText(), QString("Pasaport"));
        QCOMPARE(w.frame()->dblkcbbUYRUGU()->currentText(), QString("GERMANY (Deutschland)"));
        QCOMPARE(w.frame()->dblkcbbODAEV()->currentText(), QString("201"));
        QCOMPARE(w.child<NullableDateEdit>("jvdbdtdtDOGUMTARIHI")->text(), QString("01.02.1980"));
        QCOMPARE(w.child<NullableDateEdit>("jvdbdtdtAYRILISTARIH")->text(), QString());
        QCOMPARE(w.edit("dbedtGELISSAAT")->text(), QString("09:05:00"));
        // A long address is shown from its beginning.
        QCOMPARE(w.edit("dbedtIKAMETADRESI")->text(), address);
        QCOMPARE(w.edit("dbedtIKAMETADRESI")->cursorPosition(), 0);
        QVERIFY(w.frame()->dbrgrpCINSIYET()->button(1)->isChecked());
        QVERIFY(w.frame()->dbrgrpMEDENIDURUM()->button(1)->isChecked());
        // Filling the editors from the row must not start an edit; only the typing below moves the
        // query to Edit.
        QCOMPARE(w.guests.state(), Query::State::Browse);

        w.type(w.edit("dbedtADI"), "Jürgen");
        QCOMPARE(w.guests.state(), Query::State::Edit);
        QCOMPARE(w.field("ADI").asString(), QString("Jürgen"));
    }

    void choicesStoreTheirCodes_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("code");
        QTest::newRow("Erkek") << "dbrgrpCINSIYET" << 0 << "CINSIYET" << "E";
        QTest::newRow("Kadın") << "dbrgrpCINSIYET" << 1 << "CINSIYET" << "K";
        QTest::newRow("Bekar") << "dbrgrpMEDENIDURUM" << 0 << "MEDENIDURUM" << "B";
        QTest::newRow("Evli") << "dbrgrpMEDENIDURUM" << 1 << "MEDENIDURUM" << "E";
    }
    void choicesStoreTheirCodes()
    {
        QFETCH(QString, choice);
        QFETCH(int, item);
        QFETCH(QString, field);
        QFETCH(QString, code);
        EntryWindow w;
        // X is a code that neither choice offers, so both start with nothing checked and the click
        // is the only source of the stored code.
        const int id = w.addGuest({{"CINSIYET", "X"}, {"MEDENIDURUM", "X"}});
        w.openOnGuest(id);
        auto *group = w.form.findChild<DbRadioGroup *>(choice);
        // A code that belongs to no item leaves both unchosen.
        QVERIFY(!group->button(0)->isChecked() && !group->button(1)->isChecked());
        QTest::mouseClick(group->button(item), Qt::LeftButton);
        QCOMPARE(w.guests.state(), Query::State::Edit);
        QCOMPARE(w.guests.fieldByName(field).asString(), code);
    }

    void dateEditorEmptiesAndFillsAgain()
    {
        EntryWindow w;
        const int id = w.addGuest();
        w.openOnGuest(id);
        auto *birth = w.frame()->jvdbdtdtDOGUMTARIHI();
        birth->setFocus(Qt::TabFocusReason);
        // Delete on a filled editor empties both the text and the field, and the empty required
        // date is then marked.
        QTest::keyClick(birth, Qt::Key_Delete);
        QCOMPARE(birth->text(), QString());
        QVERIFY(w.field("DOGUMTARIHI").isNull());
        QVERIFY(isMarked(birth));

        w.typeDate(birth, "15.03.1985");
        QCOMPARE(birth->text(), QString("15.03.1985"));
        QCOMPARE(w.field("DOGUMTARIHI").asDate(), QDate(1985, 3, 15));
        QVERIFY(!isMarked(birth));

        // Leaving an empty editor keeps it empty.
        QTest::keyClick(birth, Qt::Key_Backspace);
        w.edit("dbedtADI")->setFocus(Qt::TabFocusReason);
        QCOMPARE(birth->text(), QString());
        QVERIFY(w.field("DOGUMTARIHI").isNull());
    }

    void datesAreKeptWithinTheirLimits_data()
    {
        const QDate today = QDate::currentDate();
        // Built from the current year so the rows stay a year ahead and a year behind today in any
        // run. With year Y, "15.01.Y+1" is later than today and must come back as today.
        const QString nextYear = QString("15.01.%1").arg(today.year() + 1);
        const QString lastYear = QString("15.01.%1").arg(today.year() - 1);
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("birth after today") << "jvdbdtdtDOGUMTARIHI" << "DOGUMTARIHI" << nextYear << today;
        QTest::newRow("arrival after today") << "jvdbdtdtGELISTARIH" << "GELISTARIH" << nextYear << today;
        // On a new row the arrival defaults to today, so a departure typed a year earlier is
        // raised to today, the arrival.
        QTest::newRow("departure before arrival") << "jvdbdtdtAYRILISTARIH" << "AYRILISTARIH" << lastYear << today;
        // Dates in the past are allowed for the arrival and are kept as typed.
        QTest::newRow("arrival in the past") << "jvdbdtdtGELISTARIH" << "GELISTARIH" << lastYear
                                             << QDate(today.year() - 1, 1, 15);
    }
    void datesAreKeptWithinTheirLimits()
    {
        QFETCH(QString, editor);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QDate, expected);
        EntryWindow w;
        w.openOnNewRow();
        auto *dateEdit = w.form.findChild<NullableDateEdit *>(editor);
        w.typeDate(dateEdit, typed);
        QCOMPARE(dateEdit->nullableDate(), expected);
        QCOMPARE(w.guests.fieldByName(field).asDate(), expected);
    }

    void departureMayNotPrecedeTheArrivalShown()
    {
        EntryWindow w;
        // The departure's earliest date follows the arrival the editor shows: first the stored
        // arrival ten days ago, then the typed one three days later.
        const QDate arrival = QDate::currentDate().addDays(-10);
        const int id = w.addGuest({{"GELISTARIH", arrival.toString(Qt::ISODate)}});
        w.openOnGuest(id);
        QCOMPARE(w.frame()->jvdbdtdtAYRILISTARIH()->earliestDate(), arrival);
        w.typeDate(w.frame()->jvdbdtdtGELISTARIH(), arrival.addDays(3).toString("dd.MM.yyyy"));
        QCOMPARE(w.frame()->jvdbdtdtAYRILISTARIH()->earliestDate(), arrival.addDays(3));
    }

    void requiredFieldsAreMarkedOnEveryChange()
    {
        EntryWindow w;
        w.openOnNewRow();
        // Required on any new row whatever the nationality. The names are sorted before comparing
        // because markedEditors returns them sorted.
        const QStringList always{"dbedtBABAADI", "dbedtADI", "dbedtDOGUMYERI", "dbedtIKAMETADRESI",
                                 "dbedtKIMLIKSERINO", "dbedtSOYADI", "dblkcbbKIMLIKTURU", "dblkcbbUYRUGU",
                                 "dbrgrpCINSIYET", "dbrgrpMEDENIDURUM", "jvdbdtdtDOGUMTARIHI"};
        const auto expect = [](QStringList names) {
            names.sort();
            return names;
        };
        QCOMPARE(markedEditors(w), expect(always));

        // A Turkish citizen needs the TC number and the mother's name as well.
        w.choose(w.frame()->dblkcbbUYRUGU(), "TÜRKİYE");
        QCOMPARE(w.field("UYRUGU").asString(), QString("TC"));
        QStringList citizen = always;
        citizen.removeOne("dblkcbbUYRUGU");
        QCOMPARE(markedEditors(w), expect(citizen + QStringList{"dbedtTCNO", "dbedtANAADI"}));

        // Any other nationality drops the two citizen-only marks again, leaving the rest as they
        // were.
        w.choose(w.frame()->dblkcbbUYRUGU(), "GERMANY (Deutschland)");
        QCOMPARE(markedEditors(w), expect(citizen));

        // A field loses its mark as soon as it has a value, and gets it back when emptied.
        w.type(w.edit("dbedtADI"), "Hans");
        QTest::mouseClick(w.frame()->dbrgrpCINSIYET()->button(0), Qt::LeftButton);
        QStringList typed = citizen;
        typed.removeOne("dbedtADI");
        typed.removeOne("dbrgrpCINSIYET");
        QCOMPARE(markedEditors(w), expect(typed));
        // A chosen choice returns its caption to the application's normal text colour rather than
        // to some other colour.
        QCOMPARE(w.frame()->dbrgrpCINSIYET()->captionColor(), QApplication::palette().color(QPalette::WindowText));
        // Typing nothing leaves the name selected, and Backspace then deletes it, emptying the
        // field so the mark comes back.
        w.type(w.edit("dbedtADI"), "");
        QTest::keyClick(w.edit("dbedtADI"), Qt::Key_Backspace);
        QVERIFY(isMarked(w.edit("dbedtADI")));

        // A departure date asks for the departure time.
        w.typeDate(w.frame()->jvdbdtdtAYRILISTARIH(), QDate::currentDate().toString("dd.MM.yyyy"));
        QVERIFY(isMarked(w.edit("dbedtAYRILISSAAT")));
        w.type(w.edit("dbedtAYRILISSAAT"), "11:30");
        QCOMPARE(w.field("AYRILISSAAT").asTime(), QTime(11, 30));
        QVERIFY(!isMarked(w.edit("dbedtAYRILISSAAT")));
    }

    void noRoomLeavesOnlyClosing()
    {
        // No rooms exist, so the window must refuse entry as it opens.
        EntryWindow w(false);
        w.openOnNewRow();
        // The only question is the notice that facility definitions are missing, answered with Ok
        // by the presenter.
        QCOMPARE(w.questions, QStringList{"Tesis tanımları eksik!"});
        QVERIFY(!w.frame()->isDataSourceEnabled());
        for (const EditorRow &row : editorRows())
            QVERIFY2(!w.form.findChild<QWidget *>(row.name)->isEnabled(), row.name);
        for (DbNavigator::Button button : DbNavigator::allButtons())
            QVERIFY(!w.form.dbnvgr1()->button(button)->isEnabled());

        w.form.close();
        QVERIFY(!w.form.isVisible());
        // Closing asks nothing more. The new row is dropped, so the query holds no loaded rows and
        // the table stays empty.
        QCOMPARE(w.questions.size(), 1);
        QCOMPARE(w.guests.state(), Query::State::Browse);
        QCOMPARE(w.guests.loadedCount(), 0);
        QCOMPARE(w.storedGuests(), 0);
    }

    void roomLookupListsEveryRoom()
    {
        EntryWindow w;
        // Room 2 is room 101 of Zeytin Otel, the second room inserted for that facility.
        const int id = w.addGuest({{"_IDODAEV", 2}});
        w.openOnGuest(id);
        DbLookupComboBox *box = w.frame()->dblkcbbODAEV();
        QStringList rows;
        for (int row = 0; row < box->count(); ++row)
            rows << box->model()->index(row, 0).data().toString() + "/" + box->model()->index(row, 1).data().toString();
        // Asma Pansiyon comes first because it is the inactive facility. Badem sorts before Zeytin
        // by name, and Zeytin's 101 comes before 102 even though 102 was inserted first.
        QCOMPARE(rows, (QStringList{"Asma Pansiyon/1", "Badem Evleri/201", "Zeytin Otel/101", "Zeytin Otel/102"}));
        QCOMPARE(box->currentText(), QString("101"));

        box->showPopup();
        QWidget *popup = box->view()->window();
        // At least 250 pixels, and as wide as the box, which has the room for a facility's name.
        QCOMPARE(popup->width(), qMax(250, box->width()));
        QCOMPARE(box->shownText(), QString("Zeytin Otel / 101"));
        // The popup's right edge lines up with the box's right edge in screen coordinates, so a
        // popup wider than the box grows to the left.
        QCOMPARE(popup->geometry().right(), box->mapToGlobal(QPoint(box->width() - 1, 0)).x());
        // A short list shows every room without scrolling.
        const int rowHeight = box->view()->visualRect(box->model()->index(0, 1)).height();
        // The viewport must be at least count times the row height, for example 4 rows of 20 px
        // need 80 px.
        QVERIFY2(box->view()->viewport()->height() >= box->count() * rowHeight,
                 qPrintable(QString("%1 px for %2 rows of %3 px").arg(box->view()->viewport()->height()).arg(box->count()).arg(rowHeight)));
        box->hidePopup();

        box->setFocus(Qt::TabFocusReason);
        // Ctrl+Delete clears the room, leaving a null field and an empty box, and puts the row
        // into Edit.
        QTest::keyClick(box, Qt::Key_Delete, Qt::ControlModifier);
        QVERIFY(w.field("_IDODAEV").isNull());
        QCOMPARE(box->currentText(), QString());
        QCOMPARE(w.guests.state(), Query::State::Edit);

        // Typing into the empty box looks for the room number it shows.
        QTest::keyClick(box, '2');
        QCOMPARE(box->currentText(), QString("201"));
        QCOMPARE(w.field("_IDODAEV").asInteger(), 4);
    }

    // The question offers Kaydet, Kaydetme and Vazgeç (the default). Kaydet saves with the
    // guest validation and keeps the window open when the save is refused.
    void closeAsksOnlyForAChangedRow_data()
    {
        // change decides whether the operator types a name. answer is stored as an int because the
        // data column holds the button's value, and asked and closes are the expected outcome.
        QTest::addColumn<bool>("change");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("closes");
        QTest::newRow("only defaults") << false << int(QMessageBox::Cancel) << false << true;
        QTest::newRow("changed, Vazgeç") << true << int(QMessageBox::Cancel) << true << false;
        QTest::newRow("changed, Kaydetme") << true << int(QMessageBox::Discard) << true << true;
        // A new row with only a name fails the guest validation, which flashes one message and
        // keeps the row in Insert with the window open.
        QTest::newRow("changed, Kaydet refused by the validation") << true << int(QMessageBox::Save) << true << false;
    }
    void closeAsksOnlyForAChangedRow()
    {
        QFETCH(bool, change);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, closes);
        EntryWindow w;
        w.openOnNewRow();
        if (change)
            w.type(w.edit("dbedtADI"), "Ayşe");
        // Set after the typing so the new answer only affects the close below.
        w.answer = QMessageBox::StandardButton(answer);
        w.form.close();
        QCOMPARE(w.questions, asked ? QStringList{"Değişiklikler kaydedilsin mi?"} : QStringList());
        QCOMPARE(w.form.isVisible(), !closes);
        if (closes) {
            // The new row is discarded and the window lets go of the query.
            QCOMPARE(w.guests.state(), Query::State::Browse);
            QCOMPARE(w.guests.loadedCount(), 0);
            QCOMPARE(w.form.dataSet(), nullptr);
        } else {
            QCOMPARE(w.guests.state(), Query::State::Insert);
            QCOMPARE(w.field("ADI").asString(), QString("Ayşe"));
        }
        // Only the Kaydet answer runs the validation, so only that row expects a flash.
        QCOMPARE(w.flashes.size(), answer == QMessageBox::Save ? 1 : 0);
        QCOMPARE(w.storedGuests(), 0);
    }

    void closeWithKaydetSavesTheChangedGuest()
    {
        EntryWindow w;
        // The stored guest is complete, so after the surname change the validation passes and
        // Kaydet saves and closes.
        const int guest = w.addGuest();
        w.openOnGuest(guest);
        w.type(w.edit("dbedtSOYADI"), "Schäfer");
        w.answer = QMessageBox::Save;
        w.form.close();
        QCOMPARE(w.questions, QStringList{"Değişiklikler kaydedilsin mi?"});
        QVERIFY(!w.form.isVisible());
        // The flashes are joined into the failure text so a refusal shows why the save did not
        // pass.
        QVERIFY2(w.flashes.isEmpty(), qPrintable(w.flashes.join('|')));
        QCOMPARE(w.stored(guest, "SOYADI").toString(), QString("Schäfer"));
        QCOMPARE(w.storedGuests(), 1);
    }

    // A save or a move takes what is typed: a time that does not read as one stops it with the
    // field's message instead of going unnoticed.
    void unreadableTimeStopsTheSave_data()
    {
        QTest::addColumn<int>("button");
        // Both buttons first take what is typed into the row: Post to save it, Next to leave it,
        // so both must stop on an unreadable time.
        QTest::newRow("save") << int(DbNavigator::Button::Post);
        QTest::newRow("next") << int(DbNavigator::Button::Next);
    }
    void unreadableTimeStopsTheSave()
    {
        QFETCH(int, button);
        EntryWindow w;
        // A second guest is added so that Next has an older row to move to when the time is
        // accepted.
        w.addGuest();
        const int id = w.addGuest({{"GELISSAAT", "09:05:00.000"}});
        w.openOnGuest(id);
        w.type(w.edit("dbedtGELISSAAT"), "1");
        w.press(DbNavigator::Button(button));
        // The field's message reaches the error capture once, and the row, its state and the typed
        // text all stay, so the operator can correct the entry.
        QCOMPARE(w.errors.messages, QStringList{"'1' geçerli bir saat değil ('1' is not a valid time)"});
        QCOMPARE(w.guests.state(), Query::State::Edit);
        QCOMPARE(w.field("IDMISAFIR").asInteger(), id);
        QCOMPARE(w.edit("dbedtGELISSAAT")->text(), QString("1"));

        w.type(w.edit("dbedtGELISSAAT"), "10:15");
        w.press(DbNavigator::Button(button));
        // The count stays at one, showing the corrected time raised no new error. The stored value
        // carries the milliseconds as .000.
        QCOMPARE(w.errors.messages.size(), 1);
        QCOMPARE(w.guests.state(), Query::State::Browse);
        QCOMPARE(w.stored(id, "GELISSAAT").toString(), QString("10:15:00.000"));
    }

    // Stays are stored whose departure day lies before the arrival day. Passing through its
    // editor, or closing the window while it has the focus, leaves such a row as it is; only a
    // date the operator enters is held to the limits.
    void storedDateOutsideTheLimitsIsLeftAlone()
    {
        EntryWindow w;
        const QDate today = QDate::currentDate();
        // The stored departure is three days before the arrival, which lies outside the editor's
        // limits.
        const int id = w.addGuest({{"GELISTARIH", today.toString(Qt::ISODate)},
                                   {"AYRILISTARIH", today.addDays(-3).toString(Qt::ISODate)},
                                   {"AYRILISSAAT", "10:00:00.000"}});
        w.openOnGuest(id);
        QVERIFY(QTest::qWaitForWindowActive(&w.form));
        NullableDateEdit *departure = w.frame()->jvdbdtdtAYRILISTARIH();
        departure->setFocus(Qt::TabFocusReason);
        // Tabbing out of the departure must not clamp the stored date or start an edit.
        QTest::keyClick(departure, Qt::Key_Tab);
        QCOMPARE(w.guests.state(), Query::State::Browse);
        QCOMPARE(w.field("AYRILISTARIH").asDate(), today.addDays(-3));

        departure->setFocus(Qt::TabFocusReason);
        // With the departure still focused, closing asks nothing because the row is unchanged, and
        // the table keeps the early date.
        w.form.close();
        QVERIFY(w.questions.isEmpty());
        QCOMPARE(w.guests.state(), Query::State::Browse);
        QCOMPARE(w.stored(id, "AYRILISTARIH").toString(), today.addDays(-3).toString(Qt::ISODate));

        // A day picked in the calendar before the arrival is moved to the arrival.
        w.showOnQuery();
        // The calendar's clicked signal is what a pick emits, so it is emitted by hand after
        // selecting the day. The picked day, five days back, is moved up to today's arrival.
        departure->calendarWidget()->setSelectedDate(today.addDays(-5));
        emit departure->calendarWidget()->clicked(today.addDays(-5));
        QCOMPARE(w.field("AYRILISTARIH").asDate(), today);
        QCOMPARE(w.guests.state(), Query::State::Edit);
    }

    void wrongTcNumberIsRefusedWithFocusOnIt()
    {
        EntryWindow w;
        w.openOnNewRow();
        w.fillCitizen();
        // The room is set directly so the only fault left for the validation is the TC number.
        w.field("_IDODAEV").setValue(1);
        w.type(w.frame()->dbedtTCNO(), kWrongTcNo);
        // Focus is moved away before saving, so the check below shows that the refusal puts the
        // focus back on the TC editor.
        w.edit("dbedtNOTLAR")->setFocus(Qt::TabFocusReason);
        w.press(DbNavigator::Button::Post);
        // The refusal comes as a flash, not an error, and the row stays in Insert unsaved with the
        // window open.
        QCOMPARE(w.flashes, QStringList{"Tc No Hatalı."});
        QCOMPARE(w.form.focusWidget(), w.frame()->dbedtTCNO());
        QCOMPARE(w.guests.state(), Query::State::Insert);
        QCOMPARE(w.storedGuests(), 0);
        QVERIFY(w.errors.messages.isEmpty());
        QVERIFY(w.form.isVisible());

        // The valid number passes, the insert is stored, and the query returns to Browse.
        w.type(w.frame()->dbedtTCNO(), kValidTcNo);
        w.press(DbNavigator::Button::Post);
        QCOMPARE(w.guests.state(), Query::State::Browse);
        QCOMPARE(w.storedGuests(), 1);
    }

    void stayWithoutRoomIsRefusedByTheDataLayer()
    {
        EntryWindow w;
        w.openOnNewRow();
        w.fillCitizen();
        // The TC number is set as a number, matching the field's stored form, so only the missing
        // room can stop the save.
        w.field("TCNO").setValue(kValidTcNo.toLongLong());
        w.press(DbNavigator::Button::Post);
        // The guest validation lets the row through without a flash, and the data layer refuses
        // the empty _IDODAEV with an error instead.
        QVERIFY(w.flashes.isEmpty());
        QCOMPARE(w.errors.messages,
                 QStringList{"_IDODAEV alanına bir değer girilmeli (Field '_IDODAEV' must have a value)"});
        QCOMPARE(w.guests.state(), Query::State::Insert);
        QCOMPARE(w.storedGuests(), 0);
        QVERIFY(w.form.isVisible());
    }

    void guestTypedIntoTheWindowIsStored()
    {
        EntryWindow w;
        w.openOnNewRow();
        TFrameMisafirEdit *frame = w.frame();
        // Every required field, including the citizen-only ones, is entered through its editor, so
        // no editor is left marked before the save.
        w.choose(frame->dblkcbbKIMLIKTURU(), "Nüfus Hüviyet Cüzdanı");
        w.type(w.edit("dbedtKIMLIKSERINO"), "A12");
        w.choose(frame->dblkcbbUYRUGU(), "TÜRKİYE");
        w.type(w.edit("dbedtADI"), "Çağlar");
        w.type(w.edit("dbedtSOYADI"), "Öztürk");
        w.type(frame->dbedtTCNO(), kValidTcNo);
        w.type(w.edit("dbedtDOGUMYERI"), "Muğla");
        w.typeDate(frame->jvdbdtdtDOGUMTARIHI(), "15.03.1985");
        w.type(w.edit("dbedtBABAADI"), "İsmail");
        QTest::mouseClick(frame->dbrgrpCINSIYET()->button(0), Qt::LeftButton);
        QTest::mouseClick(frame->dbrgrpMEDENIDURUM()->button(1), Qt::LeftButton);
        w.type(w.edit("dbedtANAADI"), "Şükran");
        w.type(w.edit("dbedtIKAMETADRESI"), "Menteşe");
        // The stored value below reads 123, so the letter x does not reach NUFUSCILT.
        w.type(w.edit("dbedtNUFUSCILT"), "12x3");
        // Room 102 of Zeytin Otel is id 1, which the stored _IDODAEV must show.
        w.choose(frame->dblkcbbODAEV(), "102");
        QCOMPARE(markedEditors(w), QStringList());
        w.press(DbNavigator::Button::Post);
        QVERIFY2(w.flashes.isEmpty(), qPrintable(w.flashes.join('|')));
        QVERIFY2(w.errors.messages.isEmpty(), qPrintable(w.errors.messages.join('|')));
        QCOMPARE(w.storedGuests(), 1);
        const int id = w.module.dbMain()->scalar("SELECT MAX(IDMISAFIR) FROM MISAFIR").toInt();
        QCOMPARE(w.stored(id, "KIMLIKTURU").toString(), QString("N"));
        QCOMPARE(w.stored(id, "UYRUGU").toString(), QString("TC"));
        QCOMPARE(w.stored(id, "TCNO").toLongLong(), kValidTcNo.toLongLong());
        QCOMPARE(w.stored(id, "ADI").toString(), QString("Çağlar"));
        QCOMPARE(w.stored(id, "CINSIYET").toString(), QString("E"));
        QCOMPARE(w.stored(id, "MEDENIDURUM").toString(), QString("E"));
        QCOMPARE(w.stored(id, "NUFUSCILT").toInt(), 123);
        QCOMPARE(w.stored(id, "DOGUMTARIHI").toString(), QString("1985-03-15"));
        QCOMPARE(w.stored(id, "GELISTARIH").toString(), QDate::currentDate().toString(Qt::ISODate));
        // The arrival time was set when the row was created, so only its zero milliseconds can be
        // checked.
        QVERIFY(w.stored(id, "GELISSAAT").toString().endsWith(".000"));
        QCOMPARE(w.stored(id, "_IDODAEV").toInt(), 1);
        QVERIFY(w.stored(id, "AYRILISTARIH").isNull());
    }

    void navigatorDropsAnUntouchedNewRowAndSavesAChangedOne()
    {
        EntryWindow w;
        const int older = w.addGuest({{"ADI", "Eski"}});
        const int newer = w.addGuest({{"ADI", "Yeni"}});
        w.openOnGuest(newer);
        // Insert from the navigator fills the arrival default just as opening on a new row does.
        w.press(DbNavigator::Button::Insert);
        QCOMPARE(w.guests.state(), Query::State::Insert);
        QCOMPARE(w.field("GELISTARIH").asDate(), QDate::currentDate());
        // An untouched new row is dropped instead of saved, so the table keeps two guests. Next
        // then lands on the older guest.
        w.press(DbNavigator::Button::Next);
        QCOMPARE(w.guests.state(), Query::State::Browse);
        QCOMPARE(w.storedGuests(), 2);
        QCOMPARE(w.guests.loadedCount(), 2);
        QCOMPARE(w.field("IDMISAFIR").asInteger(), older);

        w.type(w.edit("dbedtADI"), "Değişti");
        // Moving with First saves the changed older row before leaving it, and the editor then
        // shows the newer guest's unchanged name.
        w.press(DbNavigator::Button::First);
        QCOMPARE(w.guests.state(), Query::State::Browse);
        QCOMPARE(w.field("IDMISAFIR").asInteger(), newer);
        QCOMPARE(w.stored(older, "ADI").toString(), QString("Değişti"));
        QCOMPARE(w.edit("dbedtADI")->text(), QString("Yeni"));
    }

    void reopeningShowsTheSameWindowWithFreshRooms()
    {
        // The first opening hits the no-room refusal. The rooms are added only after the window
        // has closed.
        EntryWindow w(false);
        w.openOnNewRow();
        w.form.close();
        w.addRooms();
        w.questions.clear();
        // Reopening the same window reads the rooms again, so the missing-facility notice is not
        // shown and all four rooms are listed.
        w.openOnNewRow();
        QVERIFY(w.questions.isEmpty());
        QVERIFY(w.frame()->isDataSourceEnabled());
        QCOMPARE(w.frame()->dblkcbbODAEV()->count(), 4);
        QVERIFY(w.frame()->isDoneFirst());
    }
};

// Creates the QApplication the window and key events need, then runs every private slot of the
// test class in order.
QTEST_MAIN(TestFormMisafirEdit)
#include "tst_formmisafiredit.moc"
