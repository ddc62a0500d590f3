// The export list's marks of incomplete guest rows, read from the rows where the query holds
// them: the rows as the creation script's guest table stores them, asked about while the
// query's cursor stands elsewhere.
#include "TestSupport.h"
#include "data/CreationScript.h"
#include "db/Database.h"
#include "db/Query.h"
#include "notify/IncompleteGuestRows.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// A complete stay of a Turkish citizen; every other column is NULL.
QVariantMap citizenRow()
{
    return {
        {"_IDODAEV", 1},          {"KIMLIKTURU", "N"},        {"KIMLIKSERINO", "A12345"},
        {"UYRUGU", "TC"},         {"TCNO", "10000000146"},    {"ADI", "Ayşe"},
        {"SOYADI", "Yılmaz"},     {"BABAADI", "Mehmet"},      {"ANAADI", "Fatma"},
        {"CINSIYET", "K"},        {"MEDENIDURUM", "E"},       {"DOGUMYERI", "İzmir"},
        {"DOGUMTARIHI", "1980-02-29"}, {"IKAMETADRESI", "Alsancak"}, {"GELISTARIH", "2026-12-10"},
        {"GELISSAAT", "14:30:00.000"},
    };
}

struct GuestList {
    testsupport::ScopedWorkDir dir;
    Database db;
    Query guests{&db};
    IncompleteGuestRows marks{guests};

    GuestList()
    {
        db.open("qrt.db");
        db.executeScript("PRAGMA synchronous=OFF;");
        db.executeScript(creationScriptText(), true);
        guests.setSql("SELECT * FROM MISAFIR ORDER BY IDMISAFIR");
        guests.setReadOnly(true);
    }

    void store(const QVariantMap &values)
    {
        QStringList columns, params;
        QVariantMap bound;
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            if (!it.value().isValid())
                continue; // left NULL
            columns << it.key();
            params << ":p" + QString::number(params.size());
            bound[params.last().mid(1)] = it.value();
        }
        db.execute(QString("INSERT INTO MISAFIR(%1) VALUES(%2)").arg(columns.join(','), params.join(',')), bound);
    }
};

} // namespace

class TestIncompleteGuestRows : public QObject {
    Q_OBJECT
private slots:
    // A row is marked when the identity rules refuse it or when the file could not hold one of
    // its letters; the cursor stays on the first row throughout.
    void marks_data()
    {
        QTest::addColumn<QVariantMap>("changes"); // over a complete citizen; an invalid QVariant is NULL
        QTest::addColumn<bool>("incomplete");
        QTest::newRow("complete citizen") << QVariantMap{} << false;
        QTest::newRow("citizen without mother's name") << QVariantMap{{"ANAADI", QVariant()}} << true;
        QTest::newRow("citizen's TC number fails its check") << QVariantMap{{"TCNO", "10000000147"}} << true;
        QTest::newRow("citizen's TC number short") << QVariantMap{{"TCNO", "1000000014"}} << true;
        QTest::newRow("TC number stored as a number")
            << QVariantMap{{"TCNO", Q_INT64_C(10000000146)}} << false;
        QTest::newRow("departed without a departure time") << QVariantMap{{"AYRILISTARIH", "2026-12-12"}} << true;
        QTest::newRow("departed with a departure time")
            << QVariantMap{{"AYRILISTARIH", "2026-12-12"}, {"AYRILISSAAT", "11:00:00.000"}} << false;
        QTest::newRow("foreign guest without TC number")
            << QVariantMap{{"UYRUGU", "DEU"}, {"TCNO", QVariant()}, {"ANAADI", QVariant()}} << false;
        QTest::newRow("foreign guest with a TC number") << QVariantMap{{"UYRUGU", "DEU"}} << true;
        QTest::newRow("nationality in lower case is a citizen") << QVariantMap{{"UYRUGU", "tc"}} << false;
        QTest::newRow("surname the file cannot hold") << QVariantMap{{"SOYADI", "Иванова"}} << true;
        QTest::newRow("address with a control character") << QVariantMap{{"IKAMETADRESI", "Alsancak\x01"}} << true;
    }
    void marks()
    {
        QFETCH(QVariantMap, changes);
        QFETCH(bool, incomplete);
        GuestList list;
        list.store(citizenRow());
        QVariantMap row = citizenRow();
        for (auto it = changes.cbegin(); it != changes.cend(); ++it)
            row[it.key()] = it.value();
        list.store(row);
        list.guests.open();
        list.guests.fetchAll();
        QSignalSpy moves(&list.guests, &Query::currentRowChanged);

        QCOMPARE(list.marks.isIncomplete(1), incomplete);
        QCOMPARE(list.marks.isIncomplete(0), false);
        QCOMPARE(list.guests.row(), 0);
        QCOMPARE(moves.count(), 0);
    }

    // A row the list has not read yet is not marked, and is looked at once it has been read; a
    // list read again is looked at again.
    void rowsReadLaterAreCheckedWhenRead()
    {
        GuestList list;
        list.db.executeScript("BEGIN");
        for (int i = 0; i < 300; ++i)
            list.store(citizenRow());
        QVariantMap lacking = citizenRow();
        lacking["IKAMETADRESI"] = "";
        list.store(lacking);
        list.db.executeScript("COMMIT");
        list.guests.open();
        QVERIFY(!list.guests.isFullyLoaded());
        QVERIFY(list.guests.loadedCount() < 301);

        QCOMPARE(list.marks.isIncomplete(300), false);
        list.guests.fetchAll();
        QCOMPARE(list.marks.isIncomplete(300), true);
        QCOMPARE(list.guests.row(), 0);

        list.db.execute("UPDATE MISAFIR SET IKAMETADRESI='Alsancak' WHERE IKAMETADRESI=''");
        list.guests.refresh();
        list.guests.fetchAll();
        list.marks.forget();
        QCOMPARE(list.marks.isIncomplete(300), false);
    }
};

QTEST_GUILESS_MAIN(TestIncompleteGuestRows)
#include "tst_incompleteguestrows.moc"
