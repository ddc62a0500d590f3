// The entry window's help for the operator, driven as the operator drives it: the returning
// guest bar and "Bilgileri getir", reading a document's zone (Ctrl+M), the Latin transliteration
// offered on save and the question about a person present twice. Saves go through the guest
// list's own save check.
#include "controls/DbLookupComboBox.h"
#include "datamodule/Tdm1.h"
#include "db/Database.h"
#include "db/ErrorSink.h"
#include "db/Field.h"
#include "db/Query.h"
#include "controls/DbNavigator.h"
#include "messages/MessageBoxes.h"
#include "forms/TFormMisafirEdit.h"
#include "forms/TFrameMisafirEdit.h"
#include "forms/TFrameMisafirler.h"
#include "notice/TransientMessage.h"
#include "mrz/TFormMrzOku.h"
#include "returning/ReturningGuestBar.h"

#include "TestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

// The TC number that every stay from addStay carries unless a test overrides it. Tests type it
// digit by digit, and the bar appears only once all eleven digits are in.
constexpr qint64 kTcNo = 10000000146;

// The register, the guest list and its entry window, with the boxes and messages it would show
// captured.
struct EntryDesk {
    // Members are built in declaration order and destroyed in reverse. So the work directory, the
    // captured boxes and the flash hook are all in place before the module and the two windows
    // exist, and they outlive them.
    testsupport::ScopedWorkDir dir;
    QStringList errors;
    QStringList flashes;
    QList<MessageBoxes::Request> boxes;
    // The button the captured message box replies with. A test sets it before save(). When a box
    // does not offer this button, the presenter replies Ok instead.
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
    // Replaces the real message boxes for the fixture's lifetime. Each request is recorded in
    // boxes, so a test can check both how many boxes appeared and their text, kind and default
    // button.
    MessageBoxes::ScopedPresenter presenter{[this](const MessageBoxes::Request &request) {
        boxes << request;
        return request.buttons.testFlag(answer) ? answer : QMessageBox::Ok;
    }};
    // Collects the text of every transient message. The second argument is ignored.
    ScopedMesajGosterHook flashHook{[this](const QString &text, const QString &) { flashes << text; }};
    // The form and the list both work on this one module, so the list's query and the window see
    // the same rows.
    Tdm1 module;
    TFormMisafirEdit form{&module};
    TFrameMisafirler list{&module};

    EntryDesk()
    {
        // Errors are recorded instead of shown, so a test can assert that none occurred. The
        // handler is cleared again in the destructor.
        ErrorSink::setHandler([this](const QString &message) { errors << message; });
        // Two facilities with one room each. Room 1 is the "Otel Güneş 1 / 101" that the bar's
        // text and the present-twice question name.
        db().execute("INSERT INTO TESISLER (IDTESISLER,TESISKODU,TESISBOLGE,TESISADI) VALUES "
                     "(1,11,'P','Otel Güneş 1'),(2,12,'J','Deniz Pansiyon')");
        db().execute("INSERT INTO ODAEV (IDODAEV,_IDTESISLER,ODAEVNO) VALUES (1,1,'101'),(2,2,'7')");
        // Makes this form the list's entry window, which newStay relies on. The second window is
        // left null.
        list.setWindows(&form, nullptr);
    }
    ~EntryDesk()
    {
        // The destructor body runs before any member is destroyed, so the window is closed while
        // the module and list it uses still exist.
        form.close();
        // Cleared because the errors list that the handler appends to is destroyed with the
        // fixture.
        ErrorSink::setHandler({});
    }

    Database &db() { return *module.dbMain(); }
    Query &guests() { return *list.fdqry_misafirler(); }
    // A field of the list's query, which is also the row the window is bound to.
    Field &field(const char *name) { return guests().fieldByName(QLatin1String(name)); }
    // Counts every row of MISAFIR. This includes the stays added directly and any that a save
    // stored.
    int storedStays() { return db().scalar("SELECT COUNT(*) FROM MISAFIR").toInt(); }

    // Stores a complete stay of the same Turkish citizen straight into the database, bypassing the
    // window, and returns its row id. Entries in changes replace or add columns; an empty QVariant
    // takes the place of a default, as with TCNO for a foreign guest.
    qint64 addStay(const QDate &arrival, const QDate &departure, const QVariantMap &changes = {})
    {
        QVariantMap columns{{"_IDODAEV", 1},       {"KIMLIKTURU", "N"},     {"KIMLIKSERINO", "A12B34567"},
                            {"UYRUGU", "TC"},      {"TCNO", kTcNo},         {"ADI", "Ayşe"},
                            {"SOYADI", "Yılmaz"},  {"BABAADI", "Ali"},      {"ANAADI", "Fatma"},
                            {"CINSIYET", "K"},     {"MEDENIDURUM", "E"},    {"DOGUMYERI", "İzmir"},
                            {"DOGUMTARIHI", "1985-03-15"}, {"IKAMETADRESI", "Alsancak"},
                            {"GELISTARIH", arrival.toString(Qt::ISODate)}, {"GELISSAAT", "14:00:00.000"}};
        // Without a valid departure, neither its date nor its time is stored, which leaves the
        // stay open.
        if (departure.isValid()) {
            columns.insert("AYRILISTARIH", departure.toString(Qt::ISODate));
            columns.insert("AYRILISSAAT", "11:00:00.000");
        }
        for (auto it = changes.cbegin(); it != changes.cend(); ++it)
            columns.insert(it.key(), it.value());
        // QVariantMap keys come back sorted, and one list produces both the column names and the
        // parameters, so they line up. For example, {ADI, CINSIYET} gives "INSERT INTO MISAFIR
        // (ADI,CINSIYET) VALUES (:ADI,:CINSIYET)".
        const QStringList names = columns.keys();
        QStringList params;
        for (const QString &name : names)
            params << u':' + name;
        db().execute(QString("INSERT INTO MISAFIR (%1) VALUES (%2)").arg(names.join(','), params.join(',')), columns);
        return db().lastInsertRowId();
    }

    // "Yeni Giriş": the guest list inserts a row and shows the window on it.
    void newStay()
    {
        // The list is shown first so that its query is open before a row is inserted into it.
        list.doshow();
        guests().insert();
        showWindow();
    }
    void showWindow()
    {
        // Bound again on every call, so the window follows whichever row the query is on.
        form.setDataSet(&guests());
        form.show();
        // Typed keys need an active window. A QVERIFY failure here returns from showWindow only,
        // and the caller then goes on.
        QVERIFY(QTest::qWaitForWindowActive(&form));
    }

    QLineEdit *edit(const char *name) const
    {
        // qFatal stops the whole run, so a misspelt editor name cannot let a test pass on a null
        // pointer.
        auto *found = form.findChild<QLineEdit *>(QLatin1String(name));
        if (!found)
            qFatal("no %s", name);
        return found;
    }
    ReturningGuestBar &bar() const { return *form.returningGuestBar(); }

    // Key by key, with letters outside ASCII too.
    static void typeText(QWidget *editor, const QString &text)
    {
        // Focus comes first so that each key event arrives the way the operator's typing would.
        editor->setFocus(Qt::TabFocusReason);
        for (qsizetype i = 0; i < text.size(); ++i) {
            // A character outside the Basic Multilingual Plane takes two UTF-16 units. It is sent
            // as one key event carrying both units, as with U+1F3E0 in the transliteration rows.
            // The guard against a lone high surrogate at the end sends that unit alone.
            const bool pair = text[i].isHighSurrogate() && i + 1 < text.size();
            // Key_unknown carries only the text, so the editor inserts that text as typed.
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, text.mid(i, pair ? 2 : 1), Qt::NoModifier);
            if (pair)
                ++i;
        }
    }
    // Pressing Post, as the operator would, runs the list's save check with its questions, rather
    // than posting the query directly.
    void save() { form.dbnvgr1()->button(DbNavigator::Button::Post)->click(); }

    // Everything a foreign guest's save asks for, set on the row, so that a test types only what
    // it examines.
    void fillForeignGuest()
    {
        // Only null fields are set, so whatever the test typed first is kept. For example, typing
        // "Łukasz" into ADI leaves "Jan" unused. Room 2 is the one in Deniz Pansiyon.
        for (const auto &[name, value] : std::initializer_list<std::pair<const char *, QVariant>>{
                 {"_IDODAEV", 2}, {"KIMLIKTURU", "P"}, {"KIMLIKSERINO", "EX1234567"}, {"UYRUGU", "POL"},
                 {"ADI", "Jan"}, {"SOYADI", "Nowak"}, {"BABAADI", "Piotr"}, {"CINSIYET", "E"},
                 {"MEDENIDURUM", "B"}, {"DOGUMYERI", "Gdansk"}, {"DOGUMTARIHI", QDate(1990, 5, 6)},
                 {"IKAMETADRESI", "Dluga 5"}}) {
            if (field(name).isNull())
                field(name).setValue(value);
        }
    }
};

// The colour an editor shows, read from its picture near its right edge, off the text.
QColor backgroundOf(QWidget *editor)
{
    // The picture is taken 5 pixels in from the right edge, halfway down, so a short text does not
    // cover the sampled pixel.
    return editor->grab().toImage().pixelColor(editor->width() - 5, editor->height() / 2);
}

} // namespace

class TestEntryAssist : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { testsupport::pinTurkishLocale(); }

    void barOffersTheLastStayAndBringsThePerson()
    {
        EntryDesk d;
        // An older stay in the other room with a different profession. The bar must choose the
        // 2025 stay, so "Mimar" is expected, not "Öğrenci".
        d.addStay({2023, 2, 1}, {2023, 2, 3}, {{"_IDODAEV", 2}, {"MESLEGI", "Öğrenci"}});
        d.addStay({2025, 8, 12}, {2025, 8, 14},
                  {{"MESLEGI", "Mimar"}, {"ARACPLAKANO", "35 ABC 12"}, {"NUFUSKAYITIL", "İzmir"},
                   {"NOTLAR", "Sessiz oda"}});
        d.newStay();
        QLineEdit *tcNo = d.edit("dbedtTCNO");
        // Ten digits are not yet a TC number, so nothing is looked up until the eleventh digit
        // arrives.
        EntryDesk::typeText(tcNo, "1000000014");
        QVERIFY(!d.bar().isVisible());
        EntryDesk::typeText(tcNo, "6");
        QVERIFY(d.bar().isVisible());
        QCOMPARE(d.bar().text(), QStringLiteral("Bu kişi daha önce konakladı: son geliş 12.08.2025, Otel Güneş 1 / 101"));
        // The bar asks nothing: the operator types on.
        QVERIFY(d.boxes.isEmpty());
        // The bar takes no focus, so the next key still goes to the TC number editor.
        QCOMPARE(QApplication::focusWidget(), tcNo);

        QTest::mouseClick(d.bar().bilgileriGetirButton(), Qt::LeftButton);
        QVERIFY(!d.bar().isVisible());
        QCOMPARE(d.edit("dbedtADI")->text(), QStringLiteral("Ayşe"));
        QCOMPARE(d.edit("dbedtMESLEGI")->text(), QStringLiteral("Mimar"));
        QCOMPARE(d.edit("dbedtARACPLAKANO")->text(), QStringLiteral("35 ABC 12"));
        QCOMPARE(d.edit("dbedtNUFUSKAYITIL")->text(), QStringLiteral("İzmir"));
        QCOMPARE(d.field("DOGUMTARIHI").asDate(), QDate(1985, 3, 15));
        QCOMPARE(d.field("UYRUGU").asString(), QStringLiteral("TC"));
        // The new stay keeps its own arrival, room and notes.
        QCOMPARE(d.field("GELISTARIH").asDate(), QDate::currentDate());
        QVERIFY(d.field("_IDODAEV").isNull());
        QVERIFY(d.field("NOTLAR").isNull());
        QVERIFY(d.field("AYRILISTARIH").isNull());
        // Lists the fields that the bar filled. It is sorted because only the set of fields is
        // checked. MESLEGI, ARACPLAKANO and NUFUSKAYITIL appear only because the 2025 stay had
        // them.
        QStringList filled = d.form.FrameMisafirEdit1()->doldurulanAlanlar();
        filled.sort();
        QCOMPARE(filled, (QStringList{"ADI", "ANAADI", "ARACPLAKANO", "BABAADI", "CINSIYET", "DOGUMTARIHI",
                                      "DOGUMYERI", "IKAMETADRESI", "KIMLIKSERINO", "KIMLIKTURU", "MEDENIDURUM",
                                      "MESLEGI", "NUFUSKAYITIL", "SOYADI", "TCNO", "UYRUGU"}));
        QCOMPARE(backgroundOf(d.edit("dbedtADI")), TFrameMisafirEdit::doldurulanAlanRengi());

        // What the operator retypes is no longer marked; the rest stays marked until saved.
        QLineEdit *name = d.edit("dbedtADI");
        // The whole text is selected so that typing replaces it rather than appending to it.
        name->selectAll();
        EntryDesk::typeText(name, "Ayşen");
        QVERIFY(!d.form.FrameMisafirEdit1()->doldurulanAlanlar().contains("ADI"));
        QVERIFY(backgroundOf(name) != TFrameMisafirEdit::doldurulanAlanRengi());
        QCOMPARE(backgroundOf(d.edit("dbedtSOYADI")), TFrameMisafirEdit::doldurulanAlanRengi());

        // The bar leaves the room empty, and the save needs one.
        d.field("_IDODAEV").setValue(1);
        d.save();
        QVERIFY2(d.flashes.isEmpty(), qPrintable(d.flashes.join('\n')));
        // The two stays added directly, plus the new one.
        QCOMPARE(d.storedStays(), 3);
        QVERIFY(d.form.FrameMisafirEdit1()->doldurulanAlanlar().isEmpty());
        // NOTLAR was never filled, so its colour is the plain background that SOYADI must return
        // to once saved.
        QCOMPARE(backgroundOf(d.edit("dbedtSOYADI")), backgroundOf(d.edit("dbedtNOTLAR")));
        QVERIFY(d.errors.isEmpty());
    }

    void serialWithNationalityFindsAForeignGuest()
    {
        EntryDesk d;
        d.addStay({2024, 4, 2}, {2024, 4, 5},
                  {{"TCNO", QVariant()}, {"UYRUGU", "DEU"}, {"KIMLIKTURU", "P"}, {"KIMLIKSERINO", "C01X00T47"},
                   {"ADI", "Hans"}, {"ANAADI", QVariant()}});
        d.newStay();
        // The lookup by serial needs the nationality, so it is set before the serial is typed.
        d.field("UYRUGU").setValue("DEU");
        QLineEdit *serial = d.edit("dbedtKIMLIKSERINO");
        // One character short of the stored serial, so nothing matches yet.
        EntryDesk::typeText(serial, "C01X00T4");
        QVERIFY(!d.bar().isVisible());
        EntryDesk::typeText(serial, "7");
        QVERIFY(d.bar().isVisible());
        QCOMPARE(d.bar().text(), QStringLiteral("Bu kişi daha önce konakladı: son geliş 02.04.2024, Otel Güneş 1 / 101"));
        // Put aside, the same stay is not offered again for this row.
        QTest::mouseClick(d.bar().findChild<QToolButton *>("btnKapat"), Qt::LeftButton);
        QVERIFY(!d.bar().isVisible());
        // Changing the serial and then restoring it, even by setting the field directly, does not
        // bring the dismissed stay back.
        EntryDesk::typeText(serial, "8");
        serial->backspace();
        d.field("KIMLIKSERINO").setValue("C01X00T47");
        QVERIFY(!d.bar().isVisible());
        QVERIFY(d.field("ADI").isNull());
    }

    // A stored stay already belongs to its person: editing it looks nothing up.
    void storedStayIsNotLookedUp()
    {
        EntryDesk d;
        d.addStay({2025, 8, 12}, {2025, 8, 14});
        // The second stay is today's, with no TC number. The check on KIMLIKSERINO below confirms
        // that the window opened on this stay.
        d.addStay(QDate::currentDate(), {}, {{"TCNO", QVariant()}, {"UYRUGU", "DEU"}, {"KIMLIKSERINO", "X1"},
                                              {"ANAADI", QVariant()}});
        d.list.doshow();
        d.showWindow();
        QCOMPARE(d.field("KIMLIKSERINO").asString(), QStringLiteral("X1"));
        d.guests().edit();
        d.field("UYRUGU").setValue("TC");
        // Typing the first stay's TC number into a stored row in edit state still looks nothing
        // up.
        EntryDesk::typeText(d.edit("dbedtTCNO"), QString::number(kTcNo));
        QCOMPARE(d.guests().state(), Query::State::Edit);
        QVERIFY(!d.bar().isVisible());
    }

    void presentTwiceAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("stored");
        QTest::newRow("Cancel keeps the row") << int(QMessageBox::Cancel) << 1;
        QTest::newRow("OK saves all the same") << int(QMessageBox::Ok) << 2;
    }

    void presentTwiceAsksFirst()
    {
        QFETCH(int, answer);
        QFETCH(int, stored);
        EntryDesk d;
        const QDate yesterday = QDate::currentDate().addDays(-1);
        // An open stay from yesterday, so it overlaps the new row, which arrives today with no
        // departure.
        d.addStay(yesterday, {});
        d.newStay();
        EntryDesk::typeText(d.edit("dbedtTCNO"), QString::number(kTcNo));
        // Brings in the person's details so that the row is complete enough for the save to reach
        // the present-twice question.
        QTest::mouseClick(d.bar().bilgileriGetirButton(), Qt::LeftButton);
        // A different room from the stored stay. The question still names room 101, the stored
        // stay's room.
        d.field("_IDODAEV").setValue(2);
        d.answer = QMessageBox::StandardButton(answer);
        d.save();
        QCOMPARE(d.boxes.size(), 1);
        const MessageBoxes::Request &question = d.boxes.front();
        QCOMPARE(question.kind, MessageBoxes::Kind::Warning);
        // Cancel is the default button, so pressing Enter on the warning does not save.
        QCOMPARE(question.defaultButton, QMessageBox::Cancel);
        QCOMPARE(question.text, QStringLiteral("Bu kişi aynı günlerde başka bir konaklamada da kayıtlı: Otel Güneş 1 / "
                                               "101, geliş %1, ayrılışı girilmemiş.\n\nYine de kaydedilsin mi?")
                                    .arg(yesterday.toString("dd.MM.yyyy")));
        QCOMPARE(d.storedStays(), stored);
        // A refusal leaves the row in edit state, unsaved. An OK stores it.
        QCOMPARE(d.guests().isEditing(), stored == 1);
        QVERIFY(d.errors.isEmpty());
    }

    void transliterationOfferedOnSave_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("stored");
        // Each row gives the editor name, the text typed, the reply to the box, the exact box text
        // and the value expected in the database. An empty stored value means that no stay is
        // stored.
        QTest::newRow("Polish L, converted")
            << "dbedtADI" << "Łukasz" << int(QMessageBox::Yes)
            << "Adı alanındaki \"Ł\" (U+0141) bildirim dosyasına yazılamaz; dosyada \"?\" olarak görünür.\n\n"
               "Latin harfleriyle şöyle yazılsın mı?\nAdı: Łukasz → Lukasz"
            << "Lukasz";
        QTest::newRow("Cyrillic surname, declined")
            << "dbedtSOYADI" << "Иванов" << int(QMessageBox::Cancel)
            << "Soyadı alanındaki \"И\" (U+0418) bildirim dosyasına yazılamaz; dosyada \"?\" olarak görünür.\n\n"
               "Latin harfleriyle şöyle yazılsın mı?\nSoyadı: Иванов → Ivanov"
            << "";
        // g followed by the combining breve U+0306. The box shows that mark on U+25CC, and Yes
        // stores the composed form.
        QTest::newRow("decomposed Turkish letter, composed")
            << "dbedtDOGUMYERI" << QStringLiteral("Mug\u0306la") << int(QMessageBox::Yes)
            << QStringLiteral("Doğumyeri alanındaki \"\u25CC\u0306\" (U+0306) bildirim dosyasına yazılamaz; dosyada "
                              "\"?\" olarak görünür.\n\nLatin harfleriyle şöyle yazılsın mı?\nDoğumyeri: Mug\u0306la → "
                              "Muğla")
            << "Muğla";
        // With no Latin form, the box only informs, and nothing is stored even though the reply is
        // Yes.
        QTest::newRow("no Latin form")
            << "dbedtIKAMETADRESI" << QStringLiteral("Dluga 5 \U0001F3E0") << int(QMessageBox::Yes)
            << QStringLiteral("İkamet adresi alanındaki \"\U0001F3E0\" (U+1F3E0) bildirim dosyasına yazılamaz ve "
                              "Latin harfleriyle karşılığı yok; lütfen düzeltin.")
            << "";
    }

    void transliterationOfferedOnSave()
    {
        QFETCH(QString, editor);
        QFETCH(QString, typed);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(QString, stored);
        EntryDesk d;
        d.newStay();
        QLineEdit *typedInto = d.edit(qPrintable(editor));
        EntryDesk::typeText(typedInto, typed);
        d.fillForeignGuest();
        // Focus is moved elsewhere, so that a refusal's return of focus to the field concerned can
        // be seen.
        d.edit("dbedtNOTLAR")->setFocus();
        d.answer = QMessageBox::StandardButton(answer);
        d.save();
        QCOMPARE(d.boxes.size(), 1);
        QCOMPARE(d.boxes.front().text, question);
        QCOMPARE(d.storedStays(), stored.isEmpty() ? 0 : 1);
        if (stored.isEmpty()) {
            // Refused: the row stays as typed, with the focus on the field concerned.
            QVERIFY(d.guests().isEditing());
            QCOMPARE(typedInto->text(), typed);
            QCOMPARE(QApplication::focusWidget(), typedInto);
        } else {
            // Removes the "dbedt" prefix to get the column name. For example, "dbedtSOYADI" gives
            // "SOYADI".
            const QString column = editor.mid(5);
            QCOMPARE(d.db().scalar(QString("SELECT %1 FROM MISAFIR").arg(column)).toString(), stored);
        }
        QVERIFY(d.flashes.isEmpty());
    }

    void documentZoneReadIntoTheRow_data()
    {
        QTest::addColumn<bool>("byShortcut");
        QTest::newRow("Ctrl+M") << true;
        QTest::newRow("button") << false;
    }

    void documentZoneReadIntoTheRow()
    {
        QFETCH(bool, byShortcut);
        EntryDesk d;
        d.newStay();
        QString shownResult;
        bool acceptEnabled = false;
        // Queued with zero delay, so it runs from the event loop once the shortcut or button below
        // has opened the reader window. A QVERIFY failing inside the lambda returns only from the
        // lambda.
        QTimer::singleShot(0, [&] {
            TFormMrzOku *window = d.form.formMrzOku();
            QVERIFY(window->isVisible());
            QCOMPARE(window->windowTitle(), QStringLiteral("Kimlik/Pasaport Oku"));
            // As a desk reader sends it: each line followed by Enter.
            for (const char *line : {"I<TURA12B34567510000000146<<<<", "8503150F3103153TUR<<<<<<<<<<<0",
                                     "YILMAZ<<AYSE<NUR<<<<<<<<<<<<<<"}) {
                // Each zone line is keyed, then followed by Enter, as the comment above describes.
                QTest::keyClicks(window->memMrz(), QLatin1String(line));
                QTest::keyClick(window->memMrz(), Qt::Key_Return);
            }
            // The result text and the accept button's state are read before Ctrl+Enter closes the
            // window.
            shownResult = window->lblSonuc()->text();
            acceptEnabled = window->btnAktar()->isEnabled();
            QTest::keyClick(window->memMrz(), Qt::Key_Return, Qt::ControlModifier);
        });
        if (byShortcut)
            QTest::keyClick(&d.form, Qt::Key_M, Qt::ControlModifier);
        else
            QTest::mouseClick(d.form.btnKimlikOku(), Qt::LeftButton);
        // QTRY_VERIFY keeps processing events until the reader window has closed, or fails when
        // its timeout runs out.
        QTRY_VERIFY(!d.form.formMrzOku()->isVisible());
        QVERIFY(acceptEnabled);
        QCOMPARE(shownResult, QStringLiteral("Soyadı: YILMAZ    Adı: AYSE NUR\nBelge: Nüfus Hüviyet Cüzdanı A12B34567    "
                                             "Uyruk: TC\nDoğum tarihi: 15.03.1985    Cinsiyet: Kadın\nTC No: 10000000146"));
        QCOMPARE(d.edit("dbedtSOYADI")->text(), QStringLiteral("YILMAZ"));
        QCOMPARE(d.edit("dbedtADI")->text(), QStringLiteral("AYSE NUR"));
        QCOMPARE(d.edit("dbedtTCNO")->text(), QStringLiteral("10000000146"));
        QCOMPARE(d.edit("dbedtKIMLIKSERINO")->text(), QStringLiteral("A12B34567"));
        QCOMPARE(d.field("UYRUGU").asString(), QStringLiteral("TC"));
        // The combo box shows the country name for the stored code TC.
        QCOMPARE(d.form.FrameMisafirEdit1()->dblkcbbUYRUGU()->currentText(), QStringLiteral("TÜRKİYE"));
        QCOMPARE(d.field("KIMLIKTURU").asString(), QStringLiteral("N"));
        QCOMPARE(d.field("CINSIYET").asString(), QStringLiteral("K"));
        QCOMPARE(d.field("DOGUMTARIHI").asDate(), QDate(1985, 3, 15));
        QStringList filled = d.form.FrameMisafirEdit1()->doldurulanAlanlar();
        filled.sort();
        // Only the eight fields that the zone supplies are marked as filled.
        QCOMPARE(filled, (QStringList{"ADI", "CINSIYET", "DOGUMTARIHI", "KIMLIKSERINO", "KIMLIKTURU", "SOYADI", "TCNO",
                                      "UYRUGU"}));
        QCOMPARE(backgroundOf(d.edit("dbedtTCNO")), TFrameMisafirEdit::doldurulanAlanRengi());
        QVERIFY(d.errors.isEmpty());
    }

    void brokenZoneFillsNothing()
    {
        EntryDesk d;
        d.newStay();
        QString shownResult;
        // Starts true, so the check below proves that the button was found disabled.
        bool acceptEnabled = true;
        QTimer::singleShot(0, [&] {
            TFormMrzOku *window = d.form.formMrzOku();
            // The birth date's check digit is 9 instead of 2; typed loosely, in lower case.
            QTest::keyClicks(window->memMrz(), "p<utoeriksson<<anna<maria<<<<<<<<<<<<<<<<<<<");
            QTest::keyClick(window->memMrz(), Qt::Key_Return);
            QTest::keyClicks(window->memMrz(), "L898902C36UTO7408129F1204159ZE184226B<<<<<10");
            shownResult = window->lblSonuc()->text();
            acceptEnabled = window->btnAktar()->isEnabled();
            // With accept disabled, Ctrl+Enter leaves the window open, and Escape is what closes
            // it.
            QTest::keyClick(window->memMrz(), Qt::Key_Return, Qt::ControlModifier);
            QVERIFY(window->isVisible());
            QTest::keyClick(window, Qt::Key_Escape);
        });
        QTest::keyClick(&d.form, Qt::Key_M, Qt::ControlModifier);
        QTRY_VERIFY(!d.form.formMrzOku()->isVisible());
        QVERIFY(!acceptEnabled);
        QVERIFY2(shownResult.startsWith(QStringLiteral("Doğum tarihinin denetim hanesi tutmuyor")), qPrintable(shownResult));
        QVERIFY(d.field("SOYADI").isNull());
        QVERIFY(d.form.FrameMisafirEdit1()->doldurulanAlanlar().isEmpty());
    }
};

QTEST_MAIN(TestEntryAssist)
#include "tst_entryassist.moc"
