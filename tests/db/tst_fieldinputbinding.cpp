#include "DbFixture.h"
#include "controls/EditorBinding.h"
#include "db/Query.h"

#include <QLineEdit>
#include <QtTest>

// What an operator types into an editor bound to a field: no more than the column holds.
class TestFieldInputBinding : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::pinTurkishLocale(); }

    // An editor bound to a text field takes no more characters than the column holds; a typed
    // time may use a dot.
    void boundLineEditKeepsToTheColumnSize()
    {
        DbFixture f;
        Query q(&f.db);
        q.setSql("SELECT * FROM ODAEV ORDER BY IDODAEV");
        QLineEdit number;
        QLineEdit id;
        EditorBinding binding;
        binding.bind(&number, "ODAEVNO");
        binding.bind(&id, "IDODAEV");
        binding.setQuery(&q);
        q.open();
        QCOMPARE(number.maxLength(), 15);
        QCOMPARE(id.maxLength(), 32767);
        number.selectAll();
        QTest::keyClicks(&number, "10110110110110110110110110");
        QCOMPARE(number.text(), QString("101101101101101"));
        q.post();
        QCOMPARE(f.db.scalar("SELECT ODAEVNO FROM ODAEV WHERE IDODAEV=1").toString(), QString("101101101101101"));
    }
};

QTEST_MAIN(TestFieldInputBinding)
#include "tst_fieldinputbinding.moc"
