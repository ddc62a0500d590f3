// The lookup list's Turkish matching of typed letters, whatever language the session speaks:
// CTest runs this test under LANG/LC_ALL en_US.UTF-8, C and tr_TR.UTF-8. Nothing here pins the
// locale.
#include "DbFixture.h"
#include "SessionLocale.h"
#include "controls/DbLookupComboBox.h"
#include "db/Query.h"

#include <QtTest>

class TestTurkishLookupList : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::verifySessionLocale(); }

    // The lookup list finds a row by typed letters the Turkish way.
    void lookupListFindsByTurkishLetters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("tür") << "tür" << "TÜRKİYE";
        QTest::newRow("ır") << "ır" << "IRAK";
        QTest::newRow("ita") << "ita" << "ITALY";
        QTest::newRow("şili") << "şili" << "ŞİLİ";
    }
    void lookupListFindsByTurkishLetters()
    {
        QFETCH(QString, typed);
        QFETCH(QString, chosen);
        DbFixture f;
        f.db.executeScript("CREATE TABLE UYRUK(UYRUKKODU VARCHAR(3), UYRUKADI VARCHAR(40));"
                           "INSERT INTO UYRUK VALUES ('TC','TÜRKİYE'),('IRQ','IRAK'),('ITA','ITALY'),('CHL','ŞİLİ');");
        Query list(&f.db);
        list.setSql("SELECT * FROM UYRUK");
        list.open();
        list.fetchAll();
        DbLookupComboBox box;
        box.fillFrom(list, "UYRUKKODU", {"UYRUKADI"}, "UYRUKADI");
        box.show();
        // Key by key, Turkish letters too (keyClicks takes only Latin-1).
        for (const QChar c : typed)
            QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QCOMPARE(box.currentText(), chosen);
    }
};

QTEST_MAIN(TestTurkishLookupList)
#include "tst_turkishlookuplist.moc"
