// The plan's data for a facility and a range of days, and the day at a glance, on the register
// of SmallRegister.h.
#include "SmallRegister.h"

#include "occupancy/RoomPlanData.h"
#include "occupancy/TodayFigures.h"

#include <QtTest>

using testsupport::SmallRegister;

// Loads RoomPlanData for facility 1 over a range of days and checks the rooms listed, the stays
// that touch the range, which stays each room holds on a day, free nights and incomplete-stay
// marks. TodayFigures::read is checked for chosen days against arrivals, departures, in-house
// stays and rooms free tonight. The data-driven rows name stays by their number in SmallRegister's
// table, and the test maps them to row ids through reg.stay.
class TestRoomPlanData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::pinTurkishLocale(); }
    void roomsAndStaysOfTheRange();
    void presenceAndFreeNights_data();
    void presenceAndFreeNights();
    void incompleteStaysAreMarked();
    void today_data();
    void today();

private:
    // Turns indices into plan.stays() into stay keys, keeping the order that staysOn gave.
    static QList<qint64> keys(const RoomPlanData &plan, const QList<int> &indices);
};

QList<qint64> TestRoomPlanData::keys(const RoomPlanData &plan, const QList<int> &indices)
{
    QList<qint64> result;
    for (int index : indices)
        result << plan.stays().at(index).key;
    return result;
}

void TestRoomPlanData::roomsAndStaysOfTheRange()
{
    SmallRegister reg;
    // Room "12" gets id 5 and is inserted after 101 to 103, to show that the rooms are not sorted
    // as text.
    reg.db().execute("INSERT INTO ODAEV (IDODAEV,_IDTESISLER,ODAEVNO) VALUES (5,1,'12')");
    const RoomPlanData plan = RoomPlanData::load(reg.db(), 1, SmallRegister::day("2026-11-01"), SmallRegister::day("2026-11-07"));
    QCOMPARE(plan.dayCount(), 7);
    QStringList numbers;
    for (const RoomPlanData::Room &room : plan.rooms())
        numbers << room.number;
    // Room numbers in the order they are read, not as text ("12" before "101").
    QCOMPARE(numbers, QStringList({"12", "101", "102", "103"}));
    QList<qint64> found;
    for (const RoomPlanData::Stay &stay : plan.stays())
        found << stay.key;
    // Sorted because only which stays are present is checked here, not their order.
    std::sort(found.begin(), found.end());
    // 1 (leaves on the 3rd), 5 (5th–8th), 6 (1st–4th); not the later ones nor the other facility's.
    QCOMPARE(found, QList<qint64>({reg.stay[1], reg.stay[5], reg.stay[6]}));
    // A stay leaving on the first day of the range is not on it.
    const RoomPlanData later = RoomPlanData::load(reg.db(), 1, SmallRegister::day("2026-11-03"), SmallRegister::day("2026-11-03"));
    for (const RoomPlanData::Stay &stay : later.stays())
        QVERIFY(stay.key != reg.stay[1]);
}

void TestRoomPlanData::presenceAndFreeNights_data()
{
    QTest::addColumn<QString>("room");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QList<int>>("stays"); // numbers of SmallRegister's table
    QTest::addColumn<bool>("freeNight");
    QTest::newRow("101 before departure") << "101" << SmallRegister::day("2026-11-02") << QList<int>{1} << false;
    // The room is empty on its departure day, so that night is free.
    QTest::newRow("101 departure day") << "101" << SmallRegister::day("2026-11-03") << QList<int>{} << true;
    // A same-day stay is present on its day, yet it leaves the night free.
    QTest::newRow("103 same-day stay") << "103" << SmallRegister::day("2026-11-10") << QList<int>{3} << true;
    // Both guests of room 102 are listed, in this exact order, because staysOn's result is
    // compared unsorted.
    QTest::newRow("102 two guests") << "102" << SmallRegister::day("2026-11-15") << QList<int>{8, 9} << false;
    QTest::newRow("103 open stay") << "103" << SmallRegister::day("2026-11-30") << QList<int>{4} << false;
}

void TestRoomPlanData::presenceAndFreeNights()
{
    QFETCH(QString, room);
    QFETCH(QDate, day);
    QFETCH(QList<int>, stays);
    QFETCH(bool, freeNight);
    SmallRegister reg;
    const RoomPlanData plan = RoomPlanData::load(reg.db(), 1, SmallRegister::day("2026-11-01"), SmallRegister::day("2026-11-30"));
    // If the room is not found, roomIndex stays -1 and the QVERIFY below fails.
    int roomIndex = -1;
    for (int i = 0; i < plan.rooms().size(); ++i) {
        if (plan.rooms().at(i).number == room)
            roomIndex = i;
    }
    QVERIFY(roomIndex >= 0);
    QList<qint64> expected;
    for (int number : stays)
        expected << reg.stay[number];
    QCOMPARE(keys(plan, plan.staysOn(roomIndex, day)), expected);
    QCOMPARE(plan.freeNight(roomIndex, day), freeNight);
}

void TestRoomPlanData::incompleteStaysAreMarked()
{
    SmallRegister reg;
    // A letter the notification file cannot hold marks a stay as the export window does.
    reg.db().execute("UPDATE MISAFIR SET SOYADI='Иванова' WHERE IDMISAFIR=:id", {{"id", reg.stay[4]}});
    const RoomPlanData plan = RoomPlanData::load(reg.db(), 1, SmallRegister::day("2026-11-01"), SmallRegister::day("2026-11-30"));
    QHash<qint64, bool> incomplete;
    for (int index = 0; index < plan.stays().size(); ++index)
        incomplete.insert(plan.stays().at(index).key, plan.isIncomplete(index));
    // Stay 5 was added with a null arrival time.
    QCOMPARE(incomplete.value(reg.stay[5]), true);  // no arrival time
    QCOMPARE(incomplete.value(reg.stay[4]), true);  // Cyrillic surname
    QCOMPARE(incomplete.value(reg.stay[8]), false);
    QCOMPARE(incomplete.value(reg.stay[2]), false);
    for (const RoomPlanData::Stay &stay : plan.stays()) {
        // The guest name is ADI, a space, then SOYADI. SOYADI was built from the room id, so stay
        // 8 in room 2 gives "Ayşe Misafir2".
        if (stay.key == reg.stay[8])
            QCOMPARE(stay.guestName, QStringLiteral("Ayşe Misafir2"));
    }
}

void TestRoomPlanData::today_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QList<int>>("arrivals");
    QTest::addColumn<QList<int>>("departures");
    QTest::addColumn<QList<int>>("inHouse");
    QTest::addColumn<QStringList>("freeRooms");
    // Stay 3 arrives, leaves and counts as in house on the 10th, yet room 103 is still free that
    // night.
    QTest::newRow("same-day stay") << SmallRegister::day("2026-11-10") << QList<int>{3} << QList<int>{3} << QList<int>{3}
                                   << QStringList{"101", "102", "103"};
    QTest::newRow("two guests arrive") << SmallRegister::day("2026-11-15") << QList<int>{8, 9} << QList<int>{}
                                       << QList<int>{8, 9} << QStringList{"101", "103"};
    QTest::newRow("departures") << SmallRegister::day("2026-11-17") << QList<int>{} << QList<int>{8, 9} << QList<int>{}
                                << QStringList{"101", "102", "103"};
    // Stay 2 arrives in 102 while stay 4 is still open in 103, which leaves only 101 free.
    QTest::newRow("arrival beside an open stay") << SmallRegister::day("2026-11-29") << QList<int>{2} << QList<int>{}
                                                 << QList<int>{2, 4} << QStringList{"101"};
}

void TestRoomPlanData::today()
{
    QFETCH(QDate, today);
    QFETCH(QList<int>, arrivals);
    QFETCH(QList<int>, departures);
    QFETCH(QList<int>, inHouse);
    QFETCH(QStringList, freeRooms);
    SmallRegister reg;
    const QList<TodayFigures::Facility> facilities = TodayFigures::read(reg.db(), today);
    QCOMPARE(facilities.size(), 1); // the inactive facility is left out
    const TodayFigures::Facility &facility = facilities.first();
    QCOMPARE(facility.name, QStringLiteral("Otel A"));
    QCOMPARE(facility.rooms, 3);
    // The lines are sorted by key, so the order TodayFigures returns them in does not matter.
    const auto stayKeys = [](const QList<TodayFigures::StayLine> &lines) {
        QList<qint64> result;
        for (const TodayFigures::StayLine &line : lines)
            result << line.key;
        std::sort(result.begin(), result.end());
        return result;
    };
    const auto expected = [&reg](const QList<int> &numbers) {
        QList<qint64> result;
        for (int number : numbers)
            result << reg.stay[number];
        return result;
    };
    QCOMPARE(stayKeys(facility.arrivals), expected(arrivals));
    QCOMPARE(stayKeys(facility.departures), expected(departures));
    QCOMPARE(stayKeys(facility.inHouse), expected(inHouse));
    QStringList free;
    for (const TodayFigures::RoomLine &room : facility.freeTonight)
        free << room.number;
    // The free rooms are compared in the order they were returned, not sorted.
    QCOMPARE(free, freeRooms);
}

QTEST_MAIN(TestRoomPlanData)
#include "tst_roomplandata.moc"
