/*
 * Tests Query, a cursor over an SQL result on the DbFixture database, through what callers use:
 * field types read from declared column types, macro and parameter handling, lazy reading of rows,
 * editing with post, cancel and hook callbacks, sort orders, master and detail queries, and how
 * the cursor finds its record again after a save or a re-open. Every test builds its own DbFixture
 * and Query. Expected counts assume the seeded rows that the asserts below reveal: three MISAFIR,
 * three ODAEV and two TESISLER rows. The data-driven tests pair a _data slot, which fills named
 * columns, with a slot that reads them back through QFETCH or QTEST.
 */
#include "DbFixture.h"
#include "db/AppError.h"
#include "db/BooleanWords.h"
#include "db/Query.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
// The join reads every MISAFIR column plus one column each from ODAEV and TESISLER. The &filter
// macro must be set before open; the join test sets it to "1", which matches every row.
const char *kGuestJoin =
    "SELECT MISAFIR.*, ODAEV.ODAEVNO, TESISLER.TESISADI FROM MISAFIR"
    " INNER JOIN ODAEV ON ODAEV.IDODAEV=MISAFIR._IDODAEV"
    " INNER JOIN TESISLER ON TESISLER.IDTESISLER=ODAEV._IDTESISLER WHERE &filter ORDER BY IDMISAFIR";
}

class TestQuery : public QObject {
    Q_OBJECT
private slots:
    // Runs once before every test. The Turkish collation order in the sort tests and display texts
    // such as "15,00" and "29.02.1980" are written for the locale pinned here.
    void initTestCase() { testsupport::pinTurkishLocale(); }

    // A computed expression (EXPR) has no declared type and comes out Unknown. A literal column
    // (FIVE) still reads as a number through asInteger.
    void fieldsAreTypedFromDeclaredTypes()
    {
        DbFixture f;
        Query q(&f.db);
        q.setSql("SELECT *, ADI || '!' AS EXPR, 5 AS FIVE FROM MISAFIR ORDER BY IDMISAFIR");
        q.open();
        // Size is nonzero only for the two text columns, ADI and CINSIYET; every other expected
        // size is 0.
        struct Expect { const char *name; FieldType type; int size; };
        const Expect expected[] = {
            {"IDMISAFIR", FieldType::Id, 0},       {"_IDODAEV", FieldType::Integer, 0},
            {"ADI", FieldType::String, 80},        {"TCNO", FieldType::UInt64, 0},
            {"CINSIYET", FieldType::FixedChar, 1}, {"DOGUMTARIHI", FieldType::Date, 0},
            {"GELISSAAT", FieldType::Time, 0},     {"KAYIT", FieldType::DateTime, 0},
            {"NUFUSCILT", FieldType::Integer, 0},  {"EXPR", FieldType::Unknown, 0},
        };
        for (const Expect &e : expected) {
            const Field &field = q.fieldByName(e.name);
            QCOMPARE(int(field.type()), int(e.type));
            QCOMPARE(field.size(), e.size);
        }
        QCOMPARE(q.fieldByName("adi").name(), QString("ADI")); // names are found in any case
        // Read as a 64-bit unsigned value because 10000000146 is larger than 4294967296, so it
        // fits in no 32-bit integer.
        QCOMPARE(q.fieldByName("TCNO").value().toULongLong(), 10000000146ull);
        QCOMPARE(q.fieldByName("DOGUMTARIHI").asDate(), QDate(1980, 2, 29));
        QCOMPARE(q.fieldByName("GELISSAAT").asTime(), QTime(9, 5));
        QCOMPARE(q.fieldByName("KAYIT").asDateTime(), QDateTime(QDate(2026, 12, 10), QTime(14, 30)));
        QCOMPARE(q.fieldByName("EXPR").asString(), QString("Şule!"));
        QCOMPARE(q.fieldByName("FIVE").asInteger(), 5);
        // Text columns are left-aligned and numeric ones right-aligned, taken from the field type
        // rather than set by the test.
        QCOMPARE(q.fieldByName("ADI").alignment(), Qt::AlignLeft);
        QCOMPARE(q.fieldByName("NUFUSCILT").alignment(), Qt::AlignRight);
        QVERIFY(q.fieldByName("ADI").isRequired());
        QVERIFY(!q.fieldByName("IDMISAFIR").isRequired()); // the engine gives the id
        QVERIFY(q.fieldByName("IDMISAFIR").isKey());
        // An unknown name throws AppError rather than returning an empty field. originalText is
        // the plain English text, without the Turkish wording that message() puts in front (see
        // the required-field test).
        try {
            q.fieldByName("YOK");
            QFAIL("no error");
        } catch (const AppError &error) {
            QCOMPARE(error.originalText(), QString("Field 'YOK' not found"));
        }
        // The second row has NULL in TCNO and GELISSAAT. A null reads as an empty string, not as
        // "0".
        q.next();
        QVERIFY(q.fieldByName("TCNO").isNull());
        QCOMPARE(q.fieldByName("TCNO").asString(), QString());
        QVERIFY(q.fieldByName("GELISSAAT").value().isNull());
    }

    // After post, the raw stored text is read back with plain SQL, so the check sees the storage
    // form rather than what Field converts on reading.
    void valuesAreWrittenInTheirStoredForms()
    {
        DbFixture f;
        Query q(&f.db);
        q.setSql("SELECT * FROM MISAFIR WHERE IDMISAFIR=2");
        q.open();
        q.edit();
        q.fieldByName("DOGUMTARIHI").setValue(QDate(2001, 3, 4));
        q.fieldByName("GELISSAAT").setValue(QTime(7, 8, 9, 10));
        q.fieldByName("KAYIT").setValue(QDateTime(QDate(2026, 1, 2), QTime(0, 0)));
        q.fieldByName("TCNO").setAsString("98765432100");
        q.fieldByName("NUFUSCILT").setAsString("15");
        q.post();
        // Expected forms: a date as yyyy-MM-dd, a time with milliseconds (7:08:09 and 10 ms gives
        // 07:08:09.010), a midnight datetime as its date alone, TCNO kept as the typed digits, and
        // NUFUSCILT set from the text "15" but stored as an integer.
        QCOMPARE(f.db.scalar("SELECT DOGUMTARIHI||'|'||GELISSAAT||'|'||KAYIT||'|'||TCNO||'|'||typeof(NUFUSCILT)"
                             " FROM MISAFIR WHERE IDMISAFIR=2").toString(),
                 QString("2001-03-04|07:08:09.010|2026-01-02|98765432100|integer"));
    }

    // The macro is set as "FILTER" and used as &filter, so macro names match in any case. The copy
    // of &filter inside quotes stays as typed, and :oda stays in the expanded text because it is
    // bound, not pasted in.
    void macrosAreRawTextOutsideLiteralsAndParamsAreBound()
    {
        DbFixture f;
        Query q(&f.db);
        q.setSql("SELECT ADI, '&filter' AS LIT FROM MISAFIR WHERE &filter AND _IDODAEV=:oda ORDER BY ADI");
        q.setMacro("FILTER", "ADI LIKE '%a%'");
        q.setParam("oda", 1);
        QCOMPARE(q.expandedSql(),
                 QString("SELECT ADI, '&filter' AS LIT FROM MISAFIR WHERE ADI LIKE '%a%' AND _IDODAEV=:oda ORDER BY ADI"));
        q.open();
        // One row has _IDODAEV=1 and an "a" in ADI.
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(q.fieldByName("ADI").asString(), QString("Ahmet"));
        QCOMPARE(q.fieldByName("LIT").asString(), QString("&filter"));
        // A macro's text is not scanned again, so an "&name" inside a value stays as typed.
        q.close();
        // Setting the lower-case name replaces the value set under "FILTER". Since no ADI equals
        // the quoted text, every row with _IDODAEV=1 matches, which gives 2.
        q.setMacro("filter", "ADI <> '&filter'");
        q.open();
        QCOMPARE(q.recordCount(), 2);
    }

    void cursorWalksRowsAndReadsLazily()
    {
        DbFixture f;
        // Adds 5000 rows to the three seeded ones, enough that opening must not read the whole
        // result.
        f.db.executeScript("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<5000)"
                           " INSERT INTO ODAEV(_IDTESISLER,ODAEVNO) SELECT 2, i FROM n;");
        Query q(&f.db);
        q.setSql("SELECT * FROM ODAEV ORDER BY IDODAEV");
        q.open();
        QVERIFY(!q.isEmpty());
        QCOMPARE(q.loadedCount(), 1); // opening reads only what the first row needs
        // recNo counts from 1; row() and moveTo, used in later tests, count from 0.
        QCOMPARE(q.recNo(), 1);
        QVERIFY(q.isBof());
        int seen = 0;
        for (q.first(); !q.isEof(); q.next())
            ++seen;
        // 5000 added plus 3 seeded gives 5003.
        QCOMPARE(seen, 5003);
        QVERIFY(q.isFullyLoaded());
        // Eof does not step past the last row: the cursor still stands on row 5003, so one prior
        // lands on 5002.
        q.prior();
        QCOMPARE(q.recNo(), 5002);

        // An empty result is Bof and Eof at once, and reading a field on it gives an empty string
        // instead of throwing.
        Query empty(&f.db);
        empty.setSql("SELECT * FROM ODAEV WHERE 0");
        empty.open();
        QVERIFY(empty.isEmpty());
        QVERIFY(empty.isEof() && empty.isBof());
        QCOMPARE(empty.fieldByName("ODAEVNO").asString(), QString());
    }

    void editingAJoinWritesOnlyTheBaseTable()
    {
        DbFixture f;
        Query q(&f.db);
        q.setSql(kGuestJoin);
        q.setMacro("filter", "1");
        q.open();
        // Only the first table in FROM is written to. The columns from ODAEV and TESISLER can be
        // set in the buffer, but post leaves them out.
        QCOMPARE(q.updateTable(), QString("MISAFIR"));
        q.edit();
        q.fieldByName("ADI").setValue("Şükrü");
        q.fieldByName("TESISADI").setValue("değişmemeli"); // a joined column is not written back
        q.post();
        QCOMPARE(f.db.scalar("SELECT ADI FROM MISAFIR WHERE IDMISAFIR=1").toString(), QString("Şükrü"));
        QCOMPARE(f.db.scalar("SELECT TESISADI FROM TESISLER WHERE IDTESISLER=1").toString(), QString("Otel Güneş"));
        // After a successful post the query is back in Browse and the buffer holds the new value.
        QCOMPARE(q.state(), Query::State::Browse);
        QCOMPARE(q.fieldByName("ADI").asString(), QString("Şükrü"));

        q.last();
        // append after last adds the new row at the end of the result.
        q.append();
        q.fieldByName("_IDODAEV").setValue(3);
        q.fieldByName("ADI").setValue("Yeni");
        q.post();
        const qint64 id = q.fieldByName("IDMISAFIR").asLargeInt();
        QCOMPARE(id, 4); // the id comes from the engine
        QCOMPARE(f.db.scalar("SELECT ADI FROM MISAFIR WHERE IDMISAFIR=4").toString(), QString("Yeni"));

        // Deletes the appended MISAFIR row only. ODAEV keeps its three rows, so remove touches no
        // joined table.
        q.remove();
        QCOMPARE(f.count("SELECT COUNT(*) FROM MISAFIR"), 3);
        QCOMPARE(f.count("SELECT COUNT(*) FROM ODAEV"), 3);
    }

    void newRowTakesColumnDefaultsFromTheEngine()
    {
        DbFixture f;
        Query q(&f.db);
        q.setSql("SELECT * FROM TESISLER ORDER BY IDTESISLER");
        q.open();
        q.insert();
        // Before post the new row holds nothing for TESISAKTIF; the column default comes only from
        // the engine.
        QVERIFY(q.fieldByName("TESISAKTIF").isNull());
        q.fieldByName("TESISKODU").setValue(7);
        q.fieldByName("TESISADI").setValue("Ev");
        q.post();
        // After post the row is read back from the engine, so the default for TESISAKTIF (true)
        // and the engine id 3, after the two seeded rows, show up.
        QCOMPARE(q.fieldByName("TESISAKTIF").asBoolean(), true);
        QCOMPARE(q.fieldByName("IDTESISLER").asLargeInt(), 3);
        QCOMPARE(q.recNo(), 1); // a row inserted before the current one stays where it was put
    }

    void cancelDiscardsAndRequiredFieldsAreChecked()
    {
        DbFixture f;
        Query q(&f.db);
        q.setSql("SELECT * FROM ODAEV ORDER BY IDODAEV");
        q.open();
        // The display label, not the column name, is what the required-field error names.
        q.fieldByName("_IDTESISLER").setDisplayLabel("TESIS");
        q.insert();
        QCOMPARE(q.loadedCount(), 2); // the new row is in the list while it is typed
        q.fieldByName("ODAEVNO").setValue("9");
        // _IDTESISLER is left empty, so post must refuse before writing anything.
        try {
            q.post();
            QFAIL("no error");
        } catch (const AppError &error) {
            // Both the Turkish and the English parts of the message name the field by its display
            // label "TESIS".
            QCOMPARE(error.message(), QString("TESIS alanına bir değer girilmeli (Field 'TESIS' must have a value)"));
        }
        QCOMPARE(q.state(), Query::State::Insert); // the row is kept for the user to complete
        q.cancel();
        QCOMPARE(q.state(), Query::State::Browse);
        QCOMPARE(f.count("SELECT COUNT(*) FROM ODAEV"), 3);
        // cancel drops the typed row from the list too: recordCount is back to the three seeded
        // rows.
        QCOMPARE(q.recordCount(), 3);

        // Cancelling an edit puts the old value back in the buffer, and nothing reaches the
        // database.
        q.edit();
        q.fieldByName("ODAEVNO").setValue("999");
        q.cancel();
        QCOMPARE(q.fieldByName("ODAEVNO").asString(), QString("101"));
        QCOMPARE(f.db.scalar("SELECT ODAEVNO FROM ODAEV WHERE IDODAEV=1").toString(), QString("101"));
    }

    void eventsRunInOrderAndASilentAbortRefuses()
    {
        DbFixture f;
        Query q(&f.db);
        q.setSql("SELECT * FROM ODAEV ORDER BY IDODAEV");
        QStringList events;
        bool refuse = true;
        // onNewRecord runs at insert and fills the required _IDTESISLER, so post does not fail on
        // it.
        q.onNewRecord = [&](Query &query) {
            events << "new";
            query.fieldByName("_IDTESISLER").setValue(2);
        };
        // A SilentAbort thrown from onBeforePost reaches the caller of post. The query stays in
        // Insert with the typed row kept, so post can be called again.
        q.onBeforePost = [&](Query &) {
            events << "beforePost";
            if (refuse)
                throw SilentAbort();
        };
        q.onAfterPost = [&](Query &) { events << "afterPost"; };
        q.onBeforeDelete = [&](Query &) {
            events << "beforeDelete";
            if (refuse)
                throw SilentAbort();
        };
        q.open();
        q.insert();
        // Nothing is written while the refusal lasts: ODAEV still has its three rows.
        QVERIFY_THROWS_EXCEPTION(SilentAbort, q.post());
        QCOMPARE(f.count("SELECT COUNT(*) FROM ODAEV"), 3);
        QCOMPARE(q.state(), Query::State::Insert);
        refuse = false;
        q.post();
        // "new" appears once because the refused row was kept rather than inserted again.
        // beforePost appears once for each post call, and afterPost only for the one that wrote.
        QCOMPARE(events, QStringList({"new", "beforePost", "beforePost", "afterPost"}));
        // The seeded row with _IDTESISLER=2 plus the new one gives 2.
        QCOMPARE(f.count("SELECT COUNT(*) FROM ODAEV WHERE _IDTESISLER=2"), 2);

        refuse = true;
        // The refused delete leaves 4 rows: the 3 seeded ones and the one just posted.
        QVERIFY_THROWS_EXCEPTION(SilentAbort, q.remove());
        QCOMPARE(f.count("SELECT COUNT(*) FROM ODAEV"), 4);
    }

    // Every way of changing data throws AppError on a read-only query, including setValue on a
    // field while in Browse.
    void readOnlyQueryRefusesChanges()
    {
        DbFixture f;
        Query q(&f.db);
        q.setSql("SELECT * FROM TESISLER");
        q.setReadOnly(true);
        q.open();
        QVERIFY_THROWS_EXCEPTION(AppError, q.edit());
        QVERIFY_THROWS_EXCEPTION(AppError, q.insert());
        QVERIFY_THROWS_EXCEPTION(AppError, q.remove());
        QVERIFY_THROWS_EXCEPTION(AppError, q.fieldByName("TESISADI").setValue("x"));
    }

    void closingWhileEditingDiscardsTheChange()
    {
        DbFixture f;
        Query q(&f.db);
        q.setSql("SELECT * FROM TESISLER");
        q.open();
        q.edit();
        q.fieldByName("TESISADI").setValue("kaybolur");
        // Closing while in Edit drops the change without posting it.
        q.close();
        QCOMPARE(f.db.scalar("SELECT TESISADI FROM TESISLER WHERE IDTESISLER=1").toString(), QString("Otel Güneş"));
    }

    void sortOrderUsesTurkishCollationAndSurvivesReopen()
    {
        DbFixture f;
        f.db.executeScript("INSERT INTO TESISLER(TESISKODU,TESISADI) VALUES (5,'Zeytin'),(6,'çam'),(7,'Cadı'),(8,'Ilgaz'),(9,'İnci');");
        Query q(&f.db);
        q.setSql("SELECT * FROM TESISLER");
        q.open();
        // moveTo counts from 0: index 2 is the third row, the first of the five inserted.
        q.moveTo(2); // Zeytin
        q.setSortOrder("TESISADI:A");
        QStringList names;
        for (q.first(); !q.isEof(); q.next())
            names << q.fieldByName("TESISADI").asString();
        // Sorting keeps the cursor on its record: that record is now at index 6, the last, which
        // the next moveTo(6) confirms.
        QCOMPARE(names, QStringList({"Cadı", "çam", "Ilgaz", "İnci", "Otel Güneş", "Pansiyon Çınar", "Zeytin"}));
        q.moveTo(6);
        QCOMPARE(q.fieldByName("TESISADI").asString(), QString("Zeytin"));

        // Sort keys are "column:A" for ascending or "column:D" for descending, separated by
        // commas. The order set here is kept across the close and open that follow.
        q.setSortOrder("TESISAKTIF:A,TESISKODU:D");
        q.close();
        q.open();
        // Under TESISKODU descending, the record with code 5, the smallest, comes last, so it is
        // found again at row 6 and the first row has 1234.
        QCOMPARE(q.fieldByName("TESISADI").asString(), QString("Zeytin")); // the same record, now last
        QCOMPARE(q.row(), 6);
        q.first();
        QCOMPARE(q.fieldByName("TESISKODU").asInteger(), 1234);

        // An empty order drops sorting, and rows come back in the query's own order: the two
        // seeded codes, then 5 to 9 as inserted.
        q.setSortOrder(QString()); // back to the order the query gave
        QStringList codes;
        for (q.first(); !q.isEof(); q.next())
            codes << q.fieldByName("TESISKODU").asString();
        QCOMPARE(codes.join(','), QString("1234,99,5,6,7,8,9"));
    }

    void sortOrderPutsNullFirstAndComparesNumbersByValue()
    {
        DbFixture f;
        // Adds a nullable text column and three rows: one with a capitalised name, one NULL, and
        // one lower-case name that starts with an earlier letter.
        f.db.executeScript("ALTER TABLE TESISLER ADD TESISYETKILISI VARCHAR(80);"
                           "INSERT INTO TESISLER(TESISKODU,TESISADI,TESISYETKILISI) VALUES (10,'A','Zehra'),(5,'B',NULL),(200,'C','ahmet');");
        Query q(&f.db);
        q.setSql("SELECT * FROM TESISLER");
        q.open();
        const auto column = [&q](const char *name) {
            QStringList values;
            for (q.first(); !q.isEof(); q.next())
                values << (q.fieldByName(name).isNull() ? QString("-") : q.fieldByName(name).asString());
            return values.join(',');
        };
        q.setSortOrder("TESISKODU:A");
        // Codes 5, 10, 99, 200 and 1234 come out in order of value; as text, 10 and 1234 would
        // come before 5.
        QCOMPARE(column("TESISKODU"), QString("5,10,99,200,1234"));
        q.setSortOrder("TESISYETKILISI:A,TESISKODU:A");
        // The lower-case name sorts before the capitalised one, so case is ignored, and the NULL
        // row comes first in ascending order.
        QCOMPARE(column("TESISYETKILISI").section(',', -2), QString("ahmet,Zehra"));
        QVERIFY(column("TESISYETKILISI").startsWith("-,"));
        q.setSortOrder("TESISYETKILISI:D");
        // Descending reverses the names; the test checks only the first two values.
        QVERIFY(column("TESISYETKILISI").startsWith("Zehra,ahmet,"));
    }

    void detailFollowsTheMastersCurrentRow()
    {
        DbFixture f;
        Query master(&f.db);
        master.setSql("SELECT * FROM TESISLER ORDER BY IDTESISLER");
        Query rooms(&f.db);
        rooms.setSql("SELECT * FROM ODAEV WHERE _IDTESISLER=:IDTESISLER ORDER BY ODAEVNO");
        // The detail's :IDTESISLER parameter is filled from the master field of that name, and the
        // detail re-runs when the master's current row changes.
        rooms.setMaster(&master, {"IDTESISLER"});
        master.open();
        rooms.open();
        // The first TESISLER row has two rooms in the seed data and the second has one.
        QCOMPARE(rooms.recordCount(), 2);
        master.next();
        QCOMPARE(rooms.recordCount(), 1);
        QCOMPARE(rooms.fieldByName("ODAEVNO").asString(), QString("1"));
        master.insert(); // a facility not yet saved has no rooms
        QCOMPARE(rooms.recordCount(), 0);
        master.cancel();
        master.close();
        // Closing the master closes the detail with it.
        QVERIFY(!rooms.isOpen());
        master.open();
        QVERIFY(rooms.isOpen()); // it comes back with its master, on the master's record
        // The master opens again on the record it stood on (id 2), not on the first row.
        QCOMPARE(master.fieldByName("IDTESISLER").asInteger(), 2);
        QCOMPARE(rooms.recordCount(), 1);
        master.first();
        QCOMPARE(rooms.recordCount(), 2);
    }

    // After a save, a re-run or a re-open the cursor stands on the record it stood on, found by
    // its key; a record that is no longer in the result leaves the cursor on the row now at its
    // place (the last one when it was last). A new SQL text starts at the first row.
    void cursorFindsItsRecordAgain_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("row");
        // Each case runs once as plain and once with setRowWindow on. The suffix keeps the row
        // names distinct, and row is the 0-based row expected afterwards, -1 when the result is
        // empty.
        QTest::addColumn<bool>("windowed");
        for (const bool windowed : {false, true}) {
            const auto name = [&](const char *what) {
                return QByteArray(what) + (windowed ? " (rows read by key)" : "");
            };
            // The new name sorts after every other name under Turkish collation, so the record
            // moves to index 4, the last of five.
            QTest::newRow(name("edit that reorders, saved and re-run")) << "Ahmet" << "rename:Şükrü" << "Şükrü" << 4 << windowed;
            QTest::newRow(name("new row from a later row, saved and re-run")) << "İsmail" << "insert:Bora" << "Bora" << 1 << windowed;
            QTest::newRow(name("re-opened under a filter that keeps it")) << "Deniz" << "filter:ADI<>'Ahmet'" << "Deniz" << 1 << windowed;
            // The record is gone from the result, so the cursor takes the row that now holds its
            // place, index 1.
            QTest::newRow(name("filtered out: the row at its place")) << "Cemil" << "filter:ADI<>'Cemil'" << "Deniz" << 1 << windowed;
            // The record was last at index 4; with four rows left the cursor falls back to the
            // last one, index 3.
            QTest::newRow(name("filtered out when last: the last row")) << "Şule" << "filter:ADI<>'Şule'" << "İsmail" << 3 << windowed;
            QTest::newRow(name("everything filtered out")) << "Cemil" << "filter:0" << "" << -1 << windowed;
            // "sql:" reaches the final branch, which sets the same SQL text again. That still
            // counts as a new text, so the cursor starts at row 0.
            QTest::newRow(name("a new SQL text")) << "Deniz" << "sql:" << "Ahmet" << 0 << windowed;
        }
    }
    void cursorFindsItsRecordAgain()
    {
        QFETCH(QString, start);
        QFETCH(QString, change);
        QFETCH(QString, expected);
        QFETCH(int, row);
        QFETCH(bool, windowed);
        DbFixture f;
        // Two rows added to the three seeded ones give five rows ordered by ADI.
        f.db.executeScript("INSERT INTO MISAFIR(_IDODAEV,ADI) VALUES (1,'Cemil'),(1,'Deniz');");
        const QString sql = "SELECT * FROM MISAFIR WHERE &filter ORDER BY ADI";
        Query q(&f.db);
        // Windowed mode is set before the SQL and must survive every kind of change, which the
        // last check confirms.
        q.setRowWindow(windowed);
        q.setSql(sql);
        q.setMacro("filter", "1");
        // The refresh after each post re-runs the query, so the rename and insert cases test
        // relocation after a re-run, not only after a save.
        q.onAfterPost = [](Query &query) { query.refresh(); };
        q.open();
        // The isEof guard stops the walk if the start name is missing; the QCOMPARE then fails
        // instead of the loop running forever.
        while (q.fieldByName("ADI").asString() != start && !q.isEof())
            q.next();
        QCOMPARE(q.fieldByName("ADI").asString(), start);

        const QString what = change.section(':', 0, 0);
        // section(':', 1) keeps all the text after the first colon, so a value may itself hold
        // colons.
        const QString value = change.section(':', 1);
        if (what == "rename") {
            q.edit();
            q.fieldByName("ADI").setValue(value);
            q.post();
        } else if (what == "insert") {
            q.insert();
            q.fieldByName("ADI").setValue(value);
            q.fieldByName("_IDODAEV").setValue(1);
            q.post();
        } else if (what == "filter") {
            q.close();
            q.setMacro("filter", value);
            q.open();
        } else {
            q.setSql(sql);
            q.open();
        }
        QCOMPARE(q.row(), row);
        QCOMPARE(q.isEmpty() ? QString() : q.fieldByName("ADI").asString(), expected);
        // Bof holds on row 0 and also on an empty result (row -1).
        QCOMPARE(q.isBof(), row <= 0);
        QCOMPARE(q.isWindowed(), windowed);
    }

    void postedKeyNamesTheRecordWritten()
    {
        DbFixture f;
        Query q(&f.db);
        q.setSql("SELECT MISAFIR.*, ODAEV.ODAEVNO FROM MISAFIR JOIN ODAEV ON IDODAEV=_IDODAEV ORDER BY IDMISAFIR");
        q.open();
        q.next();
        // currentKey is the key column value of the current row: the second row has IDMISAFIR 2.
        QCOMPARE(q.currentKey().toLongLong(), 2);
        q.insert();
        // A row still being inserted has no key until it is posted.
        QVERIFY(q.currentKey().isNull());
        q.fieldByName("ADI").setValue("Bora");
        q.fieldByName("_IDODAEV").setValue(2);
        q.post();
        // After post, postedKey and currentKey both give the id the engine assigned, 4 after the
        // three seeded rows.
        QCOMPARE(q.postedKey().toLongLong(), 4);
        QCOMPARE(q.currentKey().toLongLong(), 4);
        Query noKey(&f.db);
        noKey.setSql("SELECT ADI FROM MISAFIR");
        noKey.open();
        // Without a key column in the result, currentKey is null.
        QVERIFY(noKey.currentKey().isNull());
    }

    void booleanWords()
    {
        // The first list holds the words read as true and the second those read as false.
        BooleanWords::setWords({"E", "Y", "Yes", "Evet", "1", "True"}, {"H", "N", "No", "Hayır", "0", "False"});
        // Matching ignores case: "evet" and "HAYIR" match words that are written capitalised in
        // the lists.
        QVERIFY(BooleanWords::toBool("evet"));
        // "2" is in neither list yet reads as true, while "x" below throws.
        QVERIFY(BooleanWords::toBool("2"));
        QVERIFY(!BooleanWords::toBool("HAYIR"));
        QVERIFY(!BooleanWords::toBool("0"));
        try {
            BooleanWords::toBool("x");
            QFAIL("no error");
        } catch (const AppError &error) {
            QCOMPARE(error.originalText(), QString("'x' is not a valid boolean value"));
        }
        // toText writes the first word of the matching list.
        QCOMPARE(BooleanWords::toText(true), QString("E"));
        QCOMPARE(BooleanWords::toText(false), QString("H"));
    }

    void displayFormatShowsHoursAndMinutes()
    {
        DbFixture f;
        Query q(&f.db);
        q.setSql("SELECT * FROM MISAFIR ORDER BY IDMISAFIR");
        q.open();
        // In the display format, "nn" stands for minutes, as 9:05 shows.
        q.fieldByName("GELISSAAT").setDisplayFormat("hh:nn");
        q.fieldByName("NUFUSCILT").setDisplayFormat("#,##0.00");
        QCOMPARE(q.fieldByName("GELISSAAT").displayText(), QString("09:05"));
        // The format's "." becomes the decimal comma of the pinned locale, so 15 shows as "15,00".
        QCOMPARE(q.fieldByName("NUFUSCILT").displayText(), QString("15,00"));
        // With no display format set, a date shows as day.month.year.
        QCOMPARE(q.fieldByName("DOGUMTARIHI").displayText(), QString("29.02.1980"));
    }
    // What the table definitions say about a column: its key, whether the engine numbers it,
    // whether a new row must give it a value.
    void fieldsKnowKeysAndRequiredColumnsFromTheTable_data()
    {
        QTest::addColumn<QString>("columns");
        QTest::addColumn<bool>("idKey");
        QTest::addColumn<bool>("idAutoIncrement");
        QTest::addColumn<bool>("idRequired");
        QTest::addColumn<bool>("aRequired");
        // ID is NOT NULL but the engine numbers it, so a new row need not give it; A is NOT NULL
        // and required.
        QTest::newRow("numbered by the engine")
            << "ID INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, A VARCHAR(9) NOT NULL" << true << true << false << true;
        // Keywords are matched in any case. Nothing is NOT NULL here, so A is not required.
        QTest::newRow("written in lower case") << "id integer primary key autoincrement, a varchar(9)" << true << true
                                               << false << false;
        // AUTOINCREMENT appears only inside a quoted default, so ID is a key without
        // auto-increment, and with no NOT NULL it is not required.
        QTest::newRow("row key, the keyword only in a default")
            << "ID INTEGER PRIMARY KEY, A VARCHAR(9) DEFAULT 'AUTOINCREMENT'" << true << false << false << false;
        // In a two-column key each column is a key. ID is NOT NULL and not numbered by the engine,
        // so a new row must give it.
        QTest::newRow("key of two columns") << "ID INTEGER NOT NULL, A VARCHAR(9) NOT NULL, PRIMARY KEY(ID, A)" << true
                                            << false << true << true;
        // With no primary key ID is not a key, while the NOT NULL on A still makes it required.
        QTest::newRow("no key") << "ID INTEGER, A VARCHAR(9) NOT NULL" << false << false << false << true;
    }
    void fieldsKnowKeysAndRequiredColumnsFromTheTable()
    {
        QFETCH(QString, columns);
        DbFixture f;
        // Each case creates its own table T, so the columns come from that case's definition
        // alone.
        f.db.executeScript("CREATE TABLE T(" + columns + ");");
        Query q(&f.db);
        q.setSql("SELECT * FROM T");
        q.open();
        const Field &id = q.fieldByName("ID");
        QTEST(id.isKey(), "idKey");
        QTEST(id.isAutoIncrement(), "idAutoIncrement");
        QTEST(id.isRequired(), "idRequired");
        QTEST(q.fieldByName("A").isRequired(), "aRequired");
    }

    // Every table and column name is written quoted, so that a name that is a keyword, holds a
    // space or a quote still names its table or column.
    void writesReachTablesWhoseNamesNeedQuotes_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("rank");
        // Names with spaces and Turkish letters, SQL keywords, and an embedded double quote.
        QTest::newRow("spaces and Turkish letters") << "ODA LİSTESİ" << "ODA ADI" << "SIRA NO";
        QTest::newRow("keywords") << "ORDER" << "SELECT" << "GROUP";
        QTest::newRow("a quote inside") << "ODA\"LAR" << "AD\"I" << "SIRA";
    }
    void writesReachTablesWhoseNamesNeedQuotes()
    {
        QFETCH(QString, table);
        QFETCH(QString, name);
        QFETCH(QString, rank);
        // Doubles each double quote and wraps the name in double quotes, the SQL way of quoting an
        // identifier: ODA"LAR becomes "ODA""LAR".
        const auto quoted = [](QString text) { return QLatin1Char('"') + text.replace("\"", "\"\"") + QLatin1Char('"'); };
        DbFixture f;
        // The key column "KEY NO" is numbered by the engine, the name column is required, and the
        // rank column has default 3, which the post must read back.
        f.db.executeScript(QString("CREATE TABLE %1(\"KEY NO\" INTEGER PRIMARY KEY AUTOINCREMENT,"
                                   " %2 VARCHAR(20) NOT NULL, %3 INT DEFAULT 3);")
                               .arg(quoted(table), quoted(name), quoted(rank)));
        const QString storedName = QString("SELECT %1 FROM %2").arg(quoted(name), quoted(table));
        Query q(&f.db);
        q.setSql("SELECT * FROM " + quoted(table));
        q.open();
        q.insert();
        // fieldByName takes the bare name, not the quoted form.
        q.fieldByName(name).setValue("Deniz");
        q.post();
        // The first row in a new table gets key 1.
        QCOMPARE(q.fieldByName("KEY NO").asLargeInt(), 1);
        QCOMPARE(q.fieldByName(rank).asInteger(), 3); // the column's default, read back by the key
        QCOMPARE(f.db.scalar(storedName).toString(), QString("Deniz"));

        // The update and the delete that follow reach the row through the quoted key column.
        q.edit();
        q.fieldByName(name).setValue("Göl");
        q.post();
        QCOMPARE(f.db.scalar(storedName).toString(), QString("Göl"));

        q.remove();
        QCOMPARE(f.count("SELECT COUNT(*) FROM " + quoted(table)), 0);
    }
};

// Runs without a GUI application, because nothing here creates a widget.
QTEST_GUILESS_MAIN(TestQuery)
#include "tst_query.moc"
