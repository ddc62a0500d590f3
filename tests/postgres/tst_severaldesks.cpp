// Two desks on one server register, each with its own connection: a save over another desk's
// change is refused and offers the record again, a room cannot go while a stay is saved into it,
// the other desk's changes reach the open lists, and two export runs take turns.
#include "AnsweredQuestions.h"
#include "TestSupport.h"
#include "ThrowawayCluster.h"

#include "data/TableLinks.h"
#include "db/AppError.h"
#include "db/Database.h"
#include "db/DatabaseError.h"
#include "db/OpenListRefresh.h"
#include "db/Query.h"
#include "db/QueryTableModel.h"
#include "db/RecordChangedElsewhere.h"
#include "db/RecordWriter.h"
#include "db/RegisterChangeListener.h"
#include "delivery/ExportRunLock.h"
#include "facilities/FacilityDeletion.h"
#include "postgres/PgEngineConnection.h"
#include "postgres/ServerLinkGuards.h"

#include <QSignalSpy>
#include <QtTest>

#include <future>
#include <memory>

namespace {

constexpr int kNoticeWaitMs = 10000;

QString stayValues(qint64 room, const QString &name)
{
    return QStringLiteral("(%1,'T','A1','TC',12345678901,'%2','Kaya','E','B','Ankara','1980-02-29','Adres','2026-12-10','14:05:00.250')")
        .arg(room)
        .arg(name);
}

const QString kStayColumns = QStringLiteral(
    "INSERT INTO MISAFIR (_IDODAEV,KIMLIKTURU,KIMLIKSERINO,UYRUGU,TCNO,ADI,SOYADI,CINSIYET,MEDENIDURUM,DOGUMYERI,"
    "DOGUMTARIHI,IKAMETADRESI,GELISTARIH,GELISSAAT) VALUES ");

} // namespace

class TestSeveralDesks : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::ThrowawayCluster> m_cluster;
    QString m_register;
    std::unique_ptr<Database> m_a;
    std::unique_ptr<Database> m_b;
    qint64 m_facility = 0;

    static std::unique_ptr<Database> desk(const QString &connection, const QString &name)
    {
        auto db = std::make_unique<Database>();
        db->open(std::make_unique<PgEngineConnection>(connection), name);
        return db;
    }

    qint64 newRoom(const QString &number)
    {
        return m_a->scalar(QStringLiteral("INSERT INTO ODAEV (_IDTESISLER,ODAEVNO) VALUES (:f,:n) RETURNING IDODAEV"),
                           {{QStringLiteral("f"), m_facility}, {QStringLiteral("n"), number}})
            .toLongLong();
    }

    qint64 newStay(Database &db, qint64 room, const QString &name)
    {
        return db.scalar(kStayColumns + stayValues(room, name) + QStringLiteral(" RETURNING IDMISAFIR")).toLongLong();
    }

    // A query of desk b on one stay, open on it.
    static std::unique_ptr<Query> stayQuery(Database &db, qint64 stay)
    {
        auto query = std::make_unique<Query>(&db);
        query->setSql(QStringLiteral("SELECT * FROM MISAFIR WHERE IDMISAFIR=%1").arg(stay));
        query->open();
        return query;
    }

    // The rooms of the facility as the facility window shows them, on the room.
    static std::unique_ptr<Query> roomQuery(Database &db, const QString &table, qint64 key)
    {
        auto query = std::make_unique<Query>(&db);
        query->setSql(QStringLiteral("SELECT * FROM %1 WHERE ID%1=%2").arg(table).arg(key));
        query->open();
        return query;
    }

private slots:
    void initTestCase()
    {
        testsupport::pinTurkishLocale();
        m_cluster = std::make_unique<testsupport::ThrowawayCluster>();
        QVERIFY2(m_cluster->error().isEmpty(), qPrintable(m_cluster->error()));
        m_register = m_cluster->createDatabase(QStringLiteral("desks"));
        m_a = desk(m_register, QStringLiteral("A"));
        m_b = desk(m_register, QStringLiteral("B"));
        m_facility = m_a->scalar(QStringLiteral("INSERT INTO TESISLER (TESISKODU,TESISBOLGE,TESISADI) VALUES (1001,'P','Deniz Pansiyon') "
                                                "RETURNING IDTESISLER"))
                         .toLongLong();
    }
    void cleanupTestCase()
    {
        m_a.reset();
        m_b.reset();
        m_cluster.reset();
    }

    // A register held by one program compares nothing more than before; one shared by desks
    // compares what was read.
    void onlySharedRegistersCompareReadValues()
    {
        testsupport::ScopedWorkDir dir;
        Database file;
        file.open(QStringLiteral("qrt.db"));
        QCOMPARE(RecordWriter::readValuesFor(file), RecordWriter::ReadValues::Trusted);
        QCOMPARE(RecordWriter::readValuesFor(*m_a), RecordWriter::ReadValues::Compared);
        RegisterChangeListener fileListener(&file);
        QVERIFY(!fileListener.start());
        QVERIFY(!RegisterChangeListener::of(&file));
    }

    // A record saved again unchanged by anyone else is written: every kind of stored value
    // (NULL, a date, a time with milliseconds, a large number, a boolean) compares equal to
    // itself as read.
    void saveOfAnUntouchedRecordGoesThrough_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::newRow("stay: dates, time, number, nulls") << "MISAFIR" << "BABAADI" << "Ali";
        QTest::newRow("facility: boolean") << "TESISLER" << "TESISYETKILISI" << "Ayşe";
    }
    void saveOfAnUntouchedRecordGoesThrough()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, typed);
        testsupport::AnsweredQuestions questions;
        const qint64 key = table == QLatin1String("MISAFIR") ? newStay(*m_a, newRoom(QStringLiteral("U1")), QStringLiteral("Can"))
                                                             : m_facility;
        auto query = roomQuery(*m_b, table, key);
        query->edit();
        query->fieldByName(column).setValue(typed);
        query->post();
        QVERIFY(questions.asked.isEmpty());
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE ID%2=%3").arg(column, table).arg(key)).toString(), typed);
    }

    // Desk b read the stay, desk a changed or deleted it, desk b saves: refused with the
    // question; declining keeps b's typing in the edit, agreeing reads the record again.
    void saveOverAnotherDesksChangeIsRefused_data()
    {
        QTest::addColumn<QString>("otherDesk");
        QTest::newRow("changed") << "UPDATE MISAFIR SET SOYADI='Başka' WHERE IDMISAFIR=%1";
        QTest::newRow("changed to the same value") << "UPDATE MISAFIR SET SOYADI=SOYADI WHERE IDMISAFIR=%1";
        QTest::newRow("set to NULL") << "UPDATE MISAFIR SET TCNO=NULL WHERE IDMISAFIR=%1";
        QTest::newRow("deleted") << "DELETE FROM MISAFIR WHERE IDMISAFIR=%1";
    }
    void saveOverAnotherDesksChangeIsRefused()
    {
        QFETCH(QString, otherDesk);
        const qint64 stay = newStay(*m_a, newRoom(QStringLiteral("C1")), QStringLiteral("Cem"));
        auto query = stayQuery(*m_b, stay);
        query->edit();
        query->fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("Cemal"));
        m_a->execute(otherDesk.arg(stay));
        const QString after = m_a->scalar(QStringLiteral("SELECT ADI || '/' || SOYADI || '/' || COALESCE(TCNO::text,'-') "
                                                         "FROM MISAFIR WHERE IDMISAFIR=%1").arg(stay)).toString();
        const bool unchangedByA = otherDesk.contains(QLatin1String("SOYADI=SOYADI"));

        testsupport::AnsweredQuestions questions;
        questions.agree = false;
        if (unchangedByA) {
            // An update that left every value as it was is no change of the record.
            query->post();
            QCOMPARE(query->state(), Query::State::Browse);
            QVERIFY(questions.asked.isEmpty());
            return;
        }
        QVERIFY_THROWS_EXCEPTION(SilentAbort, query->post());
        QCOMPARE(questions.confirmations(), 1);
        QVERIFY(questions.asked.first().text.startsWith(RecordChangedElsewhere::kMessage));
        QCOMPARE(query->state(), Query::State::Edit);
        QCOMPARE(query->fieldByName(QStringLiteral("ADI")).asString(), QStringLiteral("Cemal"));
        // Nothing of b's was written.
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT ADI || '/' || SOYADI || '/' || COALESCE(TCNO::text,'-') FROM MISAFIR "
                                            "WHERE IDMISAFIR=%1").arg(stay)).toString(),
                 after);

        questions.agree = true;
        QVERIFY_THROWS_EXCEPTION(SilentAbort, query->post());
        QCOMPARE(questions.confirmations(), 2);
        QCOMPARE(query->state(), Query::State::Browse);
        if (after.isEmpty()) {
            QVERIFY(query->isEmpty());
            return;
        }
        QCOMPARE(query->fieldByName(QStringLiteral("ADI")).asString(), QStringLiteral("Cem"));
        // Read again, the record saves over what is there now.
        query->edit();
        query->fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("Cemal"));
        query->post();
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT ADI FROM MISAFIR WHERE IDMISAFIR=%1").arg(stay)).toString(),
                 QStringLiteral("Cemal"));
    }

    // Deleting a record another desk changed since is refused as well (an error, so that the
    // deletion's transaction is rolled back); the list shows the record anew.
    void deletionOfAChangedRecordIsRefused()
    {
        const qint64 stay = newStay(*m_a, newRoom(QStringLiteral("D1")), QStringLiteral("Deniz"));
        auto query = stayQuery(*m_b, stay);
        m_a->execute(QStringLiteral("UPDATE MISAFIR SET NOTLAR='geç gelecek' WHERE IDMISAFIR=%1").arg(stay));
        try {
            query->remove();
            QFAIL("deleted a record changed since it was read");
        } catch (const RecordChangedElsewhere &error) {
            QCOMPARE(error.message(), RecordChangedElsewhere::kMessage);
        }
        QCOMPARE(query->fieldByName(QStringLiteral("NOTLAR")).asString(), QStringLiteral("geç gelecek"));
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT count(*) FROM MISAFIR WHERE IDMISAFIR=%1").arg(stay)).toLongLong(), 1);
    }

    // Desk a deletes a room (or a facility) and keeps its transaction open: desk b's stay into
    // that room (room into that facility) waits for it (here: gives up after its lock timeout),
    // and once a commits, b's save is refused. Never a stay of a deleted room.
    void saveWaitsForTheMastersDeletionAndIsRefused_data()
    {
        QTest::addColumn<bool>("facility");
        QTest::newRow("stay into a room") << false;
        QTest::newRow("room into a facility") << true;
    }
    void saveWaitsForTheMastersDeletionAndIsRefused()
    {
        QFETCH(bool, facility);
        testsupport::AnsweredQuestions questions;
        questions.agree = true;
        const qint64 master = facility
            ? m_a->scalar(QStringLiteral("INSERT INTO TESISLER (TESISKODU,TESISBOLGE,TESISADI) VALUES (1002,'J','Dağ Evi') "
                                         "RETURNING IDTESISLER"))
                  .toLongLong()
            : newRoom(QStringLiteral("R9"));
        const auto saveOnB = [&] {
            if (facility)
                m_b->execute(QStringLiteral("INSERT INTO ODAEV (_IDTESISLER,ODAEVNO) VALUES (%1,'Yeni')").arg(master));
            else
                newStay(*m_b, master, QStringLiteral("Bekleyen"));
        };
        TableLinks links(*m_a);
        links.fillDefaultLinks();
        const FacilityDeletion::Target target = facility ? FacilityDeletion::Target::Facility : FacilityDeletion::Target::Room;
        const QString table = FacilityDeletion::tableOf(target);
        auto rows = roomQuery(*m_a, table, master);
        FacilityDeletion deletion(*m_a, links, questions);
        rows->onBeforeDelete = [&](Query &query) { deletion.checkAndDeleteDependents(query, target); };

        m_a->beginTransaction();
        deletion.deleteCurrentRow(*rows);
        m_b->execute(QStringLiteral("SET lock_timeout = '300ms'"));
        try {
            saveOnB();
            QFAIL("saved while its master's deletion was open");
        } catch (const DatabaseError &error) {
            QVERIFY2(error.originalText().contains(QLatin1String("lock timeout")), qPrintable(error.originalText()));
        }
        m_a->commit();
        try {
            saveOnB();
            QFAIL("saved into a deleted master");
        } catch (const DatabaseError &error) {
            const QString &gone = facility ? ServerLinkGuards::kFacilityGone : ServerLinkGuards::kRoomGone;
            QVERIFY2(error.originalText().contains(gone), qPrintable(error.originalText()));
        }
        m_b->execute(QStringLiteral("SET lock_timeout = 0"));
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE ID%1=%2").arg(table).arg(master)).toLongLong(), 0);
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE _ID%2=%3")
                                 .arg(facility ? QStringLiteral("ODAEV") : QStringLiteral("MISAFIR"), table)
                                 .arg(master))
                     .toLongLong(),
                 0);
    }

    // A facility's rooms go with it in one transaction: while the deletion is open, a stay saved
    // into one of its rooms on another desk waits, and is refused once the rooms are gone.
    void facilityCascadeHoldsItsRooms()
    {
        testsupport::AnsweredQuestions questions;
        questions.agree = true;
        const qint64 facility = m_a->scalar(QStringLiteral("INSERT INTO TESISLER (TESISKODU,TESISBOLGE,TESISADI) "
                                                           "VALUES (1003,'P','Kıyı') RETURNING IDTESISLER"))
                                    .toLongLong();
        const qint64 room = m_a->scalar(QStringLiteral("INSERT INTO ODAEV (_IDTESISLER,ODAEVNO) VALUES (%1,'K1') RETURNING IDODAEV")
                                            .arg(facility))
                                .toLongLong();
        TableLinks links(*m_a);
        links.fillDefaultLinks();
        // The rooms go with the facility (a list that deletes what it counts).
        TableLinkList cascade = links.fdmtbltablelinks();
        cascade[0].kayituyari = false;
        links.fdmtbltablelinks() = cascade;
        auto rows = roomQuery(*m_a, QStringLiteral("TESISLER"), facility);
        FacilityDeletion deletion(*m_a, links, questions);
        rows->onBeforeDelete = [&](Query &query) { deletion.checkAndDeleteDependents(query, FacilityDeletion::Target::Facility); };
        m_a->beginTransaction();
        deletion.deleteCurrentRow(*rows);
        m_b->execute(QStringLiteral("SET lock_timeout = '300ms'"));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, newStay(*m_b, room, QStringLiteral("Bekleyen")));
        m_a->commit();
        QVERIFY_THROWS_EXCEPTION(DatabaseError, newStay(*m_b, room, QStringLiteral("Geç")));
        m_b->execute(QStringLiteral("SET lock_timeout = 0"));
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT count(*) FROM ODAEV WHERE _IDTESISLER=%1").arg(facility)).toLongLong(), 0);
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT count(*) FROM MISAFIR WHERE _IDODAEV=%1").arg(room)).toLongLong(), 0);
    }

    // The other way round: desk b's stay is being saved (its transaction open) when desk a
    // deletes the room. a's deletion waits on another thread until b commits, then counts the
    // stay and refuses: the room and the stay are both kept.
    void deletionWaitsForTheStayAndIsRefused()
    {
        testsupport::AnsweredQuestions questions;
        questions.agree = true;
        const qint64 room = newRoom(QStringLiteral("W1"));
        m_b->beginTransaction();
        const qint64 stay = newStay(*m_b, room, QStringLiteral("Önce"));

        const QString deskA = m_register;
        auto deleting = std::async(std::launch::async, [deskA, room] {
            Database a;
            a.open(std::make_unique<PgEngineConnection>(deskA), QStringLiteral("A2"));
            TableLinks links(a);
            links.fillDefaultLinks();
            testsupport::AnsweredQuestions agree;
            agree.agree = true;
            FacilityDeletion deletion(a, links, agree);
            Query rows(&a);
            rows.setSql(QStringLiteral("SELECT * FROM ODAEV WHERE IDODAEV=%1").arg(room));
            rows.open();
            rows.onBeforeDelete = [&](Query &query) { deletion.checkAndDeleteDependents(query, FacilityDeletion::Target::Room); };
            try {
                deletion.deleteCurrentRow(rows);
                return QStringLiteral("deleted");
            } catch (const SilentAbort &) {
                return agree.asked.isEmpty() ? QString() : agree.asked.last().text;
            }
        });
        // a waits for b's lock on the room.
        QTRY_VERIFY_WITH_TIMEOUT(m_a->scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname='desks' "
                                                            "AND wait_event_type='Lock'"))
                                         .toLongLong()
                                     == 1,
                                 kNoticeWaitMs);
        QVERIFY(deleting.wait_for(std::chrono::seconds(0)) != std::future_status::ready);
        m_b->commit();
        QCOMPARE(deleting.get(), FacilityDeletion::kHasDependents);
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT count(*) FROM ODAEV WHERE IDODAEV=%1").arg(room)).toLongLong(), 1);
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT _IDODAEV FROM MISAFIR WHERE IDMISAFIR=%1").arg(stay)).toLongLong(), room);
    }

    // A change committed on desk a reaches desk b's listener; b's own changes do not.
    void anotherDesksChangeReachesTheListener()
    {
        RegisterChangeListener listener(m_b.get());
        QVERIFY(listener.start());
        QCOMPARE(RegisterChangeListener::of(m_b.get()), &listener);
        QSignalSpy heard(&listener, &RegisterChangeListener::tablesChanged);
        m_b->execute(QStringLiteral("UPDATE TESISLER SET TESISIL='Muğla' WHERE IDTESISLER=%1").arg(m_facility));
        m_a->execute(QStringLiteral("UPDATE ODAEV SET ODAEVACIKLAMA='deniz manzaralı' WHERE _IDTESISLER=%1").arg(m_facility));
        QTRY_VERIFY_WITH_TIMEOUT(!heard.isEmpty(), kNoticeWaitMs);
        QStringList tables;
        for (const QList<QVariant> &signal : std::as_const(heard))
            tables += signal.first().toStringList();
        QVERIFY2(tables.contains(QStringLiteral("ODAEV")), qPrintable(tables.join(u',')));
        QVERIFY2(!tables.contains(QStringLiteral("TESISLER")), qPrintable(tables.join(u',')));
        // Nothing arrives before the commit.
        heard.clear();
        m_a->beginTransaction();
        m_a->execute(QStringLiteral("UPDATE MISAFIR SET NOTLAR='x' WHERE IDMISAFIR=-1"));
        listener.takeChanges();
        QVERIFY(heard.isEmpty());
        m_a->commit();
        QTRY_VERIFY_WITH_TIMEOUT(!heard.isEmpty(), kNoticeWaitMs);
        QCOMPARE(heard.first().first().toStringList(), QStringList{QStringLiteral("MISAFIR")});
    }

    // An open list of desk b shows desk a's change and stays on b's record; a list being edited
    // waits until its row is saved or cancelled, and b's typing is kept meanwhile.
    void openListFollowsTheOtherDesk()
    {
        const qint64 room = newRoom(QStringLiteral("L1"));
        const qint64 first = newStay(*m_a, room, QStringLiteral("Birinci"));
        const qint64 second = newStay(*m_a, room, QStringLiteral("İkinci"));
        RegisterChangeListener listener(m_b.get());
        QVERIFY(listener.start());
        QSignalSpy heard(&listener, &RegisterChangeListener::tablesChanged);
        Query list(m_b.get());
        list.setSql(QStringLiteral("SELECT * FROM MISAFIR WHERE _IDODAEV=%1 ORDER BY IDMISAFIR").arg(room));
        QueryTableModel model;
        model.setQuery(&list);
        list.open();
        list.last();
        QCOMPARE(list.currentKey().toLongLong(), second);

        m_a->execute(QStringLiteral("UPDATE MISAFIR SET ADI='Birinci Yeni' WHERE IDMISAFIR=%1").arg(first));
        QTRY_COMPARE_WITH_TIMEOUT(list.rawValue(0, list.columnOf(QStringLiteral("ADI"))).toString(), QStringLiteral("Birinci Yeni"),
                                  kNoticeWaitMs);
        QCOMPARE(list.currentKey().toLongLong(), second);

        list.edit();
        list.fieldByName(QStringLiteral("NOTLAR")).setValue(QStringLiteral("yazılıyor"));
        heard.clear();
        m_a->execute(QStringLiteral("UPDATE MISAFIR SET ADI='Birinci Son' WHERE IDMISAFIR=%1").arg(first));
        QTRY_VERIFY_WITH_TIMEOUT(!heard.isEmpty(), kNoticeWaitMs);
        QCoreApplication::processEvents();
        QCOMPARE(list.state(), Query::State::Edit);
        QCOMPARE(list.fieldByName(QStringLiteral("NOTLAR")).asString(), QStringLiteral("yazılıyor"));
        QCOMPARE(list.rawValue(0, list.columnOf(QStringLiteral("ADI"))).toString(), QStringLiteral("Birinci Yeni"));
        list.post();
        QTRY_COMPARE_WITH_TIMEOUT(list.rawValue(0, list.columnOf(QStringLiteral("ADI"))).toString(), QStringLiteral("Birinci Son"),
                                  kNoticeWaitMs);
        QCOMPARE(list.currentKey().toLongLong(), second);
        QCOMPARE(list.fieldByName(QStringLiteral("NOTLAR")).asString(), QStringLiteral("yazılıyor"));
    }

    // Two export runs take turns: b's run waits while a's holds the lock, and gives up with the
    // Turkish message after its bound; a nested take of a's run keeps it held.
    void exportRunsTakeTurns()
    {
        {
            ExportRunLock running(*m_a);
            {
                ExportRunLock nested(*m_a);
            }
            try {
                ExportRunLock waiting(*m_b, 300);
                QFAIL("two export runs at once");
            } catch (const AppError &error) {
                QCOMPARE(error.message(), ExportRunLock::busyMessage(300));
            }
        }
        ExportRunLock afterwards(*m_b, 0);
    }

    // A run that waits goes on as soon as the other desk's run ends.
    void waitingRunGoesOnWhenTheOtherEnds()
    {
        auto running = std::make_unique<ExportRunLock>(*m_a);
        const QString deskB = m_register;
        std::promise<void> asking;
        auto waited = std::async(std::launch::async, [deskB, &asking] {
            Database b;
            b.open(std::make_unique<PgEngineConnection>(deskB), QStringLiteral("B2"));
            asking.set_value();
            ExportRunLock lock(b, 60000);
            return true;
        });
        asking.get_future().wait();
        QVERIFY(waited.wait_for(std::chrono::milliseconds(300)) != std::future_status::ready);
        running.reset();
        QVERIFY(waited.get());
    }
};

QTEST_GUILESS_MAIN(TestSeveralDesks)
#include "tst_severaldesks.moc"
