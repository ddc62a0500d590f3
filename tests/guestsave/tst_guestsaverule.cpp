// The rule a guest stay passes before it is saved, on the creation script's tables: which check
// refuses, what the operator is shown and where the focus goes.
#include "TestSupport.h"
#include "data/CreationScript.h"
#include "db/AppError.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "guestsave/GuestSaveRule.h"
#include "notice/OperatorQuestions.h"
#include "notice/TransientMessage.h"

#include <QtTest>

namespace {

// Declines every question and keeps what was asked or told.
struct DecliningQuestions final : OperatorQuestions {
    QStringList asked;
    QObject *lastContext = nullptr;
    // Each question is refused and its context is kept. This lets a test check which window the
    // question was asked in.
    bool confirm(QObject *context, const QString &text, Agree) override
    {
        lastContext = context;
        asked << text;
        return false;
    }
    void inform(QObject *, const QString &text) override { asked << text; }
    void warn(QObject *, const QString &text) override { asked << text; }
};

struct SaveRuleFixture {
    testsupport::ScopedWorkDir dir;
    Database db;
    Query guests{&db};
    DecliningQuestions questions;
    QStringList flashes;
    // Brief messages shown to the operator are collected while the fixture lives, instead of being
    // displayed.
    ScopedMesajGosterHook flashHook{[this](const QString &text, const QString &) { flashes << text; }};
    QObject listWindow;
    QObject entryWindow;
    QStringList entryCalls;

    SaveRuleFixture()
    {
        // The declining questions are installed for the fixture's lifetime, and the destructor
        // uninstalls them.
        OperatorQuestions::install(&questions);
        db.open("qrt.db");
        db.executeScript("PRAGMA synchronous=OFF;");
        db.executeScript(creationScriptText(), true);
        // A facility and room with id 1 exist, so that the _IDODAEV of 1 in startGuest points to a
        // real room.
        db.execute("INSERT INTO TESISLER (IDTESISLER,TESISKODU,TESISBOLGE,TESISADI,TESISAKTIF) VALUES (1,11,'P','Otel',1)");
        db.execute("INSERT INTO ODAEV (IDODAEV,_IDTESISLER,ODAEVNO) VALUES (1,1,'101')");
        guests.setSql("SELECT * FROM MISAFIR ORDER BY IDMISAFIR");
        guests.open();
    }
    ~SaveRuleFixture() { OperatorQuestions::install(nullptr); }

    void startGuest(const QVariantMap &changes)
    {
        // The base values are a complete stay of a foreign guest. Each key in changes replaces one
        // of them, and a null QVariant leaves that column NULL.
        QVariantMap values{{"_IDODAEV", 1}, {"KIMLIKTURU", "P"}, {"KIMLIKSERINO", "U123"}, {"UYRUGU", "DEU"},
                           {"ADI", "Hans"}, {"SOYADI", "Müller"}, {"BABAADI", "Karl"}, {"CINSIYET", "E"},
                           {"MEDENIDURUM", "B"}, {"DOGUMYERI", "Köln"}, {"DOGUMTARIHI", QDate(1970, 3, 4)},
                           {"IKAMETADRESI", "Hauptstr. 1"}, {"GELISTARIH", QDate(2026, 12, 10)},
                           {"GELISSAAT", QTime(14, 30)}};
        for (auto it = changes.cbegin(); it != changes.cend(); ++it)
            values[it.key()] = it.value();
        // The row is inserted and filled but not posted, so the rule checks it in its insert
        // state.
        guests.insert();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            guests.fieldByName(it.key()).setValue(it.value());
    }

    // "none" returns a window with no callbacks and no shown window. "hidden" sets the callbacks
    // but no shown window, and "shown" also points shownWindow at entryWindow.
    GuestSaveRule::EntryWindow entry(const QString &kind)
    {
        GuestSaveRule::EntryWindow window;
        if (kind == "none")
            return window;
        window.shownWindow = kind == "shown" ? &entryWindow : nullptr;
        window.showRefusal = [this](const Field *field, const QString &message) {
            // Each call is recorded as "refusal NAME: message" or "focus NAME", with an empty name
            // when no field is given.
            entryCalls << "refusal " + (field ? field->name() : QString()) + ": " + message;
        };
        window.focusField = [this](const Field *field) { entryCalls << "focus " + (field ? field->name() : QString()); };
        return window;
    }
};

} // namespace

class TestGuestSaveRule : public QObject {
    Q_OBJECT
private slots:
    void refusals_data()
    {
        QTest::addColumn<QVariantMap>("changes");
        QTest::addColumn<QString>("entry"); // "shown", "hidden" or "none"
        QTest::addColumn<QStringList>("entryCalls");
        QTest::addColumn<QStringList>("flashes");
        QTest::addColumn<int>("questions");
        // Only ADI is set to NULL, so the name check is the one that refuses.
        const QVariantMap noName{{"ADI", QVariant()}};
        QTest::newRow("missing name, entry shown")
            << noName << "shown" << QStringList{"refusal ADI: Adı gereklidir."} << QStringList{"Adı gereklidir."} << 0;
        QTest::newRow("missing name, entry hidden")
            << noName << "hidden" << QStringList{"focus ADI"} << QStringList{"Adı gereklidir."} << 0;
        QTest::newRow("missing name, no entry window")
            << noName << "none" << QStringList{} << QStringList{"Adı gereklidir."} << 0;
        // Past the identity rules, a letter the file cannot hold is the next refusal.
        QTest::newRow("surname the file cannot hold, offer declined")
            << QVariantMap{{"SOYADI", "Łukasz"}} << "shown" << QStringList{"focus SOYADI"} << QStringList{} << 1;
    }
    void refusals()
    {
        QFETCH(QVariantMap, changes);
        QFETCH(QString, entry);
        QFETCH(QStringList, entryCalls);
        QFETCH(QStringList, flashes);
        QFETCH(int, questions);
        SaveRuleFixture f;
        f.startGuest(changes);
        // Every refusal leaves check through SilentAbort rather than returning.
        QVERIFY_THROWS_EXCEPTION(SilentAbort, GuestSaveRule::check(f.guests, &f.listWindow, f.entry(entry)));
        QCOMPARE(f.entryCalls, entryCalls);
        QCOMPARE(f.flashes, flashes);
        QCOMPARE(f.questions.asked.size(), questions);
        // When the entry window is shown, the question is asked in its context and not in the list
        // window.
        if (questions > 0)
            QCOMPARE(f.questions.lastContext, &f.entryWindow);
    }

    // The same person present in another room on one of the stay's days is asked about, in the
    // list's window when the entry window is not shown; a complete first stay passes.
    void presentTwice_data()
    {
        QTest::addColumn<bool>("earlierStay");
        QTest::newRow("first stay") << false;
        QTest::newRow("present elsewhere") << true;
    }
    void presentTwice()
    {
        QFETCH(bool, earlierStay);
        SaveRuleFixture f;
        if (earlierStay) {
            // The first stay is posted with the same person's data. The second, identical stay
            // then overlaps it on the same days.
            f.startGuest({});
            f.guests.post();
        }
        f.startGuest({});
        if (!earlierStay) {
            // A complete first stay passes, so check returns normally and asks nothing.
            GuestSaveRule::check(f.guests, &f.listWindow, f.entry("hidden"));
            QVERIFY(f.questions.asked.isEmpty());
            return;
        }
        QVERIFY_THROWS_EXCEPTION(SilentAbort, GuestSaveRule::check(f.guests, &f.listWindow, f.entry("hidden")));
        QCOMPARE(f.questions.asked.size(), 1);
        // With the entry window hidden, the question's context falls back to the list window
        // passed to check.
        QCOMPARE(f.questions.lastContext, &f.listWindow);
    }
};

QTEST_GUILESS_MAIN(TestGuestSaveRule)
#include "tst_guestsaverule.moc"
