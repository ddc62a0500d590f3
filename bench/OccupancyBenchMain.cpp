// selvane-occupancybench: a month's accommodation statistics and the room plan's month for one
// facility, our code beside the sqlite3 shell running the same statements on the same file.
// Run by hand:
//   selvane-occupancybench --db /tmp/plan-bench/qrt.db [--month 2026-11] [--today 2026-12-13]
//                          [--facility 1] [--runs 5]
// Make the file with selvane-gen (bench/README.md), for example 5 facilities × 200 rooms and
// 1,000,000 stays. Nothing is written to the file: both sides only read it.
#include "SqliteShell.h"
#include "WorkClock.h"

#include "db/AppError.h"
#include "db/Database.h"
#include "occupancy/CountryNames.h"
#include "occupancy/MonthStatistics.h"
#include "occupancy/RoomPlanData.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cstdio>

namespace {

// A value written into a statement for the shell, as a bound value reaches the engine.
QString literal(const QVariant &value)
{
    // Integers go into the statement bare. Every other value, dates included, goes in as quoted
    // text with each single quote doubled, so O'Brien becomes 'O''Brien'.
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
        return QString::number(value.toLongLong());
    return QLatin1Char('\'') + value.toString().replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// Replaces each ":name" placeholder in the statement with the literal of its value. Every
// occurrence of a name is replaced, and names missing from the map stay as they are.
QString withLiterals(QString sql, const QVariantMap &params)
{
    // Longer names first, so that ":ay_son" is not taken for a part of another.
    QStringList names = params.keys();
    // For example, with ay = 11 and a ":ay_son" placeholder, replacing ":ay" first would leave
    // "11_son" in the statement. Sorting by length, longest first, avoids that.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &name : names)
        sql.replace(QLatin1Char(':') + name, literal(params.value(name)));
    return sql;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    // After sorting, this takes the element at size / 2. For four values that is the third one
    // (the upper middle), not the mean of the two middle ones. An empty list gives 0.
    return values.isEmpty() ? 0.0 : values.at(values.size() / 2);
}

// One side's figures, with one wall entry and one CPU entry appended per run, in run order.
struct Side {
    QList<double> wall;
    QList<double> cpu;
};

void printRow(const char *work, const Side &ours, const Side &shell, const QString &result, const char *aim)
{
    // The ratio is our median wall time over the shell's median wall time. For example, 0.30 s
    // against 0.60 s gives 0.50. It is 0 when the shell's median is 0, which includes the case of
    // no runs.
    const double ratio = median(shell.wall) > 0 ? median(ours.wall) / median(shell.wall) : 0;
    std::printf("| %s | %lld | %.3f s | %.3f s | %.2f | %.3f s | %.3f s | %s | %s |\n", work, qlonglong(ours.wall.size()),
                median(ours.wall), median(shell.wall), ratio, median(ours.cpu), median(shell.cpu), qPrintable(result), aim);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The default locale is set before any of our code runs, so code below that reads QLocale's
    // default gets Turkish.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOptions({{"db", "register file", "file"},
                       {"month", "month of the statistics and the plan", "yyyy-mm", "2026-11"},
                       {"today", "the day taken for today", "yyyy-mm-dd", "2026-12-13"},
                       {"facility", "facility of the plan", "id", "1"},
                       {"runs", "runs of each side", "n", "5"}});
    parser.process(app);
    const QFileInfo file(parser.value("db"));
    // The shell side is handed only the file's folder (absolutePath below), so the file must bear
    // exactly this name. A wrong argument exits with 2, a failure at work exits with 1.
    if (!file.exists() || file.fileName() != QLatin1String("qrt.db")) {
        std::fprintf(stderr, "--db must name an existing qrt.db\n");
        return 2;
    }
    // The month "2026-11" with "-01" appended parses as 1 November 2026. One month on, less a day,
    // gives 30 November as the last day of the plan.
    const QDate first = QDate::fromString(parser.value("month") + QStringLiteral("-01"), Qt::ISODate);
    const QDate last = first.addMonths(1).addDays(-1);
    const QDate today = QDate::fromString(parser.value("today"), Qt::ISODate);
    const qint64 facility = parser.value("facility").toLongLong();
    // A non-numeric or non-positive --runs becomes 1, because toInt gives 0 for text it cannot
    // read.
    const int runs = std::max(1, parser.value("runs").toInt());
    try {
        Database db;
        db.open(file.absoluteFilePath());
        const CountryNames countries;
        const SqliteShell shell;

        // The script starts with the shell's connection settings, then holds each statistics
        // step's SQL with its values written in, each ended by ";\n". The year, month and 0 match
        // the compute call below, so both sides do the same steps.
        QString statisticsScript = SqliteShell::connectionSettings();
        for (const MonthStatistics::Step &step : MonthStatistics::steps(first.year(), first.month(), 0))
            statisticsScript += withLiterals(step.sql, step.params) + QStringLiteral(";\n");
        // One parameter map serves both plan statements, so rooms and stays are read for the same
        // facility and date range.
        const QVariantMap planParams = RoomPlanData::params(facility, first, last);
        const QString planScript = SqliteShell::connectionSettings() +
                                   withLiterals(RoomPlanData::roomStatement(), planParams) + QStringLiteral(";\n") +
                                   withLiterals(RoomPlanData::stayStatement(), planParams) + QStringLiteral(";\n");

        Side statisticsOurs, statisticsShell, planOurs, planShell;
        QString statisticsResult, planResult;
        for (int run = 0; run < runs; ++run) {
            // The sides take turns at going first.
            for (int turn = 0; turn < 2; ++turn) {
                // The expression (run + turn) % 2 puts our side first on even runs and the shell
                // first on odd ones. For example, run 0 is ours then shell, run 1 is shell then
                // ours.
                if ((run + turn) % 2 == 0) {
                    WorkClock clock;
                    // MonthStatistics is constructed inside the timed span, so its construction
                    // counts towards our figure.
                    const MonthFigures figures = MonthStatistics(db, countries).compute(first.year(), first.month(), 0, today);
                    const Measurement measured = clock.stop();
                    statisticsOurs.wall << measured.seconds;
                    statisticsOurs.cpu << measured.cpuSeconds;
                    // The result text is overwritten on every run, so the table shows the figures
                    // of the last run.
                    statisticsResult = QStringLiteral("%1 arrivals, %2 nights, %3 nationalities, occupancy %4")
                                           .arg(figures.arrivals())
                                           .arg(figures.nights())
                                           .arg(figures.nationalities.size())
                                           .arg(figures.occupancy(), 0, 'f', 3);
                    WorkClock planClock;
                    const RoomPlanData plan = RoomPlanData::load(db, facility, first, last);
                    const Measurement planMeasured = planClock.stop();
                    planOurs.wall << planMeasured.seconds;
                    planOurs.cpu << planMeasured.cpuSeconds;
                    planResult = QStringLiteral("%1 rooms, %2 stays").arg(plan.rooms().size()).arg(plan.stays().size());
                } else {
                    // Each script is one shell call, and each gives its own Measurement.
                    const Measurement statistics = shell.run(file.absolutePath(), statisticsScript);
                    statisticsShell.wall << statistics.seconds;
                    statisticsShell.cpu << statistics.cpuSeconds;
                    const Measurement plan = shell.run(file.absolutePath(), planScript);
                    planShell.wall << plan.seconds;
                    planShell.cpu << plan.cpuSeconds;
                }
            }
        }
        // The table header and separator come first, then one row for each work.
        std::printf("| Work | Runs | Ours | Shell | Ratio | Ours CPU | Shell CPU | Our result | Aim |\n"
                    "|---|---|---|---|---|---|---|---|---|\n");
        printRow("month's statistics, all facilities", statisticsOurs, statisticsShell, statisticsResult, "≤ 1 s");
        printRow("room plan, one facility's month", planOurs, planShell, planResult, "≤ 100 ms");
    } catch (const AppError &error) {
        // An AppError from opening the file or from our code ends the program with its message on
        // stderr and exit code 1.
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
