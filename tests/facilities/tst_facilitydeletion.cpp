/*
 * Tests FacilityDeletion against a fresh database that holds one facility and one note, and
 * optionally a room and a guest's stay in it. Two queries, on facilities and on rooms, have
 * before-delete hooks that pass the current row to checkAndDeleteDependents. RecordingQuestions
 * plays the operator: it answers from a flag and records every text it gets, in order. Each case
 * calls deleteCurrentRow and then compares what was asked, the row counts of all four tables, the
 * query's record count and whether a transaction is still open.
 */
#include "TestSupport.h"
#include "data/TableLinks.h"
#include "db/AppError.h"
#include "db/Database.h"
#include "db/Query.h"
#include "facilities/FacilityDeletion.h"
#include "notice/OperatorQuestions.h"

#include <QtTest>

namespace {

// Answers every confirmation with `agree` and keeps what was asked or told, in order.
struct RecordingQuestions final : OperatorQuestions {
    // Read by confirm on every call; a test sets it before deleting.
    bool agree = true;
    // Every text from the four methods, in call order. Informs and warns get an "info: " or "warn:
    // " prefix, so they can never equal a question or the refusal text.
    QStringList asked;
    bool confirm(QObject *, const QString &text, Agree answerButton) override
    {
        asked << text;
        // Agrees only when the test agrees and the question's agreeing button is Yes; with agree
        // false, every confirmation is declined.
        return agree && answerButton == Agree::Yes;
    }
    void inform(QObject *, const QString &text) override { asked << "info: " + text; }
    void warn(QObject *, const QString &text) override { asked << "warn: " + text; }
    void tell(QObject *, const QString &text) override { asked << text; }
};

// One facility with notes that go with it (counted for nothing, deleted with it), optionally a
// room and a stay in that room.
struct Register {
    testsupport::ScopedWorkDir dir;
    Database db;
    TableLinks links{db};
    RecordingQuestions questions;
    // Members are built in declaration order, so db, links and questions already exist when
    // deletion takes them here. Moving this line above any of them would pass deletion unbuilt
    // objects.
    FacilityDeletion deletion{db, links, questions};
    Query facilities{&db};
    Query rooms{&db};

    Register(bool withRoom, bool withStay)
    {
        db.open("qrt.db");
        // In a fresh database the facility gets id 1 and its note points to it. The room and the
        // stay inserted below hard-code id 1 for the facility and the room.
        db.executeScript(
            "CREATE TABLE TESISLER(IDTESISLER INTEGER PRIMARY KEY AUTOINCREMENT, TESISADI VARCHAR(80));"
            "CREATE TABLE ODAEV(IDODAEV INTEGER PRIMARY KEY AUTOINCREMENT, _IDTESISLER INT, ODAEVNO VARCHAR(15));"
            "CREATE TABLE MISAFIR(IDMISAFIR INTEGER PRIMARY KEY AUTOINCREMENT, _IDODAEV INT, ADI VARCHAR(80));"
            "CREATE TABLE NOTLAR(IDNOTLAR INTEGER PRIMARY KEY AUTOINCREMENT, _IDTESISLER INT, METIN VARCHAR(80));"
            "INSERT INTO TESISLER(TESISADI) VALUES('Otel A');"
            "INSERT INTO NOTLAR(_IDTESISLER,METIN) VALUES(1,'not');");
        if (withRoom)
            db.execute("INSERT INTO ODAEV(_IDTESISLER,ODAEVNO) VALUES(1,'101')");
        // The guest is put in room 1, so withStay is only meaningful together with withRoom; every
        // data row that sets it also sets withRoom.
        if (withStay)
            db.execute("INSERT INTO MISAFIR(_IDODAEV,ADI) VALUES(1,'Ayşe')");
        links.fillDefaultLinks();
        // Added on top of the defaults and ties NOTLAR._IDTESISLER to TESISLER.IDTESISLER.
        links.fdmtbltablelinks() << TableLink{"TESISLER", "IDTESISLER", "NOTLAR", "_IDTESISLER", false, true, std::nullopt};

        facilities.setSql("SELECT * FROM TESISLER ORDER BY TESISADI");
        // Each hook checks with its own target, so deleteCurrentRow on facilities checks as a
        // Facility and on rooms as a Room.
        facilities.onBeforeDelete = [this](Query &query) {
            deletion.checkAndDeleteDependents(query, FacilityDeletion::Target::Facility);
        };
        rooms.setSql("SELECT * FROM ODAEV ORDER BY ODAEVNO");
        rooms.onBeforeDelete = [this](Query &query) {
            deletion.checkAndDeleteDependents(query, FacilityDeletion::Target::Room);
        };
        // The queries are opened after their hooks are set. Without withRoom, the rooms query has
        // no rows.
        facilities.open();
        rooms.open();
    }
    int count(const char *table) { return db.scalar(QString("SELECT COUNT(*) FROM %1").arg(table)).toInt(); }
};

} // namespace

class TestFacilityDeletion : public QObject {
    Q_OBJECT
private slots:
    // What the operator is asked and what is left: a row with records that may not go is
    // refused without a question, a declined question deletes nothing, an agreed one deletes the
    // row with the records that go with it.
    void deletion_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("withRoom");
        QTest::addColumn<bool>("withStay");
        QTest::addColumn<bool>("agree");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QList<int>>("left"); // facilities, notes, rooms, stays

        const QString refused = FacilityDeletion::kHasDependents;
        // A room blocks its facility. No question is asked and even the note stays, giving 1, 1,
        // 1, 0.
        QTest::newRow("facility with a room is refused")
            << "facility" << true << false << true << QStringList{refused} << QList<int>{1, 1, 1, 0};
        QTest::newRow("facility without rooms goes with its notes")
            << "facility" << false << false << true << QStringList{FacilityDeletion::kAskFacility}
            << QList<int>{0, 0, 0, 0};
        // Declined, so the facility and its note remain; the room count is 0 only because no room
        // was made.
        QTest::newRow("facility question answered no")
            << "facility" << false << false << false << QStringList{FacilityDeletion::kAskFacility}
            << QList<int>{1, 1, 0, 0};
        QTest::newRow("room with a stay is refused")
            << "room" << true << true << true << QStringList{refused} << QList<int>{1, 1, 1, 1};
        QTest::newRow("room without stays")
            << "room" << true << false << true << QStringList{FacilityDeletion::kAskRoom} << QList<int>{1, 1, 0, 0};
        QTest::newRow("room question answered no")
            << "room" << true << false << false << QStringList{FacilityDeletion::kAskRoom} << QList<int>{1, 1, 1, 0};
    }
    void deletion()
    {
        QFETCH(QString, target);
        QFETCH(bool, withRoom);
        QFETCH(bool, withStay);
        QFETCH(bool, agree);
        QFETCH(QStringList, asked);
        QFETCH(QList<int>, left);
        Register r(withRoom, withStay);
        r.questions.agree = agree;
        Query &query = target == "facility" ? r.facilities : r.rooms;
        // Example: "room without stays" asks only kAskRoom and agrees, so deleted is true and the
        // rooms query must end with 0 records. The refused rows ask kHasDependents and are false
        // whatever agree says.
        const bool deleted = asked.size() == 1 && asked.first() != FacilityDeletion::kHasDependents && agree;

        // The macro needs an exception on every path: a refused or declined deletion is expected
        // to throw SilentAbort itself. The outcome is then judged by the checks below, not by the
        // throw.
        QVERIFY_THROWS_EXCEPTION(SilentAbort, [&] {
            r.deletion.deleteCurrentRow(query);
            throw SilentAbort(); // reached only when the deletion went through
        }());
        QCOMPARE(r.questions.asked, asked);
        QCOMPARE((QList<int>{r.count("TESISLER"), r.count("NOTLAR"), r.count("ODAEV"), r.count("MISAFIR")}), left);
        QCOMPARE(query.recordCount(), deleted ? 0 : 1);
        QVERIFY(!r.db.inTransaction());
    }

    void nothingToDeleteAsksNothing()
    {
        Register r(false, false);
        // Here the rooms query is empty, and the check is still expected to end with SilentAbort
        // without asking anything.
        QVERIFY_THROWS_EXCEPTION(SilentAbort, r.deletion.checkAndDeleteDependents(r.rooms, FacilityDeletion::Target::Room));
        QVERIFY(r.questions.asked.isEmpty());
    }

    // Whatever part of the deletion fails, the notes and the facility stay together, the error
    // comes with the engine's text and the list shows the facility again.
    void failingDeleteIsRolledBack_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("error");
        QTest::newRow("the notes' delete fails")
            << "CREATE TRIGGER NOTSIL BEFORE DELETE ON NOTLAR BEGIN SELECT RAISE(ABORT,'not silinemez'); END"
            << "not silinemez";
        QTest::newRow("the facility's own delete fails")
            << "CREATE TRIGGER TESISSIL BEFORE DELETE ON TESISLER BEGIN SELECT RAISE(ABORT,'tesis silinemez'); END"
            << "tesis silinemez";
    }
    void failingDeleteIsRolledBack()
    {
        QFETCH(QString, trigger);
        QFETCH(QString, error);
        Register r(false, false);
        // Added after the setup inserts and fires only on DELETE, so it cannot disturb the
        // fixture.
        r.db.executeScript(trigger);
        try {
            r.deletion.deleteCurrentRow(r.facilities);
            QFAIL("the deletion went through");
        } catch (const AppError &raised) {
            QVERIFY2(raised.message().contains(error), qPrintable(raised.message()));
        }
        QVERIFY(!r.db.inTransaction());
        QCOMPARE(r.count("TESISLER"), 1);
        // In the second row the notes may already be deleted when the facility's delete aborts. A
        // NOTLAR count of 1 shows the two deletes were undone together.
        QCOMPARE(r.count("NOTLAR"), 1);
        QCOMPARE(r.facilities.recordCount(), 1);
    }

    // Started inside the caller's transaction, the deletion leaves commit and rollback to it.
    void joinsTheCallersTransaction()
    {
        Register r(false, false);
        r.db.beginTransaction();
        r.deletion.deleteCurrentRow(r.facilities);
        QVERIFY(r.db.inTransaction());
        r.db.rollback();
        // Both rows return after the caller's rollback, so the deletes ran inside that transaction
        // and did not commit on their own.
        QCOMPARE(r.count("TESISLER"), 1);
        QCOMPARE(r.count("NOTLAR"), 1);
    }
};

QTEST_GUILESS_MAIN(TestFacilityDeletion)
#include "tst_facilitydeletion.moc"
