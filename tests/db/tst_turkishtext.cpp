// Turkish order and case-blind matching, whatever language the session speaks: CTest runs this
// test under LANG/LC_ALL en_US.UTF-8, C and tr_TR.UTF-8. Nothing here pins the locale.
#include "DbFixture.h"
#include "SessionLocale.h"
#include "db/Query.h"
#include "filter/TVrnFiltreMetniCozucu2.h"
#include "privacy/PersonSearch.h"

#include <QtTest>
#include <clocale>

namespace {

// Turkish order: C before Ç, ı before i, S before Ş; case does not count.
const QStringList kTurkishOrder = {"Cagri", "Can", "Çağan", "Çağla", "Çağrı", "ılgaz", "Irmak", "ışık", "istanbul",
                                   "İzmir", "Osman", "Ömer", "Sarp", "Şule", "Umut", "Ümit"};

// Gives the names in an order that is neither Turkish nor reversed Turkish. For the sixteen names
// of kTurkishOrder, reversing gives Ümit, Umut, Şule, Sarp, Ömer, Osman and so on, and rotating by
// five then starts the list at Osman and moves those first five to its end. The list must hold at
// least five names for the rotation.
QStringList shuffled(QStringList names)
{
    std::reverse(names.begin(), names.end());
    std::rotate(names.begin(), names.begin() + 5, names.end());
    return names;
}

// Each name becomes one stay in room 1, bound as a parameter so that a quote or Turkish letter in
// a name reaches the engine unchanged.
void insertNames(DbFixture &f, const QStringList &names)
{
    for (const QString &name : names)
        f.db.execute("INSERT INTO MISAFIR(_IDODAEV,ADI) VALUES (1,:adi)", {{"adi", name}});
}

// Both sides are bound, so a NULL or a number reaches LIKE as that value rather than as text in
// the statement.
QVariant likeResult(Database &db, const QVariant &text, const QVariant &pattern)
{
    return db.scalar("SELECT :text LIKE :pattern", {{"text", text}, {"pattern", pattern}});
}

} // namespace

class TestTurkishText : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::verifySessionLocale(); }

    void titleSortIsTurkishInTheEngineAndInMemory_data()
    {
        QTest::addColumn<bool>("windowed");
        QTest::newRow("engine (windowed list)") << true;
        QTest::newRow("rows held in memory") << false;
    }
    void titleSortIsTurkishInTheEngineAndInMemory()
    {
        QFETCH(bool, windowed);
        DbFixture f;
        // The fixture's own stays are removed so that only the names inserted here are compared.
        f.db.execute("DELETE FROM MISAFIR");
        insertNames(f, shuffled(kTurkishOrder));
        Query q(&f.db);
        // Ordering by key descending makes the opening order differ from the Turkish one, so the
        // title sort has to reorder the rows.
        q.setSql("SELECT * FROM MISAFIR LEFT JOIN ODAEV ON ODAEV.IDODAEV=MISAFIR._IDODAEV ORDER BY IDMISAFIR DESC");
        q.setRowWindow(windowed);
        q.open();
        QCOMPARE(q.isWindowed(), windowed);
        // The ordering is set on the open query, as a title click does: a windowed query sorts in
        // the engine, a held one sorts its rows in memory, and both must give kTurkishOrder.
        q.setSortOrder("ADI:A");
        QStringList names;
        for (q.first(); !q.isEof(); q.next())
            names << q.fieldByName("ADI").asString();
        QCOMPARE(names, kTurkishOrder);
    }

    void likeFoldsCaseByTurkishRules_data()
    {
        QTest::addColumn<QVariant>("text");
        QTest::addColumn<QVariant>("pattern");
        QTest::addColumn<QVariant>("expected");
        const QVariant yes(1), no(0), null;
        QTest::newRow("YIL finds Yıldırım") << QVariant("Yıldırım") << QVariant("%YIL%") << yes;
        QTest::newRow("YILDIRIM finds Yıldırım") << QVariant("Yıldırım") << QVariant("%YILDIRIM%") << yes;
        QTest::newRow("yıl finds YILDIRIM") << QVariant("YILDIRIM") << QVariant("%yıl%") << yes;
        QTest::newRow("yıl finds Yıldırım") << QVariant("Yıldırım") << QVariant("%yıl%") << yes;
        QTest::newRow("MÜLL finds Müller") << QVariant("Müller") << QVariant("%MÜLL%") << yes;
        QTest::newRow("müll finds MÜLLER") << QVariant("MÜLLER") << QVariant("%müll%") << yes;
        QTest::newRow("İST finds istanbul") << QVariant("istanbul") << QVariant("İST%") << yes;
        QTest::newRow("ist finds İSTANBUL") << QVariant("İSTANBUL") << QVariant("ist%") << yes;
        QTest::newRow("ÇĞÖŞÜ finds çğöşü") << QVariant("açğöşüz") << QVariant("%ÇĞÖŞÜ%") << yes;
        QTest::newRow("çğöşü finds ÇĞÖŞÜ") << QVariant("AÇĞÖŞÜZ") << QVariant("%çğöşü%") << yes;
        // What the engine's own LIKE found stays found: a foreign name typed on a Turkish keyboard.
        QTest::newRow("william finds WILLIAM") << QVariant("WILLIAM") << QVariant("%william%") << yes;
        QTest::newRow("yil does not find Yıldırım") << QVariant("Yıldırım") << QVariant("%yil%") << no;
        // Without a wildcard the whole text must match, and dotless ı is a different letter from
        // dotted i, so this does not match.
        QTest::newRow("ılgaz does not find ilgaz") << QVariant("ilgaz") << QVariant("ılgaz") << no;
        QTest::newRow("c does not find ç") << QVariant("Çınar") << QVariant("c%") << no;
        QTest::newRow("different letters") << QVariant("Ahmet") << QVariant("%mehmet%") << no;
        QTest::newRow("% matches nothing too") << QVariant("") << QVariant("%") << yes;
        QTest::newRow("_ is one Turkish letter") << QVariant("Şule") << QVariant("_ULE") << yes;
        QTest::newRow("_ is not two letters") << QVariant("Şule") << QVariant("_LE") << no;
        // The pattern has no wildcard, so it must cover the whole text; a prefix alone does not
        // match.
        QTest::newRow("no wildcard: the whole text") << QVariant("Işık Otel") << QVariant("IŞIK") << no;
        QTest::newRow("% inside") << QVariant("Işık Otel") << QVariant("ış%tel") << yes;
        // The first % must give back letters: taking all three a's would leave nothing for the
        // final "ab".
        QTest::newRow("backtracking %") << QVariant("aaab") << QVariant("%a%ab") << yes;
        QTest::newRow("NULL text") << null << QVariant("%a%") << null;
        QTest::newRow("NULL pattern") << QVariant("a") << null << null;
        // The number is compared as its text "2017", which contains "01".
        QTest::newRow("numbers as text") << QVariant(2017) << QVariant("%01%") << yes;
    }
    void likeFoldsCaseByTurkishRules()
    {
        QFETCH(QVariant, text);
        QFETCH(QVariant, pattern);
        QFETCH(QVariant, expected);
        DbFixture f;
        const QVariant result = likeResult(f.db, text, pattern);
        // Nullness is compared first because a null result read with toInt gives 0 and would pass
        // as "no".
        QCOMPARE(result.isNull(), expected.isNull());
        if (!expected.isNull())
            QCOMPARE(result.toInt(), expected.toInt());
        // Only a non-null expected result is negated, since NOT LIKE on a NULL operand stays NULL.
        if (!expected.isNull()) { // NOT LIKE is the opposite, NULL stays NULL
            const QVariant negated = f.db.scalar("SELECT :text NOT LIKE :pattern", {{"text", text}, {"pattern", pattern}});
            QCOMPARE(negated.toInt(), 1 - expected.toInt());
        }
    }

    void likeEscapeMakesAWildcardPlain()
    {
        DbFixture f;
        // With ! as escape, "!%" is a plain percent sign, so the pattern asks for the literal
        // "%100%" followed by anything.
        QCOMPARE(f.db.scalar("SELECT '%100% IŞIK' LIKE '!%100!%%' ESCAPE '!'").toInt(), 1);
        // The text must start with a literal percent sign, so "x100y" fails even though it
        // contains 100.
        QCOMPARE(f.db.scalar("SELECT 'x100y' LIKE '!%100!%' ESCAPE '!'").toInt(), 0);
        QCOMPARE(f.db.scalar("SELECT 'a_b' LIKE 'A!_B' ESCAPE '!'").toInt(), 1);
        QCOMPARE(f.db.scalar("SELECT 'axb' LIKE 'A!_B' ESCAPE '!'").toInt(), 0);
        // An escape of more than one character is refused with an exception instead of a result.
        QVERIFY_THROWS_EXCEPTION(std::exception, f.db.scalar("SELECT 'a' LIKE 'a' ESCAPE 'xy'"));
    }

    // The filter bar's statement, as the guest list runs it, finds the stays by Turkish rules.
    void filterBarFindsSurnamesWhateverTheCase_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("YIL") << "YIL" << QStringList{"Yıldırım", "YILMAZ"};
        QTest::newRow("YILDIRIM") << "YILDIRIM" << QStringList{"Yıldırım"};
        QTest::newRow("yıl") << "yıl" << QStringList{"Yıldırım", "YILMAZ"};
        QTest::newRow("MÜLL") << "MÜLL" << QStringList{"Müller"};
        // "Christa" contains "ist" inside the word, so a plain cell value matches anywhere in the
        // name.
        QTest::newRow("ist") << "ist" << QStringList{"İSTEK", "Christa"};
        // A leading ! negates the match: every name without "yıl" under Turkish folding is found.
        QTest::newRow("!yıl") << "!yıl" << QStringList{"Müller", "İSTEK", "Christa"};
        QTest::newRow("own wildcards") << "Y%M" << QStringList{"Yıldırım"};
        // "?" asks for an empty name, and every inserted stay has one, so nothing is found.
        QTest::newRow("? is NULL") << "?" << QStringList{};
    }
    void filterBarFindsSurnamesWhateverTheCase()
    {
        QFETCH(QString, cell);
        QFETCH(QStringList, found);
        DbFixture f;
        f.db.execute("DELETE FROM MISAFIR");
        insertNames(f, {"Yıldırım", "Müller", "YILMAZ", "İSTEK", "Christa"});
        TVrnFiltreMetniCozucu2 parser;
        parser.filterval = cell;
        parser.fieldtype = FieldType::String;
        parser.fieldname = "ADI";
        parser.coz();
        Query q(&f.db);
        q.setSql("SELECT * FROM MISAFIR WHERE (&filter) ORDER BY IDMISAFIR");
        q.setMacro("filter", parser.sqlSarti());
        q.open();
        // The statement orders by key, so the expected lists follow the insertion order above.
        QStringList names;
        for (q.first(); !q.isEof(); q.next())
            names << q.fieldByName("ADI").asString();
        QCOMPARE(names, found);
    }

    void personSearchFoldsTheTurkishWay_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("same");
        QTest::newRow("yıldırım / YILDIRIM") << "yıldırım" << "YILDIRIM" << true;
        QTest::newRow("istek / İSTEK") << "istek" << "İSTEK" << true;
        QTest::newRow("müller / MÜLLER") << "müller" << "MÜLLER" << true;
        QTest::newRow("çağrı / ÇAĞRI") << "çağrı" << "ÇAĞRI" << true;
        QTest::newRow("yildirim / YILDIRIM") << "yildirim" << "YILDIRIM" << false;
    }
    void personSearchFoldsTheTurkishWay()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(bool, same);
        // Folding the typed and the stored text must agree in memory first; the engine check below
        // then compares the engine's KV_KATLA of the stored text with the in-memory fold of the
        // typed text, so both sides fold the same way.
        QCOMPARE(PersonSearch::fold(typed) == PersonSearch::fold(stored), same);
        DbFixture f;
        // KV_KATLA exists in the engine only after this registration, so the scalar below depends
        // on it.
        PersonSearch::registerFolding(f.db);
        QCOMPARE(f.db.scalar("SELECT KV_KATLA(:stored)=:typed",
                             {{"stored", stored}, {"typed", PersonSearch::fold(typed)}}).toBool(), same);
    }
};

QTEST_MAIN(TestTurkishText)
#include "tst_turkishtext.moc"
