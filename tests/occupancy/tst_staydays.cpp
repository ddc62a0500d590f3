// The days of a stay: presence and nights as the register counts them, and Turkish country names.
#include "occupancy/CountryNames.h"
#include "occupancy/StayDays.h"

#include "TestSupport.h"

#include <QtTest>

class TestStayDays : public QObject {
    Q_OBJECT
private slots:
    void presenceAndNights_data();
    void presenceAndNights();
    void nightsInRange_data();
    void nightsInRange();
    void turkishCountryNames_data();
    void turkishCountryNames();
};

namespace {
// Reads an ISO date such as "2026-11-05"; a null pointer gives an invalid QDate, and so does any
// text QDate::fromString cannot parse.
QDate d(const char *text)
{
    return text ? QDate::fromString(QLatin1String(text), Qt::ISODate) : QDate();
}
} // namespace

// The rows pin the day rule: a guest is present from the arrival day up to the day before
// departure and spends each of those nights. A stay from 5 to 8 November therefore has the nights
// of the 5th, 6th and 7th and nothing on the 8th, and an invalid departure leaves the stay open.
void TestStayDays::presenceAndNights_data()
{
    QTest::addColumn<QDate>("arrival");
    QTest::addColumn<QDate>("departure");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("night");
    QTest::newRow("arrival day") << d("2026-11-05") << d("2026-11-08") << d("2026-11-05") << true << true;
    QTest::newRow("day before departure") << d("2026-11-05") << d("2026-11-08") << d("2026-11-07") << true << true;
    QTest::newRow("departure day") << d("2026-11-05") << d("2026-11-08") << d("2026-11-08") << false << false;
    QTest::newRow("before arrival") << d("2026-11-05") << d("2026-11-08") << d("2026-11-04") << false << false;
    // Arriving and leaving on one day counts the guest as present but gives no night.
    QTest::newRow("same-day stay") << d("2026-11-05") << d("2026-11-05") << d("2026-11-05") << true << false;
    QTest::newRow("open stay, later day") << d("2026-11-05") << QDate() << d("2027-02-01") << true << true;
    // A departure earlier than the arrival is read as a one-night stay: the arrival day is present
    // with its night, and the next day is neither.
    QTest::newRow("departure typed before arrival") << d("2026-11-05") << d("2026-11-01") << d("2026-11-05") << true << true;
    QTest::newRow("departure typed before arrival, next day") << d("2026-11-05") << d("2026-11-01") << d("2026-11-06")
                                                                << false << false;
}

void TestStayDays::presenceAndNights()
{
    QFETCH(QDate, arrival);
    QFETCH(QDate, departure);
    QFETCH(QDate, day);
    QFETCH(bool, present);
    QFETCH(bool, night);
    const StayDays stay(arrival, departure);
    QCOMPARE(stay.presentOn(day), present);
    QCOMPARE(stay.spendsNightOf(day), night);
    // The range count agrees with the day-by-day rule.
    QCOMPARE(stay.nightsIn(day, day), night ? 1 : 0);
}

// Each row counts the nights inside 1 to 30 November 2026, both ends included. From 30 October to
// 3 November only the nights of the 1st and 2nd fall inside, and from 29 November to 4 December
// only the 29th and 30th. A stay open from the 20th counts the 20th through the 30th, 11 nights,
// and leaving on 1 November ends with the night of 31 October, so 0.
void TestStayDays::nightsInRange_data()
{
    QTest::addColumn<QDate>("arrival");
    QTest::addColumn<QDate>("departure");
    QTest::addColumn<int>("nights");
    // November 2026.
    QTest::newRow("crossing the month's start") << d("2026-10-30") << d("2026-11-03") << 2;
    QTest::newRow("crossing the month's end") << d("2026-11-29") << d("2026-12-04") << 2;
    QTest::newRow("whole month and more") << d("2026-10-01") << d("2027-01-01") << 30;
    QTest::newRow("inside") << d("2026-11-05") << d("2026-11-08") << 3;
    QTest::newRow("same day") << d("2026-11-10") << d("2026-11-10") << 0;
    QTest::newRow("without departure") << d("2026-11-20") << QDate() << 11;
    QTest::newRow("left before the month") << d("2026-10-20") << d("2026-11-01") << 0;
    QTest::newRow("arrives after the month") << d("2026-12-01") << QDate() << 0;
}

void TestStayDays::nightsInRange()
{
    QFETCH(QDate, arrival);
    QFETCH(QDate, departure);
    QFETCH(int, nights);
    const QDate first = d("2026-11-01");
    const QDate last = d("2026-11-30");
    const StayDays stay(arrival, departure);
    QCOMPARE(stay.nightsIn(first, last), nights);
    // Sums the day rule over the month's 30 days, so the range count must equal the day-by-day
    // count and not merely a fixed number.
    int counted = 0;
    for (QDate day = first; day <= last; day = day.addDays(1))
        counted += stay.spendsNightOf(day) ? 1 : 0;
    QCOMPARE(counted, nights);
}

// Known codes, including the register's own ones such as TC, GBJ, ZIM and KKTC, give a Turkish
// name. Codes of countries that no longer exist give the register's name back unchanged, and an
// unknown code with an empty register name gives the code itself.
void TestStayDays::turkishCountryNames_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("registerName");
    QTest::addColumn<QString>("name");
    QTest::newRow("Turkey's own code") << "TC" << "TÜRKİYE" << "Türkiye";
    QTest::newRow("three-letter code") << "DEU" << "GERMANY (Deutschland)" << "Almanya";
    QTest::newRow("another") << "GBR" << "UNITED KINGDOM (Great Britain)" << "Birleşik Krallık";
    QTest::newRow("register's own code for Jersey") << "GBJ" << "JERSEY" << "Jersey";
    QTest::newRow("register's own code for Zimbabwe") << "ZIM" << "ZIMBABWE" << "Zimbabve";
    QTest::newRow("Northern Cyprus") << "KKTC" << "KUZEY KIBRIS TURK CUMHURİYETİ" << "Kuzey Kıbrıs Türk Cumhuriyeti";
    QTest::newRow("former country: the register's") << "ANT" << "NETHERLANDS ANTILLES" << "NETHERLANDS ANTILLES";
    QTest::newRow("former country, another") << "SCG" << "SERBIA AND MONTENEGRO" << "SERBIA AND MONTENEGRO";
    QTest::newRow("unknown code, no name") << "XYZ" << "" << "XYZ";
}

void TestStayDays::turkishCountryNames()
{
    QFETCH(QString, code);
    QFETCH(QString, registerName);
    QFETCH(QString, name);
    QCOMPARE(CountryNames().turkishName(code, registerName), name);
}

// Runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestStayDays)
#include "tst_staydays.moc"
