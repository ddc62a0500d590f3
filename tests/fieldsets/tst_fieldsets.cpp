/*
 * Tests Tmyfieldset values and TDataTanimlari, the registry that stores sets by name and hands out
 * copies, optionally picked and ordered by a list of names. Name lookup ignores ASCII letter case.
 * A nameless entry with a label does not end a set, but an all-empty one does. The last test
 * applies a set to the fields of an unopened query, then opens it to check that labels,
 * visibility, widths, masks and display formats took effect.
 */
#include "db/AppError.h"
#include "db/BooleanWords.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "fieldsets/FieldSetRoutines.h"
#include "fieldsets/StandardFieldSets.h"
#include "fieldsets/TDataTanimlari.h"

#include "FieldSetFixture.h"
#include "TestSupport.h"

#include <QtTest>

using namespace fieldsettest;

namespace {

// Stops at the first index that isEndOfSet reports, or at EntryCount. A label-only entry before
// that end adds an empty name.
QStringList fieldNamesOf(const Tmyfieldset &fieldset)
{
    QStringList names;
    for (int i = 0; i < Tmyfieldset::EntryCount && !fieldset.isEndOfSet(i); ++i)
        names << fieldset.alanadi(i);
    return names;
}

} // namespace

class TestFieldSets : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        testsupport::pinTurkishLocale();
        BooleanWords::setWords({"E", "Y", "Yes", "Evet", "1", "True"}, {"H", "N", "No", "Hayır", "0", "False"});
    }

    void valueCopiesAreIndependent()
    {
        Tmyfieldset original = setOf({{"ADI", "ADI", "1", "15"}});
        Tmyfieldset copy = original;
        copy.set(0, TFozellik::etiket, "AD");
        // Copies entry 0 of the copy, with label AD already set, into index 1 of the same set.
        copy.copyEntry(1, copy, 0);
        QCOMPARE(original.etiket(0), QString("ADI"));
        QCOMPARE(copy.alanadi(1), QString("ADI"));
        QCOMPARE(copy.etiket(1), QString("AD"));
        fieldSetTemizle(copy);
        QVERIFY(copy == Tmyfieldset());
        QCOMPARE(original.alanadi(0), QString("ADI"));
        // Index 256 is outside the set and raises AppError rather than returning a text.
        QVERIFY_THROWS_EXCEPTION(AppError, original.get(256, TFozellik::alanadi));
    }

    void lookupIgnoresAsciiCaseUpToTheEndOfTheSet_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::newRow("small letters") << "adi" << 0;
        QTest::newRow("mixed letters") << "SoyAdi" << 1;
        // Found at 3 because the label-only entry at index 2 does not end the set.
        QTest::newRow("behind a label-only entry") << "tcno" << 3;
        // GIZLI sits at 5, behind the all-empty entry at 4, so it is not found.
        QTest::newRow("behind the end of the set") << "GIZLI" << -1;
        // The dotted capital İ is no ASCII letter and is not folded to I.
        QTest::newRow("dotted capital I is no ASCII I") << "ADİ" << -1;
        QTest::newRow("missing") << "UYRUGU" << -1;
    }
    void lookupIgnoresAsciiCaseUpToTheEndOfTheSet()
    {
        QFETCH(QString, name);
        QFETCH(int, index);
        // index 2 has a label only and does not end the set; index 4 is empty and does.
        const Tmyfieldset fieldset = setOf({{"ADI", "", "", ""}, {"SOYADI", "", "", ""}, {"", "ARA", "", ""},
                                            {"TCNO", "", "", ""}, {"", "", "", ""}, {"GIZLI", "", "", ""}});
        QCOMPARE(TDataTanimlari::MyfieldAlanAdiIndexi(name, fieldset), index);
    }

    void registryKeepsItsOwnCopiesUnderExactNames()
    {
        TDataTanimlari registry;
        Tmyfieldset first = setOf({{"ADI", "ADI", "1", "15"}});
        registry.fieldSetEkle("MISAFIR", first);
        first.set(0, TFozellik::etiket, "changed after registering");
        registry.fieldSetEkle("MISAFIR", setOf({{"SOYADI", "SOYADI", "1", "15"}}));

        const Tmyfieldset marker = setOf({{"ONCEKI", "", "", ""}});
        Tmyfieldset fetched = marker;
        // Names are matched exactly, so "misafir" is unknown.
        registry.fieldSetVer("misafir", fetched);
        QVERIFY(fetched == marker); // an unknown name leaves the out set as it was

        registry.fieldSetVer("MISAFIR", fetched);
        QCOMPARE(fieldNamesOf(fetched), QStringList{"SOYADI"}); // the second registration replaced the first
        // Only the fetched copy changes; the next fetch still returns the stored label.
        fetched.set(0, TFozellik::etiket, "changed by a window");
        Tmyfieldset again;
        registry.fieldSetVer("MISAFIR", again);
        QCOMPARE(again.etiket(0), QString("SOYADI"));

        registry.fieldSetEkle("ODAEV", odaevFieldSet());
        registry.fieldSetSil("MISAFIR");
        QVERIFY(!registry.contains("MISAFIR"));
        QVERIFY(registry.contains("ODAEV"));
        registry.Temizle();
        QVERIFY(!registry.contains("ODAEV"));
    }

    void listSelectsAndOrdersEntries_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("commas") << "SOYADI,ADI" << QStringList{"SOYADI", "ADI"};
        QTest::newRow("blanks and letter case") << "soyadi  Adi" << QStringList{"SOYADI", "ADI"};
        // The list is split at commas or blanks, ignores letter case and skips empty or unknown
        // names.
        QTest::newRow("unknown names skipped") << "YOK,TCNO,,ADI," << QStringList{"TCNO", "ADI"};
        QTest::newRow("quotes group an item") << "\"TCNO\" , \"ADI\"" << QStringList{"TCNO", "ADI"};
        // The quotes keep "ADI SOYADI" as one name, which matches no entry, so only TCNO is kept.
        QTest::newRow("quoted item with a blank is one name") << "\"ADI SOYADI\",TCNO" << QStringList{"TCNO"};
    }
    void listSelectsAndOrdersEntries()
    {
        QFETCH(QString, list);
        QFETCH(QStringList, names);
        TDataTanimlari registry;
        Tmyfieldset stored = setOf({{"ADI", "AD", "1", "15"}, {"SOYADI", "SOYAD", "0", "12"}, {"TCNO", "TC", "1", "11"}});
        stored.set(1, TFozellik::sqlexp, "MISAFIR.SOYADI");
        registry.fieldSetEkle("MISAFIR", stored);

        // Prefilled with three entries; two names must leave index 2 empty, which the whole-set
        // comparison below checks.
        Tmyfieldset fetched = setOf({{"X", "X", "1", "1"}, {"Y", "Y", "1", "1"}, {"Z", "Z", "1", "1"}});
        registry.fieldSetVer("MISAFIR", fetched, list);

        QCOMPARE(fieldNamesOf(fetched), names);
        Tmyfieldset expected;
        for (int i = 0; i < names.size(); ++i)
            expected.copyEntry(i, stored, TDataTanimlari::MyfieldAlanAdiIndexi(names[i], stored));
        QVERIFY(fetched == expected); // whole entries, everything behind them empty
    }

    void shownFieldListStopsAtTheFirstNamelessEntry()
    {
        TDataTanimlari registry;
        registry.fieldSetEkle("L", setOf({{"ADI", "", "1", ""}, {"SOYADI", "", "0", ""}, {"TCNO", "", "", ""},
                                          {"UYRUGU", "", "Evet", ""}, {"", "ARA", "1", ""}, {"NOTLAR", "", "1", ""}}));
        // ADI has "1" and UYRUGU has "Evet", so both count as shown; SOYADI "0" and TCNO "" do
        // not. The list ends at the nameless entry at 4 even though it has a label, so NOTLAR is
        // left out.
        QCOMPARE(registry.GosterilenAlanListesiVer("L"), QString("ADI,UYRUGU"));
        QCOMPARE(registry.GosterilenAlanListesiVer("l"), QString());

        registry.fieldSetEkle("MISAFIR", misafirFieldSet());
        const QStringList shown = registry.GosterilenAlanListesiVer("MISAFIR").split(',');
        QCOMPARE(shown.size(), 27);
        QCOMPARE(shown.first(), QString("TESISADI"));
        QCOMPARE(shown.last(), QString("ARACPLAKANO"));

        registry.fieldSetEkle("BOZUK", setOf({{"ADI", "", "belki", ""}}));
        // "belki" is no boolean word, so building the list raises AppError.
        QVERIFY_THROWS_EXCEPTION(AppError, registry.GosterilenAlanListesiVer("BOZUK"));
    }

    void standardSetsEndWhereTheirTablesEnd()
    {
        const Tmyfieldset misafir = misafirFieldSet();
        // The set has 29 entries but lists 27 as shown; the grid test finds the other two as
        // hidden columns.
        QCOMPARE(fieldNamesOf(misafir).size(), 29);
        QStringList formatted;
        for (int i = 0; i < 29; ++i) {
            QVERIFY(misafir.editmaske(i).isEmpty());
            if (!misafir.dispformat(i).isEmpty())
                formatted << misafir.alanadi(i) + "=" + misafir.dispformat(i);
        }
        QCOMPARE(formatted, (QStringList{"GELISSAAT=hh:nn", "AYRILISSAAT=hh:nn"}));
        QCOMPARE(fieldNamesOf(odaevFieldSet()), (QStringList{"TESISADI", "ODAEVNO", "ODAEVACIKLAMA"}));
    }

    void applyingToFieldsWalksToTheEndOfTheSet()
    {
        GuestSchema schema;
        Query query(&schema.db);
        query.setSql(kGuestSql);
        alanlariOlustur(query);
        QVERIFY(!query.isOpen());
        // Preset so the test can see the set clear a mask and leave a label it never reaches.
        query.fieldByName("ADI").setEditMask(">aaa");
        query.fieldByName("SOYADI").setDisplayLabel("SOYADI");

        // adi matches ADI despite its case, YOK matches no field, the label-only entry at 2 does
        // not stop the walk, and the all-empty entry at 5 does, so SOYADI at 6 is never applied.
        Tmyfieldset fieldset = setOf({{"adi", "AD", "0", "20"}, {"YOK", "HIC", "1", "5"}, {"", "ARA", "", ""},
                                      {"NUFUSCILT", "", "", ""}, {"GELISSAAT", "", "", ""}, {"", "", "", ""},
                                      {"SOYADI", "SONRA", "0", "3"}});
        fieldset.set(0, TFozellik::defaultexp, "'Misafir'");
        fieldset.set(3, TFozellik::dispformat, "#,##0");
        fieldset.set(4, TFozellik::dispformat, "hh:nn");
        fieldSetAlanlaraUygula(query, fieldset);

        const Field &adi = query.fieldByName("ADI");
        QCOMPARE(adi.displayLabel(), QString("AD"));
        QVERIFY(!adi.isVisible());
        QCOMPARE(adi.displayWidth(), 20);
        QVERIFY(adi.editMask().isEmpty()); // an empty edit mask clears the old one
        QCOMPARE(adi.defaultExpression(), QString("'Misafir'"));
        QVERIFY(query.fieldByName("NUFUSCILT").isVisible()); // an empty goster leaves it as it was
        QCOMPARE(query.fieldByName("NUFUSCILT").displayFormat(), QString("#,##0"));
        QCOMPARE(query.fieldByName("GELISSAAT").displayFormat(), QString("hh:nn"));
        QCOMPARE(query.fieldByName("SOYADI").displayLabel(), QString("SOYADI")); // behind the end

        query.open();
        // Under the pinned Turkish locale, 1234 with "#,##0" shows a dot as the thousands
        // separator, and "hh:nn" cuts 09:05:41.500 to hours and minutes.
        QCOMPARE(query.fieldByName("NUFUSCILT").displayText(), QString("1.234"));
        QCOMPARE(query.fieldByName("GELISSAAT").displayText(), QString("09:05"));
        QCOMPARE(adi.displayLabel(), QString("AD")); // settings made before opening stay in force
    }
};

QTEST_MAIN(TestFieldSets)
#include "tst_fieldsets.moc"
