// The SQLite engine behind the seam: the kinds its errors are reported as, the dialect's texts run
// on the engine itself, the catalogue (also after the schema changes) and the file storage.
#include "TestSupport.h"
#include "db/ColumnCatalogue.h"
#include "db/Database.h"
#include "db/DatabaseError.h"
#include "db/EngineConnection.h"
#include "db/RegisterStorage.h"
#include "db/Statement.h"
#include "sqlite/SqliteCatalogue.h"
#include "sqlite/SqliteDialect.h"

#include <QFile>
#include <QFileInfo>
#include <QtTest>

// Registers DatabaseErrorKind with Qt's meta-type system, so that it can be a column of
// statementErrorsHaveTheirKind_data and be read back through QFETCH.
Q_DECLARE_METATYPE(DatabaseErrorKind)

namespace {

// The error rows, dialect rows and catalogue rows all depend on this schema. It has an
// AUTOINCREMENT key, a NOT NULL UNIQUE code without a default, a boolean default, a plain INTEGER
// key, a reference to TESISLER, a text default and one index. It also holds facility 1234 with
// room 101.
const char *const kSchema =
    "CREATE TABLE TESISLER(IDTESISLER INTEGER PRIMARY KEY AUTOINCREMENT, TESISKODU INT NOT NULL UNIQUE,"
    " TESISADI VARCHAR(80) NOT NULL, TESISAKTIF BOOLEAN DEFAULT 1);"
    "CREATE TABLE ODAEV(IDODAEV INTEGER PRIMARY KEY, _IDTESISLER INT NOT NULL REFERENCES TESISLER(IDTESISLER),"
    " ODAEVNO VARCHAR(15) DEFAULT 'yok');"
    "CREATE INDEX ODAEV_TESIS ON ODAEV(_IDTESISLER);"
    "INSERT INTO TESISLER(TESISKODU,TESISADI) VALUES (1234,'Otel Güneş');"
    "INSERT INTO ODAEV(_IDTESISLER,ODAEVNO) VALUES (1,'101');";

// A fresh register is made for each test. dir is declared before db, so the folder exists before
// the file is opened, and the connection is destroyed before the folder goes.
struct Register {
    testsupport::ScopedWorkDir dir;
    Database db;
    Register()
    {
        // This relative name resolves against the current directory. fileStorage compares the
        // stored location with that same resolution.
        db.open("qrt.db");
        db.executeScript(kSchema);
    }
};

// Runs work and returns the kind of the DatabaseError it throws. If nothing is thrown it returns
// Other. The callers below only expect kinds other than Other, so a run that succeeds cannot be
// mistaken for the expected failure.
DatabaseErrorKind kindOfFailure(const std::function<void()> &work)
{
    try {
        work();
    } catch (const DatabaseError &error) {
        return error.kind();
    }
    return DatabaseErrorKind::Other;
}

} // namespace

class TestSqliteEngine : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::pinTurkishLocale(); }

    // Each row gives a statement, the kind its failure must be sorted into, and the engine's own
    // message, which originalText() must return word for word.
    void statementErrorsHaveTheirKind_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<DatabaseErrorKind>("kind");
        QTest::addColumn<QString>("engineText");
        QTest::newRow("missing table") << "SELECT * FROM YOK" << DatabaseErrorKind::MissingObject << "no such table: YOK";
        QTest::newRow("missing column") << "SELECT YOK FROM TESISLER" << DatabaseErrorKind::MissingObject
                                        << "no such column: YOK";
        // TESISADI is NOT NULL and has no default, so an insert that gives only the code fails.
        QTest::newRow("not null") << "INSERT INTO TESISLER(TESISKODU) VALUES (5)" << DatabaseErrorKind::Constraint
                                  << "NOT NULL constraint failed: TESISLER.TESISADI";
        // Code 1234 is already in the table from kSchema, so the UNIQUE constraint on TESISKODU
        // refuses it.
        QTest::newRow("unique") << "INSERT INTO TESISLER(TESISKODU,TESISADI) VALUES (1234,'x')"
                                << DatabaseErrorKind::Constraint << "UNIQUE constraint failed: TESISLER.TESISKODU";
        // There is no facility 99. This row expects the connection to enforce REFERENCES.
        QTest::newRow("foreign key") << "INSERT INTO ODAEV(_IDTESISLER) VALUES (99)" << DatabaseErrorKind::Constraint
                                     << "FOREIGN KEY constraint failed";
        // A syntax error has no more specific kind, so it falls into Other.
        QTest::newRow("syntax") << "SELEC 1" << DatabaseErrorKind::Other << "near \"SELEC\": syntax error";
    }
    void statementErrorsHaveTheirKind()
    {
        QFETCH(QString, statement);
        QFETCH(DatabaseErrorKind, kind);
        QFETCH(QString, engineText);
        // Each row gets its own register, so a row never sees data or schema left behind by
        // another row.
        Register r;
        try {
            r.db.execute(statement);
            QFAIL("no error");
        } catch (const DatabaseError &error) {
            QCOMPARE(error.kind(), kind);
            QCOMPARE(error.originalText(), engineText);
        }
    }

    // The kinds the daily copy and the start-up tell the operator apart by.
    void fileErrorsHaveTheirKind()
    {
        Register r;
        r.db.execute("UPDATE TESISLER SET TESISADI=TESISADI"); // the write takes the exclusive lock
        Database second;
        // The second connection may fail at open or only at its first read, so both calls are
        // inside the lambda.
        QCOMPARE(kindOfFailure([&] {
                     second.open("qrt.db");
                     second.scalar("SELECT COUNT(*) FROM TESISLER");
                 }),
                 DatabaseErrorKind::InUse);

        QFile junk("junk.db");
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // 4096 bytes of 'x' lack the SQLite file header, so the engine refuses the file as not a
        // database.
        junk.write(QByteArray(4096, 'x'));
        junk.close();
        Database foreign;
        QCOMPARE(kindOfFailure([&] {
                     foreign.open("junk.db");
                     foreign.scalar("SELECT COUNT(*) FROM sqlite_master");
                 }),
                 DatabaseErrorKind::NotADatabase);

        Database nowhere;
        // The folder does not exist, so open itself throws.
        QCOMPARE(kindOfFailure([&] { nowhere.open("no/such/folder/qrt.db"); }), DatabaseErrorKind::CannotOpen);
        // The closed connection repeats why it could not be opened.
        try {
            // After a failed open the connection stays closed. Any later statement throws again,
            // carrying the engine's original opening message.
            nowhere.scalar("SELECT 1");
            QFAIL("no error");
        } catch (const DatabaseError &error) {
            QVERIFY(error.repeatsFailedOpening());
            QCOMPARE(error.originalText(), QString("unable to open database file"));
        }
    }

    // The fragments are built through a SqlDialect reference, so the virtual interface is
    // exercised. Each row is then evaluated as SELECT <expression> by dialectTextsRunOnTheEngine.
    // A null result arrives as an invalid QVariant.
    void dialectTextsRunOnTheEngine_data()
    {
        const SqliteDialect sqlite;
        const SqlDialect &d = sqlite;
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QVariant>("expected");
        // 2024 is a leap year, so one day before 1 March is 29 February.
        QTest::newRow("day before, leap year") << d.dayShifted("'2024-03-01'", -1) << QVariant("2024-02-29");
        QTest::newRow("day after, new year") << d.dayShifted("'2024-12-31'", 1) << QVariant("2025-01-01");
        QTest::newRow("a week before") << d.dayShifted("'2024-03-08'", -7) << QVariant("2024-03-01");
        // A text that is not a date gives NULL, not an error, and so does a NULL date.
        QTest::newRow("unreadable date") << d.dayShifted("'yarın'", -1) << QVariant();
        QTest::newRow("null date") << d.dayShifted("NULL", -1) << QVariant();
        QTest::newRow("digit first") << d.startsWithDigit("'2024-01-01'") << QVariant(qint64(1));
        QTest::newRow("word first") << d.startsWithDigit("'now'") << QVariant(qint64(0));
        QTest::newRow("empty text") << d.startsWithDigit("''") << QVariant(qint64(0));
        // From 23:30 to 01:00 the next day is 30 + 60 = 90 minutes. ROUND brings the engine's
        // floating result to an exact 90.0.
        QTest::newRow("minutes") << QString("ROUND(%1)").arg(d.minutesBetween("'2024-01-01 23:30:00.000'",
                                                                          "'2024-01-02 01:00:00.000'"))
                                 << QVariant(90.0);
        QTest::newRow("like, Turkish capital") << d.turkishLike("'Yıldırım'", "'YIL%'") << QVariant(qint64(1));
        QTest::newRow("like, dotted capital") << d.turkishLike("'ALİ'", "'ali'") << QVariant(qint64(1));
        QTest::newRow("like, general rules") << d.turkishLike("'WILLIAM'", "'william'") << QVariant(qint64(1));
        QTest::newRow("like, other name") << d.turkishLike("'Ayşe'", "'ali'") << QVariant(qint64(0));
        // With '!' as the escape, '!%' is a literal percent sign, so only '50%' matches and '501'
        // does not.
        QTest::newRow("like, escaped percent") << d.turkishLike("'50%'", "'50!%'", "'!'") << QVariant(qint64(1));
        QTest::newRow("like, escaped not wild") << d.turkishLike("'501'", "'50!%'", "'!'") << QVariant(qint64(0));
        QTest::newRow("like, null") << d.turkishLike("NULL", "'a'") << QVariant();
        // Under the Turkish collation c comes before ç, and ı comes before i, which gives cemil,
        // Çağrı, ırmak, ilker.
        QTest::newRow("Turkish order") << QString("(SELECT group_concat(a,',') FROM (SELECT a FROM (SELECT 'Çağrı' a "
                                                  "UNION ALL SELECT 'cemil' UNION ALL SELECT 'ilker' UNION ALL "
                                                  "SELECT 'ırmak') ORDER BY a %1))")
                                              .arg(d.turkishCollation())
                                       << QVariant("cemil,Çağrı,ırmak,ilker");
    }
    void dialectTextsRunOnTheEngine()
    {
        QFETCH(QString, expression);
        QFETCH(QVariant, expected);
        Register r;
        QCOMPARE(r.db.scalar("SELECT " + expression), expected);
    }

    void insertUnlessPresentSkipsOnlyTheDuplicate()
    {
        Register r;
        // Only the row whose TESISKODU already exists is skipped: 1234 affects 0 rows and 55
        // affects 1. The original name stays, and lastInsertRowId points at the new row.
        const QString insert = r.db.dialect().insertUnlessPresent("TESISLER", "TESISKODU,TESISADI", ":kod,:ad");
        QCOMPARE(r.db.execute(insert, {{"kod", 1234}, {"ad", "ikinci"}}), 0);
        QCOMPARE(r.db.execute(insert, {{"kod", 55}, {"ad", "yeni"}}), 1);
        QCOMPARE(r.db.scalar("SELECT group_concat(TESISADI,',') FROM TESISLER").toString(), QString("Otel Güneş,yeni"));
        QCOMPARE(r.db.lastInsertRowId(), r.db.scalar("SELECT IDTESISLER FROM TESISLER WHERE TESISKODU=55").toLongLong());
    }

    void indexHintAndTablePresence()
    {
        Register r;
        const SqlDialect &d = r.db.dialect();
        // The hinted table reads facility 1's single room through ODAEV_TESIS.
        QCOMPARE(r.db.scalar(QString("SELECT count(*) FROM %1 WHERE _IDTESISLER=1").arg(d.tableThroughIndex("ODAEV", "ODAEV_TESIS")))
                     .toInt(),
                 1);
        // The hint is a hint the engine holds to: a missing index is an error, not a slower plan.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, r.db.scalar(QString("SELECT count(*) FROM %1")
                                                                .arg(d.tableThroughIndex("ODAEV", "YOK_index"))));
        // The presence query takes :name and counts only tables, so the index name gives 0.
        QCOMPARE(r.db.scalar(d.tablePresenceQuery(), {{"name", "ODAEV"}}).toInt(), 1);
        QCOMPARE(r.db.scalar(d.tablePresenceQuery(), {{"name", "ODAEV_TESIS"}}).toInt(), 0);
    }

    // Each row names a column and the catalogue entry expected for it. engineAssignedKey is true
    // only for the AUTOINCREMENT key. Defaults are kept as declared text, quotes included, as in
    // '1' and "'yok'".
    void catalogueColumns_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("declaredType");
        QTest::addColumn<bool>("notNull");
        QTest::addColumn<QString>("defaultExpression");
        QTest::addColumn<bool>("primaryKey");
        QTest::addColumn<bool>("engineAssignedKey");
        QTest::newRow("autoincrement key") << "TESISLER" << "IDTESISLER" << "INTEGER" << false << QString() << true << true;
        QTest::newRow("not null") << "TESISLER" << "TESISKODU" << "INT" << true << QString() << false << false;
        QTest::newRow("default") << "TESISLER" << "TESISAKTIF" << "BOOLEAN" << false << "1" << false << false;
        QTest::newRow("text default") << "ODAEV" << "ODAEVNO" << "VARCHAR(15)" << false << "'yok'" << false << false;
        // A row key without AUTOINCREMENT may give a deleted row's key to a new one.
        QTest::newRow("plain row key") << "ODAEV" << "IDODAEV" << "INTEGER" << false << QString() << true << false;
        // Names given in lower case find the columns declared in upper case.
        QTest::newRow("names without case") << "odaev" << "_idtesisler" << "INT" << true << QString() << false << false;
    }
    void catalogueColumns()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        Register r;
        const auto found = r.db.catalogue().column(table, column);
        QVERIFY(found.has_value());
        QTEST(found->declaredType, "declaredType");
        QTEST(found->notNull, "notNull");
        QTEST(found->defaultExpression, "defaultExpression");
        QTEST(found->primaryKey, "primaryKey");
        QTEST(found->engineAssignedKey, "engineAssignedKey");
    }

    // hasTable ignores case and excludes indexes. hasIndex only answers for the table that owns
    // the index. An unknown table gives an empty list, and an unknown column gives an empty
    // optional.
    void catalogueListsTablesColumnsAndIndexes()
    {
        Register r;
        const ColumnCatalogue &catalogue = r.db.catalogue();
        QVERIFY(catalogue.tables().contains("ODAEV"));
        QVERIFY(catalogue.tables().contains("TESISLER"));
        QVERIFY(catalogue.hasTable("tesisler"));
        QVERIFY(!catalogue.hasTable("ODAEV_TESIS")); // an index is no table
        QVERIFY(catalogue.hasIndex("ODAEV", "ODAEV_TESIS"));
        QVERIFY(!catalogue.hasIndex("TESISLER", "ODAEV_TESIS"));
        QStringList names;
        for (const CatalogueColumn &column : catalogue.columns("ODAEV"))
            names << column.name;
        // Columns come back in declaration order.
        QCOMPARE(names, QStringList({"IDODAEV", "_IDTESISLER", "ODAEVNO"}));
        QVERIFY(catalogue.columns("YOK").isEmpty());
        QVERIFY(!catalogue.column("ODAEV", "YOK").has_value());
    }

    // The catalogue keeps what it read; a schema change must not leave it answering from before.
    void catalogueFollowsSchemaChanges()
    {
        // The reference is taken once, before any change. The same catalogue object must then
        // reflect the added column, the table recreated under the same name, and the drop.
        Register r;
        const ColumnCatalogue &catalogue = r.db.catalogue();
        QVERIFY(!catalogue.column("ODAEV", "KAT").has_value());
        r.db.execute("ALTER TABLE ODAEV ADD COLUMN KAT INT DEFAULT 0");
        QCOMPARE(catalogue.column("ODAEV", "KAT")->defaultExpression, QString("0"));
        r.db.executeScript("DROP TABLE ODAEV; CREATE TABLE ODAEV(NO TEXT NOT NULL);");
        QVERIFY(!catalogue.column("ODAEV", "KAT").has_value());
        QVERIFY(catalogue.column("ODAEV", "NO")->notNull);
        r.db.execute("DROP TABLE ODAEV");
        QVERIFY(!catalogue.hasTable("ODAEV"));
        QVERIFY(catalogue.columns("ODAEV").isEmpty());
    }

    void catalogueOfAnAttachedCopy()
    {
        Register r;
        {
            // copy goes out of scope before the ATTACH, so kopya.db is opened only through r.db
            // from then on.
            Database copy;
            copy.open("kopya.db");
            copy.execute("CREATE TABLE MISAFIR(IDMISAFIR INTEGER PRIMARY KEY AUTOINCREMENT, ADI VARCHAR(80))");
        }
        r.db.execute("ATTACH DATABASE 'kopya.db' AS kopya");
        // ofSchema reads the attached schema by its alias, so MISAFIR shows up there and not in
        // main.
        const auto copy = SqliteCatalogue::ofSchema(r.db, "kopya");
        QVERIFY(copy->hasTable("MISAFIR"));
        QVERIFY(!copy->hasTable("ODAEV"));
        QCOMPARE(copy->columns("MISAFIR").size(), 2);
        QVERIFY(copy->column("MISAFIR", "IDMISAFIR")->engineAssignedKey);
        QVERIFY(!SqliteCatalogue::ofSchema(r.db, "main")->hasTable("MISAFIR"));
        r.db.execute("DETACH DATABASE kopya");
    }

    void textFunctionPassesNullAndText()
    {
        Register r;
        // The registered function takes and returns text. A NULL argument comes out as NULL, and
        // the function also works on column values inside WHERE.
        r.db.registerTextFunction("KATLA", [](const QString &text) { return QLocale(QLocale::Turkish).toUpper(text); });
        QCOMPARE(r.db.scalar("SELECT KATLA('ışık')").toString(), QString("IŞIK"));
        QVERIFY(r.db.scalar("SELECT KATLA(NULL)").isNull());
        QCOMPARE(r.db.scalar("SELECT count(*) FROM TESISLER WHERE KATLA(TESISADI)='OTEL GÜNEŞ'").toInt(), 1);
    }

    void fileStorage()
    {
        Register r;
        RegisterStorage &storage = r.db.storage();
        // A file register is one that needs a single program per register, and its location is the
        // absolute path of the file.
        QVERIFY(storage.needsOneProgramPerRegister());
        QCOMPARE(storage.location(), QFileInfo("qrt.db").absoluteFilePath());
    }

    // The erasure's settings go back to what the connection had, the fast variant included.
    void scrubbingPutsTheSettingsBack()
    {
        Register r;
        // In SQLite, secure_delete 1 means on and 2 means FAST. Scrubbing switches to 1 with a
        // truncate journal, and ending it must bring back FAST and the delete journal.
        r.db.scalar("PRAGMA secure_delete=FAST");
        r.db.storage().beginScrubbing();
        QCOMPARE(r.db.scalar("PRAGMA secure_delete").toInt(), 1);
        QCOMPARE(r.db.scalar("PRAGMA journal_mode").toString(), QString("truncate"));
        r.db.storage().endScrubbing();
        QCOMPARE(r.db.scalar("PRAGMA secure_delete").toInt(), 2);
        QCOMPARE(r.db.scalar("PRAGMA journal_mode").toString(), QString("delete"));
    }

    // compact refuses, returning false, while a statement has a row stepped or a transaction is
    // open. Once the Statement is destroyed and the rollback is done, it succeeds.
    void compactionWaitsForReadersAndTransactions()
    {
        Register r;
        {
            Statement reading(r.db, "SELECT * FROM TESISLER");
            QVERIFY(reading.step());
            QVERIFY(!r.db.storage().compact());
        }
        r.db.beginTransaction();
        QVERIFY(!r.db.storage().compact());
        r.db.rollback();
        QVERIFY(r.db.storage().compact());
    }
};

QTEST_GUILESS_MAIN(TestSqliteEngine)
#include "tst_sqliteengine.moc"
