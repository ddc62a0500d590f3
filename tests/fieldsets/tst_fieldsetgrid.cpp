// Field sets applied to the grid: its columns, titles, widths and what it hides, and texts of
// a set that cannot be read stop the application to the grid as they do to the fields.
#include "controls/DbGrid.h"
#include "controls/FieldSetGrid.h"
#include "db/AppError.h"
#include "db/BooleanWords.h"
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

// Keeps the header texts of unhidden columns in column order. Hidden columns are left out here but
// still counted by columnCount.
QStringList visibleTitles(const DbGrid &grid)
{
    QStringList titles;
    for (int column = 0; column < grid.model()->columnCount(); ++column) {
        if (!grid.isColumnHidden(column))
            titles << grid.model()->headerData(column, Qt::Horizontal).toString();
    }
    return titles;
}

// Finds the field's column by name and returns the text of that cell in the given row.
QString cellText(const DbGrid &grid, int row, const QString &fieldName)
{
    const int column = grid.model()->columnOfField(fieldName);
    return grid.model()->data(grid.model()->index(row, column)).toString();
}

} // namespace

class TestFieldSetGrid : public QObject {
    Q_OBJECT
private slots:
    // Texts in neither word list, such as "x", "belki" or "olur", cannot be read as booleans; the
    // error rows below rely on that.
    void initTestCase()
    {
        testsupport::pinTurkishLocale();
        BooleanWords::setWords({"E", "Y", "Yes", "Evet", "1", "True"}, {"H", "N", "No", "Hayır", "0", "False"});
    }

    void unreadableTextsStopTheApplication_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("property");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("inGrid");
        QTest::addColumn<QString>("message");
        QTest::newRow("goster") << "ADI" << int(TFozellik::goster) << "x" << false
                                << "'x' is not a valid boolean value";
        // The second character is a capital letter O, not a zero. The next row shows that a
        // decimal comma is no integer either, even under the Turkish locale.
        QTest::newRow("genislik letter O") << "ADI" << int(TFozellik::genislik) << "1O" << false
                                           << "'1O' is not a valid integer value";
        QTest::newRow("genislik fraction") << "ADI" << int(TFozellik::genislik) << "12,5" << false
                                           << "'12,5' is not a valid integer value";
        QTest::newRow("dispformat on text") << "ADI" << int(TFozellik::dispformat) << "0.00" << false
                                            << "Invalid type conversion";
        QTest::newRow("dispformat on boolean") << "TESISAKTIF" << int(TFozellik::dispformat) << "0" << false
                                               << "Invalid type conversion";
        QTest::newRow("goster in grid") << "ADI" << int(TFozellik::goster) << "belki" << true
                                        << "'belki' is not a valid boolean value";
        QTest::newRow("usercanmodify in grid") << "ADI" << int(TFozellik::usercanmodify) << "olur" << true
                                               << "'olur' is not a valid boolean value";
    }
    void unreadableTextsStopTheApplication()
    {
        QFETCH(QString, field);
        QFETCH(int, property);
        QFETCH(QString, text);
        QFETCH(bool, inGrid);
        QFETCH(QString, message);
        GuestSchema schema;
        Query query(&schema.db);
        query.setSql(kGuestSql);
        alanlariOlustur(query);
        DbGrid grid;
        grid.setQuery(&query);
        // The grid starts with no columns, so the end of the test can tell that nothing was added.
        grid.clearColumns();
        // The field under test is entry 0 and SOYADI is entry 1. After an error at entry 0, SOYADI
        // must keep its own label and have no grid column, so the failure also stops the entries
        // behind it.
        Tmyfieldset fieldset = setOf({{field, "", "1", ""}, {"SOYADI", "SOYAD", "1", ""}});
        // The data column is an int, so the property is cast back to the enum here.
        fieldset.set(0, TFozellik(property), text);
        try {
            if (inGrid)
                fieldSetGrideUygula(grid, fieldset, query);
            else
                fieldSetAlanlaraUygula(query, fieldset);
            QFAIL("no error raised");
        } catch (const AppError &error) {
            QCOMPARE(error.originalText(), message);
        }
        QCOMPARE(query.fieldByName("SOYADI").displayLabel(), QString("SOYADI"));
        QCOMPARE(grid.model()->columnOfField("SOYADI"), -1);
    }

    void guestListShowsTheMisafirSet()
    {
        GuestSchema schema;
        TDataTanimlari registry;
        registry.fieldSetEkle("MISAFIR", misafirFieldSet());
        Query query(&schema.db);
        query.setSql(kGuestSql);
        DbGrid grid;
        grid.setQuery(&query);

        // The set returned for MISAFIR must equal the registered one; the query is opened only
        // after the set is applied.
        const Tmyfieldset kept = applyFieldSetFirstShow(registry, "MISAFIR", query, &grid);
        QVERIFY(kept == misafirFieldSet());
        query.open();
        grid.resize(1200, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));

        const QStringList expectedTitles{
            "TESIS ADI", "ODA/EV NO", "ADI", "SOYADI", "UYRUGU", "GELIS TARIH", "GELIS SAAT",
            "AYRILIS TARIH", "AYRILIS SAAT", "TC NO", "KIMLIK TURU", "KIMLIK SERINO", "BABAADI",
            "ANAADI", "DOGUM YERI", "DOGUM TARIHI", "NUFUS IL", "NUFUS ILCE", "NUFUS MAH",
            "NUFUS CILT", "AILE SIRANO", "NUFUS SIRANO", "CINSIYET", "MEDENI DURUM", "IKAMET ADRESI",
            "MESLEGI", "ARAC PLAKANO"};
        // The second pass runs after a close and reopen and checks that columns, titles, hiding
        // and formats survive it.
        for (int pass = 0; pass < 2; ++pass) {
            // 29 columns: 27 visible titles plus the two hidden columns 27 and 28.
            QCOMPARE(grid.model()->columnCount(), 29);
            QCOMPARE(visibleTitles(grid), expectedTitles);
            QVERIFY(grid.isColumnHidden(27));
            QVERIFY(grid.isColumnHidden(28));
            QCOMPARE(grid.model()->headerData(27, Qt::Horizontal).toString(), QString("ODA/EV ACIKLAMA"));
            QCOMPARE(grid.model()->headerData(28, Qt::Horizontal).toString(), QString("ODA/EV"));
            // The stored time 09:05:41.500 is shown through the set's hh:nn format.
            QCOMPARE(cellText(grid, 0, "GELISSAAT"), QString("09:05"));
            QCOMPARE(cellText(grid, 0, "AYRILISSAAT"), QString("11:30"));
            QCOMPARE(cellText(grid, 0, "TESISADI"), QString("Otel Güneş"));
            // Widths are given in characters: 15 for ADI and 6 for GELISSAAT.
            QCOMPARE(grid.columnWidth(grid.model()->columnOfField("ADI")), grid.columnWidthForCharacters(15));
            QCOMPARE(grid.columnWidth(grid.model()->columnOfField("GELISSAAT")), grid.columnWidthForCharacters(6));
            QVERIFY(!query.fieldByName("NOTLAR").isVisible()); // fields the set does not name stay hidden
            QVERIFY(!query.fieldByName("IDMISAFIR").isVisible());
            QVERIFY(query.fieldByName("TCNO").isVisible());
            QCOMPARE(query.fieldByName("DOGUMTARIHI").displayLabel(), QString("DOGUM TARIHI"));
            query.close(); // the frame closes its query when left and reopens it when shown again
            query.open();
        }
    }

    void gridBuilderKeepsEntryOrderAndLooksAtEveryEntry()
    {
        GuestSchema schema;
        Query query(&schema.db);
        query.setSql(kGuestSql);
        alanlariOlustur(query);
        DbGrid grid;
        grid.setQuery(&query);
        grid.clearColumns();
        // Expected result: ADI is shown, SOYADI has goster "0", NOTLAR has an empty goster and
        // gets no column, TCNO has no label, and YOK names no field so it gets no column.
        Tmyfieldset fieldset = setOf({{"ADI", "AD", "1", ""}, {"SOYADI", "SOYAD", "0", ""}, {"NOTLAR", "NOT", "", ""},
                                      {"TCNO", "", "1", ""}, {"YOK", "YOK", "1", ""}});
        fieldset.set(3, TFozellik::usercanmodify, "0");
        fieldset.set(0, TFozellik::usercanmodify, "1");
        // Reached only if the builder keeps reading past empty entries; CINSIYET ends up as the
        // last column.
        fieldset.set(200, TFozellik::alanadi, "CINSIYET"); // far behind the end of the set
        fieldset.set(200, TFozellik::goster, "1");
        fieldSetGrideUygula(grid, fieldset, query);
        query.open();

        const QList<GridColumn> &columns = grid.model()->columns();
        QStringList fields;
        for (const GridColumn &column : columns)
            fields << column.fieldName;
        QCOMPARE(fields, (QStringList{"ADI", "SOYADI", "TCNO", "CINSIYET"}));
        QVERIFY(!grid.isColumnHidden(0));
        QVERIFY(grid.isColumnHidden(1)); // goster "0" keeps its place, hidden
        QCOMPARE(columns[2].title, QString()); // an empty label gives an empty title
        QVERIFY(grid.model()->flags(grid.model()->index(0, 0)) & Qt::ItemIsEditable);
        QVERIFY(!(grid.model()->flags(grid.model()->index(0, 2)) & Qt::ItemIsEditable));
        // TCNO is a numeric column, so it is right-aligned, and its title takes the same
        // alignment.
        QCOMPARE(columns[2].alignment & Qt::AlignRight, Qt::AlignRight); // the number field's alignment
        QCOMPARE(columns[2].titleAlignment, columns[2].alignment);
    }

    void unknownSetHidesEverything()
    {
        GuestSchema schema;
        TDataTanimlari registry;
        registry.fieldSetEkle("MISAFIR", misafirFieldSet());
        Query query(&schema.db);
        query.setSql(kGuestSql);
        DbGrid grid;
        grid.setQuery(&query);
        grid.addColumn({"ADI", "ADI", true, false, Qt::AlignLeft, Qt::AlignLeft});

        // Names are matched exactly, so "Misafir" finds nothing. The empty set removes the column
        // added above and hides every field.
        const Tmyfieldset kept = applyFieldSetFirstShow(registry, "Misafir", query, &grid);
        QVERIFY(kept == Tmyfieldset());
        QCOMPARE(grid.model()->columnCount(), 0);
        for (int i = 0; i < query.fieldCount(); ++i)
            QVERIFY(!query.field(i)->isVisible());
    }

    void roomPickerFieldsFromTheOdaevSet()
    {
        GuestSchema schema;
        TDataTanimlari registry;
        registry.fieldSetEkle("ODAEV", odaevFieldSet());
        Query rooms(&schema.db);
        rooms.setSql("SELECT * FROM ODAEV LEFT JOIN TESISLER ON ODAEV._IDTESISLER=TESISLER.IDTESISLER"
                     " ORDER BY TESISAKTIF,TESISADI,ODAEVNO");
        // With no grid only the fields are set. The visible list below follows the query's field
        // order, ODAEV columns before TESISLER, not the set's order of TESISADI first.
        applyFieldSetFirstShow(registry, "ODAEV", rooms, nullptr);
        QStringList visible;
        for (int i = 0; i < rooms.fieldCount(); ++i) {
            if (rooms.field(i)->isVisible())
                visible << rooms.field(i)->displayLabel() + "/" + QString::number(rooms.field(i)->displayWidth());
        }
        QCOMPARE(visible, (QStringList{"ODA/EV NO/10", "ODA/EV ACIKLAMA/15", "TESIS ADI/10"}));
    }
};

// A GUI application is needed because the grid is shown on screen.
QTEST_MAIN(TestFieldSetGrid)
#include "tst_fieldsetgrid.moc"
