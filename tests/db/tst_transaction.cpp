#include "DbFixture.h"
#include "db/DatabaseError.h"
#include "db/ErrorSink.h"
#include "db/Transaction.h"

#include <QtTest>

namespace {

const char *const kAddFacility = "INSERT INTO TESISLER(TESISKODU,TESISADI) VALUES(7,'Yeni')";
const char *const kFacilities = "SELECT COUNT(*) FROM TESISLER";

// Collects what reaches the error sink while it lives.
struct SinkCatcher {
    QStringList messages;
    SinkCatcher()
    {
        ErrorSink::setHandler([this](const QString &message) { messages << message; });
    }
    ~SinkCatcher() { ErrorSink::setHandler({}); }
};

} // namespace

class TestTransaction : public QObject {
    Q_OBJECT
private slots:
    // How the work of a scope ends: kept on commit, undone on leaving the scope or an explicit
    // rollback, and undone when an error leaves the scope.
    void endOfScope_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<int>("facilities");
        QTest::newRow("committed") << "commit" << 3;
        QTest::newRow("left uncommitted") << "none" << 2;
        QTest::newRow("rolled back") << "rollback" << 2;
        QTest::newRow("an error leaves the scope") << "throw" << 2;
    }
    void endOfScope()
    {
        QFETCH(QString, ending);
        QFETCH(int, facilities);
        DbFixture f;
        try {
            Transaction transaction(f.db);
            QVERIFY(transaction.ownsTransaction());
            QVERIFY(f.db.inTransaction());
            f.db.execute(kAddFacility);
            if (ending == "commit")
                transaction.commit();
            else if (ending == "rollback")
                transaction.rollback();
            else if (ending == "throw")
                f.db.execute("INSERT INTO NOPE VALUES(1)");
        } catch (const DatabaseError &) {
            QCOMPARE(ending, QString("throw"));
        }
        QVERIFY(!f.db.inTransaction());
        QCOMPARE(f.count(kFacilities), facilities);
    }

    // A second transaction inside an open one refuses unless it joins; a joined one leaves the
    // outer transaction's fate to its owner whatever it does itself.
    void nesting_data()
    {
        QTest::addColumn<bool>("innerCommits");
        QTest::addColumn<bool>("outerCommits");
        QTest::addColumn<int>("facilities");
        QTest::newRow("inner commits, outer rolls back") << true << false << 2;
        QTest::newRow("inner leaves, outer commits") << false << true << 3;
    }
    void nesting()
    {
        QFETCH(bool, innerCommits);
        QFETCH(bool, outerCommits);
        QFETCH(int, facilities);
        DbFixture f;
        {
            Transaction outer(f.db);
            QVERIFY_THROWS_EXCEPTION(DatabaseError, Transaction refused(f.db));
            QVERIFY(f.db.inTransaction());
            {
                Transaction inner(f.db, Transaction::Nesting::JoinOuter);
                QVERIFY(!inner.ownsTransaction());
                f.db.execute(kAddFacility);
                if (innerCommits)
                    inner.commit();
            }
            QVERIFY(f.db.inTransaction());
            if (outerCommits)
                outer.commit();
        }
        QVERIFY(!f.db.inTransaction());
        QCOMPARE(f.count(kFacilities), facilities);
    }

    void joiningWithoutAnOuterTransactionOwnsOne()
    {
        DbFixture f;
        {
            Transaction transaction(f.db, Transaction::Nesting::JoinOuter);
            QVERIFY(transaction.ownsTransaction());
            f.db.execute(kAddFacility);
        }
        QCOMPARE(f.count(kFacilities), 2);
    }

    // A commit the engine refuses leaves the transaction open; the scope's end then rolls it
    // back instead of leaving the connection inside it.
    void failedCommitIsRolledBackAtTheEnd()
    {
        DbFixture f;
        f.db.executeScript("CREATE TABLE KOK(ID INTEGER PRIMARY KEY);"
                           "CREATE TABLE DAL(ID INTEGER PRIMARY KEY,"
                           " _IDKOK INT REFERENCES KOK(ID) DEFERRABLE INITIALLY DEFERRED);"
                           "PRAGMA foreign_keys=ON;");
        SinkCatcher sink;
        {
            Transaction transaction(f.db);
            f.db.execute(kAddFacility);
            f.db.execute("INSERT INTO DAL(_IDKOK) VALUES(42)");
            QVERIFY_THROWS_EXCEPTION(DatabaseError, transaction.commit());
            QVERIFY(f.db.inTransaction());
        }
        QVERIFY(!f.db.inTransaction());
        QCOMPARE(f.count(kFacilities), 2);
        QVERIFY2(sink.messages.isEmpty(), qPrintable(sink.messages.join('\n')));
    }
};

QTEST_GUILESS_MAIN(TestTransaction)
#include "tst_transaction.moc"
