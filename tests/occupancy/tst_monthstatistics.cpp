// The month's figures on a register worked out by hand (SmallRegister.h), and the files that
// carry them: the spreadsheet's cells are numbers, the CSV reads as the table does.
#include "SmallRegister.h"

#include "db/AppError.h"
#include "occupancy/CountryNames.h"
#include "occupancy/MonthStatistics.h"
#include "occupancy/StatisticsCsv.h"
#include "occupancy/StatisticsTable.h"
#include "occupancy/StatisticsXlsx.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

using testsupport::SmallRegister;

// Each test builds a fresh SmallRegister, runs MonthStatistics::compute with year, month, a
// facility id (0 for all active facilities) and a fixed day taken as today, and checks the result
// against the hand-worked table in SmallRegister.h. Later tests pass those figures through
// StatisticsTable to the xlsx and CSV writers. The spreadsheet is read back by running the
// external unzip tool and matching cell XML with regular expressions. The Turkish locale is pinned
// once before any test, because the CSV's decimal commas and month names are compared as literal
// text.
class TestMonthStatistics : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::pinTurkishLocale(); }
    void novemberByHand();
    void roomOccupancyCountsARoomOncePerNight();
    void openStayCountsUpToToday();
    void oneFacilityAndInactiveFacilities();
    void arrivalsPerMonthOfTheYear();
    void emptyMonth();
    void spreadsheetCellsAreNumbers();
    void csvCarriesTheTable();
    void unwritableFileReportsTheSystemText();

private:
    static MonthFigures::Nationality nationality(const MonthFigures &figures, const QString &code);
    static QString unzipped(const QString &path, const QString &member);
};

// Linear search by code. When the code is absent it returns a default-constructed entry, so the
// comparisons that follow fail instead of the test crashing.
MonthFigures::Nationality TestMonthStatistics::nationality(const MonthFigures &figures, const QString &code)
{
    for (const MonthFigures::Nationality &entry : figures.nationalities) {
        if (entry.code == code)
            return entry;
    }
    return {};
}

// `unzip -p` writes the named archive member to standard output. A timeout after 30 s, or an unzip
// that cannot start, yields an empty string, which the callers' QVERIFY2 turns into a failure.
QString TestMonthStatistics::unzipped(const QString &path, const QString &member)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, member});
    if (!unzip.waitForFinished(30000))
        return {};
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

void TestMonthStatistics::novemberByHand()
{
    SmallRegister reg;
    const CountryNames countries;
    const MonthFigures figures = MonthStatistics(reg.db(), countries).compute(2026, 11, 0, SmallRegister::day("2026-12-13"));

    // TC arrivals are stays 3, 5 and 8 plus one more, while stay 1 arrived in October. TC nights
    // are 2 + 0 + 3 + 2 = 10, since erased stay 6 is not counted. Foreign arrivals are DEU 2 and 9
    // plus GBR 4, giving 3 arrivals and 2 + 2 + 11 = 15 nights.
    QCOMPARE(figures.citizenArrivals, 4);
    QCOMPARE(figures.citizenNights, 10);
    QCOMPARE(figures.foreignArrivals, 3);
    QCOMPARE(figures.foreignNights, 15);
    QCOMPARE(figures.arrivals(), 7);
    QCOMPARE(figures.nights(), 25);
    // The total of 25 nights over 7 arrivals gives an average stay of about 3.57, the value the
    // CSV prints as "3,57".
    QCOMPARE(figures.averageStay(), 25.0 / 7.0);

    QCOMPARE(figures.nationalities.size(), 3);
    // Citizens first, then foreign guests by nights.
    QCOMPARE(figures.nationalities.at(0).code, QStringLiteral("TC"));
    // GBR with 11 nights comes before DEU with 4.
    QCOMPARE(figures.nationalities.at(1).code, QStringLiteral("GBR"));
    QCOMPARE(figures.nationalities.at(2).code, QStringLiteral("DEU"));
    QCOMPARE(nationality(figures, "DEU").arrivals, 2);
    QCOMPARE(nationality(figures, "DEU").nights, 4);
    QCOMPARE(nationality(figures, "DEU").name, QStringLiteral("Almanya"));
    QCOMPARE(nationality(figures, "GBR").arrivals, 1);
    QCOMPARE(nationality(figures, "GBR").nights, 11);
    QVERIFY(nationality(figures, "TC").citizen);
    QVERIFY(!nationality(figures, "GBR").citizen);
}

void TestMonthStatistics::roomOccupancyCountsARoomOncePerNight()
{
    SmallRegister reg;
    const CountryNames countries;
    const MonthFigures figures = MonthStatistics(reg.db(), countries).compute(2026, 11, 0, SmallRegister::day("2026-12-13"));
    QCOMPARE(figures.rooms, 3);
    // Erased stay 6 still occupies room 102 here even though it is left out of the nationality
    // counts. Room 101 gives 2 + 3 = 5 room-nights. Room 102 gives 3 (stay 6) + 2 (stays 8 and 9
    // sharing the room) + 2 (stay 2) = 7. Room 103 gives 11, so the total is 23.
    QCOMPARE(figures.occupiedRoomNights, 23);
    // 23 room-nights over 3 rooms × 30 nights is about 0.2556, which the CSV shows as "%25,56".
    QCOMPARE(figures.occupancy(), 23.0 / 90.0);
    QCOMPARE(figures.occupiedRoomsPerDay.size(), 30);
    // Index 0 is the 1st of the month. Room 102 is taken on this night by the erased stay 6.
    QCOMPARE(figures.occupiedRoomsPerDay.at(0), 2);  // 1st: 101 and 102
    QCOMPARE(figures.occupiedRoomsPerDay.at(2), 1);  // 3rd: 102 (101 left that day)
    QCOMPARE(figures.occupiedRoomsPerDay.at(9), 0);  // 10th: the same-day stay has no night
    QCOMPARE(figures.occupiedRoomsPerDay.at(14), 1); // 15th: two guests, one room
    QCOMPARE(figures.occupiedRoomsPerDay.at(29), 2); // 30th: 102 and 103
}

void TestMonthStatistics::openStayCountsUpToToday()
{
    SmallRegister reg;
    const CountryNames countries;
    const MonthStatistics statistics(reg.db(), countries);
    // December, asked on the 13th: the open stay (GBR) counts the 1st to the 13th, the stay
    // leaving on the 4th (DEU) its nights to the 3rd.
    const MonthFigures december = statistics.compute(2026, 12, 0, SmallRegister::day("2026-12-13"));
    QCOMPARE(december.countedUntil, SmallRegister::day("2026-12-13"));
    // GBR counts December 1st to 13th, which is 13 nights and includes the night of "today". DEU
    // counts the 1st to 3rd, 3 nights. Together they make 16 room-nights, and no stay arrives in
    // December.
    QCOMPARE(nationality(december, "GBR").nights, 13);
    QCOMPARE(nationality(december, "DEU").nights, 3);
    QCOMPARE(december.arrivals(), 0);
    QCOMPARE(december.occupiedRoomNights, 16);
    // November asked in January: the open stay runs to the month's end all the same.
    QCOMPARE(nationality(statistics.compute(2026, 11, 0, SmallRegister::day("2027-01-05")), "GBR").nights, 11);
    // Asked in the middle of November, it counts to that day.
    QCOMPARE(nationality(statistics.compute(2026, 11, 0, SmallRegister::day("2026-11-25")), "GBR").nights, 6);
}

void TestMonthStatistics::oneFacilityAndInactiveFacilities()
{
    SmallRegister reg;
    const CountryNames countries;
    const MonthStatistics statistics(reg.db(), countries);
    // Facility A holds every active room, so its figures equal the all-facility ones.
    const MonthFigures facilityA = statistics.compute(2026, 11, 1, SmallRegister::day("2026-12-13"));
    QCOMPARE(facilityA.facilityName, QStringLiteral("Otel A"));
    QCOMPARE(facilityA.nights(), 25);
    QCOMPARE(facilityA.rooms, 3);
    // The inactive facility's stay is counted nowhere, even when asked for by name.
    const MonthFigures facilityB = statistics.compute(2026, 11, 2, SmallRegister::day("2026-12-13"));
    QCOMPARE(facilityB.arrivals(), 0);
    // With no rooms, occupancy comes out as 0 rather than a division by zero.
    QCOMPARE(facilityB.rooms, 0);
    QCOMPARE(facilityB.occupancy(), 0.0);
    // Activating facility B brings in stay 7 in room 201: one more arrival (8), one more room (4),
    // and DEU nights of 4 + 2 = 6.
    reg.db().execute("UPDATE TESISLER SET TESISAKTIF=1 WHERE IDTESISLER=2");
    const MonthFigures all = statistics.compute(2026, 11, 0, SmallRegister::day("2026-12-13"));
    QCOMPARE(all.arrivals(), 8);
    QCOMPARE(all.rooms, 4);
    QCOMPARE(nationality(all, "DEU").nights, 6);
}

void TestMonthStatistics::arrivalsPerMonthOfTheYear()
{
    SmallRegister reg;
    const CountryNames countries;
    const MonthFigures figures = MonthStatistics(reg.db(), countries).compute(2026, 11, 0, SmallRegister::day("2026-12-13"));
    // Index 0 is January and the list covers the whole year of the requested month. October's
    // single arrival is stay 1. November's 7 leaves out erased stay 6.
    QList<qint64> expected(12, 0);
    expected[9] = 1;  // October
    expected[10] = 7; // November
    QCOMPARE(figures.arrivalsPerMonth, expected);
}

void TestMonthStatistics::emptyMonth()
{
    SmallRegister reg;
    const CountryNames countries;
    // February 2025 is not a leap year, so the per-day list holds 28 entries.
    const MonthFigures figures = MonthStatistics(reg.db(), countries).compute(2025, 2, 0, SmallRegister::day("2026-12-13"));
    QCOMPARE(figures.arrivals(), 0);
    QCOMPARE(figures.nights(), 0);
    QCOMPARE(figures.averageStay(), 0.0);
    QCOMPARE(figures.occupiedRoomsPerDay.size(), 28);
    const StatisticsTable table(figures);
    // With no nationality lines, only the citizens', foreign guests' and whole totals remain.
    QCOMPARE(table.lines().size(), 3); // the three totals
}

void TestMonthStatistics::spreadsheetCellsAreNumbers()
{
    SmallRegister reg;
    const CountryNames countries;
    const StatisticsTable table(MonthStatistics(reg.db(), countries).compute(2026, 11, 0, SmallRegister::day("2026-12-13")));
    const QString path = reg.dir.filePath(QStringLiteral("istatistik.xlsx"));
    StatisticsXlsx::write(table, path);
    const QString sheet = unzipped(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    QVERIFY2(!sheet.isEmpty(), "the first sheet");
    // Cell → value; a number cell carries no type attribute (a text cell has t="s").
    const auto number = [&sheet](const QString &cell) {
        const QRegularExpression pattern(QStringLiteral("<c r=\"%1\"([^>]*)><v>([^<]*)</v></c>").arg(cell));
        const QRegularExpressionMatch match = pattern.match(sheet);
        if (!match.hasMatch() || match.captured(1).contains(QLatin1String("t=\"")))
            return qQNaN();
        return match.captured(2).toDouble();
    };
    // Lines from row 4: TC, GBR, DEU, then citizens', foreign guests' and the whole total.
    QCOMPARE(number("C4"), 4.0);
    QCOMPARE(number("D4"), 10.0);
    QCOMPARE(number("C5"), 1.0);
    QCOMPARE(number("D5"), 11.0);
    // D6 is DEU's nights. Row 7, the citizens' total, repeats TC's figures and is not checked.
    QCOMPARE(number("D6"), 4.0);
    QCOMPARE(number("C8"), 3.0);
    QCOMPARE(number("D8"), 15.0);
    // Row 9 is the whole total: 7 arrivals and 25 nights. E9 is the average stay, compared with a
    // tolerance because it is a fraction.
    QCOMPARE(number("C9"), 7.0);
    QCOMPARE(number("D9"), 25.0);
    QVERIFY(qAbs(number("E9") - 25.0 / 7.0) < 1e-9);
    // Under the table: rooms, nights of the month, occupied room-nights, occupancy.
    QCOMPARE(number("C11"), 3.0);
    // C12 holds the 30 nights of November, and C14 is 23 / (3 × 30).
    QCOMPARE(number("C12"), 30.0);
    QCOMPARE(number("C13"), 23.0);
    QVERIFY(qAbs(number("C14") - 23.0 / 90.0) < 1e-9);
    const QString strings = unzipped(path, QStringLiteral("xl/sharedStrings.xml"));
    // The nationality names and labels are text cells, so they live in the shared strings part
    // rather than in the sheet.
    QVERIFY(strings.contains(QStringLiteral("Birleşik Krallık")));
    QVERIFY(strings.contains(QStringLiteral("Geceleme: ")));
    // The days' sheet: the 15th holds one occupied room of three.
    const QString days = unzipped(path, QStringLiteral("xl/worksheets/sheet2.xml"));
    // Day n sits in row n + 1, so the 15th is row 16. B16 must carry a style attribute, and the
    // value 1 must come directly before cell C16.
    QVERIFY(days.contains(QStringLiteral("<c r=\"B16\" s=\"")) && days.contains(QStringLiteral("><v>1</v></c><c r=\"C16\"")));
}

void TestMonthStatistics::csvCarriesTheTable()
{
    SmallRegister reg;
    const CountryNames countries;
    const StatisticsTable table(MonthStatistics(reg.db(), countries).compute(2026, 11, 0, SmallRegister::day("2026-12-13")));
    const QByteArray csv = StatisticsCsv::content(table);
    // The file starts with the UTF-8 byte order mark, which the split below skips by dropping
    // three bytes.
    QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(csv.mid(3)).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.at(0), QStringLiteral("Konaklama İstatistiği – Kasım 2026 – Tüm etkin tesisler"));
    QCOMPARE(lines.at(2), QStringLiteral("Kod;Uyruk;Geliş;Geceleme;Ort. kalış (gece)"));
    // Lines end in CRLF, fields are separated by semicolons, and decimals use a comma: 10 nights /
    // 4 arrivals = 2,50.
    QCOMPARE(lines.at(3), QStringLiteral("TC;Türkiye;4;10;2,50"));
    QCOMPARE(lines.at(8), QStringLiteral(";Genel toplam;7;25;3,57"));
    QVERIFY(lines.contains(QStringLiteral(";Oda doluluğu;%25,56")));
}

void TestMonthStatistics::unwritableFileReportsTheSystemText()
{
    SmallRegister reg;
    const CountryNames countries;
    const StatisticsTable table(MonthStatistics(reg.db(), countries).compute(2026, 11, 0, SmallRegister::day("2026-12-13")));
    const QString path = reg.dir.filePath(QStringLiteral("yok/istatistik.xlsx"));
    // Both writers are tried against a path under the folder "yok", which does not exist. Each
    // must throw an AppError whose message names the file.
    for (const auto &write : {&StatisticsXlsx::write, &StatisticsCsv::write}) {
        try {
            write(table, path);
            QFAIL("no error for a missing folder");
        } catch (const AppError &error) {
            QVERIFY2(error.message().contains(QStringLiteral("istatistik.xlsx")), qPrintable(error.message()));
        }
    }
    // Neither failed write may leave a file behind.
    QVERIFY(!QFile::exists(path));
}

QTEST_MAIN(TestMonthStatistics)
#include "tst_monthstatistics.moc"
