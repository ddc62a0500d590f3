#include "TestSupport.h"
#include "db/Database.h"
#include "presence/PresentOnDay.h"

#include <QtTest>

class TestPresentOnDay : public QObject {
    Q_OBJECT
private slots:
    // One stay asked about one day: the arrival day counts, the departure day does not, a stay
    // without a departure (or with one that is not a date) goes on, and a stay that ends on the
    // day it begins still counts on that day.
    void presence_data()
    {
        QTest::addColumn<QVariant>("arrival");
        QTest::addColumn<QVariant>("departure");
        QTest::addColumn<QString>("day");
        QTest::addColumn<bool>("present");
        const QVariant none;
        QTest::newRow("arrival day") << QVariant("2026-12-10") << QVariant("2026-12-12") << "2026-12-10" << true;
        QTest::newRow("last night") << QVariant("2026-12-10") << QVariant("2026-12-12") << "2026-12-11" << true;
        QTest::newRow("departure day") << QVariant("2026-12-10") << QVariant("2026-12-12") << "2026-12-12" << false;
        QTest::newRow("day before arrival") << QVariant("2026-12-10") << QVariant("2026-12-12") << "2026-12-09" << false;
        QTest::newRow("leaves the day of arrival") << QVariant("2026-12-10") << QVariant("2026-12-10") << "2026-12-10" << true;
        QTest::newRow("day after a same-day stay") << QVariant("2026-12-10") << QVariant("2026-12-10") << "2026-12-11" << false;
        QTest::newRow("no departure, a year on") << QVariant("2026-12-10") << none << "2027-12-10" << true;
        QTest::newRow("no departure, before arrival") << QVariant("2026-12-10") << none << "2026-12-09" << false;
        QTest::newRow("departure not a date") << QVariant("2026-12-10") << QVariant("yarın") << "2026-12-20" << true;
        QTest::newRow("over the year's end") << QVariant("2026-12-31") << QVariant("2027-01-02") << "2027-01-01" << true;
        QTest::newRow("over a leap day") << QVariant("2028-02-28") << QVariant("2028-03-01") << "2028-02-29" << true;
    }
    void presence()
    {
        QFETCH(QVariant, arrival);
        QFETCH(QVariant, departure);
        QFETCH(QString, day);
        QFETCH(bool, present);
        testsupport::ScopedWorkDir dir;
        Database db;
        db.open("qrt.db");
        db.executeScript("CREATE TABLE MISAFIR(IDMISAFIR INTEGER PRIMARY KEY, GELISTARIH DATE, AYRILISTARIH DATE)");
        db.execute("INSERT INTO MISAFIR(GELISTARIH,AYRILISTARIH) VALUES(:g,:a)", {{"g", arrival}, {"a", departure}});
        const QVariantMap onDay{{"tarih", day}};
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM MISAFIR WHERE " + PresentOnDay::condition(), onDay).toInt(),
                 present ? 1 : 0);
        // Qualified by an alias and with the day given as an expression, the condition holds alike.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM MISAFIR M WHERE " + PresentOnDay::condition("DATE(:tarih)", "M"), onDay)
                     .toInt(),
                 present ? 1 : 0);
    }
};

QTEST_GUILESS_MAIN(TestPresentOnDay)
#include "tst_presentonday.moc"
