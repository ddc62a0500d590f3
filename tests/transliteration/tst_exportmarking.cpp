// Rows stored before the save check refused such characters: the export window marks them like
// incomplete rows, while the file still carries them with "?".
#include "datamodule/Tdm1.h"
#include "db/Database.h"
#include "db/ErrorSink.h"
#include "messages/MessageBoxes.h"
#include "forms/TFormAyar.h"
#include "forms/TFormXmlKaydet.h"
#include "notice/TransientMessage.h"

#include "TestSupport.h"

#include <QtTest>

// Each case stores one value in one column of a single complete guest and checks whether the
// export window marks that guest's row as incomplete, just as it marks a row with a missing field.
class TestExportMarking : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { testsupport::pinTurkishLocale(); }

    void rowsTheFileCannotHoldAreMarked_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("marked");
        // Letters inside the Latin-5 code page, Turkish or not, leave the row unmarked.
        QTest::newRow("Turkish letters") << "SOYADI" << "Çağlayan Işık" << false;
        QTest::newRow("Latin-5 letters") << "IKAMETADRESI" << "Ørstedsvej 3, Århus" << false;
        QTest::newRow("Cyrillic surname") << "SOYADI" << "Иванова" << true;
        QTest::newRow("Polish given name") << "ADI" << "Łucja" << true;
        // S followed by a combining cedilla is marked: the cedilla on its own is outside the page,
        // even though composing the pair would give Ş.
        QTest::newRow("decomposed Turkish letter") << "DOGUMYERI" << QStringLiteral("S\u0327ile") << true;
        QTest::newRow("plate") << "ARACPLAKANO" << "Þ 123" << true;
        // The notes never go into the file.
        QTest::newRow("notes") << "NOTLAR" << "Иванова" << false;
    }

    void rowsTheFileCannotHoldAreMarked()
    {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(bool, marked);
        testsupport::ScopedWorkDir dir;
        // Every message box is answered Ok and every transient message is dropped, so nothing
        // waits for an operator while the window opens.
        MessageBoxes::ScopedPresenter boxes{[](const MessageBoxes::Request &) { return QMessageBox::Ok; }};
        ScopedMesajGosterHook flashes{[](const QString &, const QString &) {}};
        Tdm1 module;
        Database &db = *module.dbMain();
        // The guest's _IDODAEV refers to room 1, which itself belongs to facility 1, so both rows
        // must exist first.
        db.execute("INSERT INTO TESISLER (IDTESISLER,TESISKODU,TESISBOLGE,TESISADI) VALUES (1,5,'P','Deniz Otel')");
        db.execute("INSERT INTO ODAEV (IDODAEV,_IDTESISLER,ODAEVNO) VALUES (1,1,'7')");
        // A complete foreign guest staying today.
        db.execute("INSERT INTO MISAFIR (_IDODAEV,KIMLIKTURU,KIMLIKSERINO,UYRUGU,ADI,SOYADI,BABAADI,CINSIYET,"
                   "MEDENIDURUM,DOGUMYERI,DOGUMTARIHI,IKAMETADRESI,GELISTARIH,GELISSAAT) VALUES "
                   "(1,'P','RU1','RUS','Anna','Petrova','Ivan','K','B','Moskva','1980-01-02','Tverskaya 1',"
                   "DATE('now','localtime'),'10:00:00.000')");
        // A placeholder cannot name a column, so the column from the data table is put into the
        // text, while the value itself is still bound.
        db.execute(QString("UPDATE MISAFIR SET %1=:v").arg(column), {{"v", value}});
        TFormAyar settings{module.dbMain(), module.il_db()};
        TFormXmlKaydet form{module.dbMain(), module.il_db(), module.FDT(), &settings};
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Row 0 is the only guest, the one inserted above.
        QCOMPARE(form.satirEksik(0), marked);
        form.close();
    }
};

QTEST_MAIN(TestExportMarking)
#include "tst_exportmarking.moc"
