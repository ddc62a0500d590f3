// selvane-serverbench: the register on a PostgreSQL server beside the embedded one and beside
// psql on the same statements, and the two-desk load run. Run by hand; see bench/README.md.
//
//   selvane-serverbench prepare --db FILE --connection STR
//   selvane-serverbench compare --db FILE --connection STR [--runs N] [--parts screens,sort,export]
//                               [--lists all,present,checkout,exportday]
//   selvane-serverbench load --connection STR [--desks 2] [--seconds 300] [--interval-ms 500] [--export-every 60]
//                            [--save-through query|statement]
#include "PsqlShell.h"
#include "ServerBenchWork.h"
#include "TwoDeskLoadRun.h"
#include "WorkClock.h"
#include "WorkerProcess.h"

#include "data/CreationScript.h"
#include "db/AppError.h"
#include "db/Database.h"
#include "postgres/PgConnection.h"
#include "postgres/ServerRegisterMove.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Returns the argument that follows the first occurrence of name. The fallback is used when the
// name is absent or comes last. For example, "... --runs" with nothing after it gives the
// fallback.
QString option(const QStringList &arguments, const QString &name, const QString &fallback = {})
{
    const qsizetype at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : fallback;
}

// Sorted, then the element at size / 2 is taken, the upper middle for even counts. An empty list
// gives 0.
double median(QVector<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// One Measurement per run for each of the three sides.
struct Sides {
    QVector<Measurement> sqlite, server, psql;
};

// Picks one double member out of every measurement through a member pointer, such as
// &Measurement::seconds.
QVector<double> figures(const QVector<Measurement> &runs, double Measurement::*figure)
{
    QVector<double> values;
    for (const Measurement &run : runs)
        values << run.*figure;
    return values;
}

// Reports the highest peak over all runs, not a median. For example, 51200 kB gives "50.0 MB".
QString megabytes(const QVector<Measurement> &runs)
{
    qint64 peak = 0;
    for (const Measurement &run : runs)
        peak = std::max(peak, run.peakKb);
    return QStringLiteral("%1 MB").arg(double(peak) / 1024.0, 0, 'f', 1);
}

QString seconds(double value)
{
    return QStringLiteral("%1 s").arg(value, 0, 'f', 3);
}

void printRow(const QString &work, const QString &size, const Sides &sides, double aimSeconds)
{
    // The aim is judged on the server side's median wall time only: "met" when it is at most the
    // aim. It stays empty when the aim is 0.
    const double server = median(figures(sides.server, &Measurement::seconds));
    const QString aim = aimSeconds > 0 ? QStringLiteral("≤ %1: %2").arg(seconds(aimSeconds), server <= aimSeconds ? "met" : "MISSED")
                                       : QString();
    std::printf("| %s | %s | %s | %s | %s (%s) | %s | %s | %s | %s | %s |\n", qPrintable(work), qPrintable(size),
                qPrintable(seconds(median(figures(sides.sqlite, &Measurement::seconds)))), qPrintable(seconds(server)),
                qPrintable(seconds(median(figures(sides.psql, &Measurement::seconds)))),
                qPrintable(sides.psql.isEmpty() ? QString() : sides.psql.last().note),
                qPrintable(seconds(median(figures(sides.server, &Measurement::cpuSeconds)))), qPrintable(megabytes(sides.sqlite)),
                qPrintable(megabytes(sides.server)), qPrintable(aim),
                qPrintable(sides.server.isEmpty() ? QString() : sides.server.last().note));
    // Flushed at once, so each row appears while later comparisons are still running.
    std::fflush(stdout);
}

// The three sides take turns at going first from run to run.
Sides compareSides(int runs, const std::function<Measurement()> &sqlite, const std::function<Measurement()> &server,
                   const std::function<Measurement()> &psql)
{
    Sides sides;
    // The rotation (run + side) % 3 gives sqlite, server, psql on run 0; server, psql, sqlite on
    // run 1; and psql, sqlite, server on run 2.
    const std::function<void()> order[] = {[&] { sides.sqlite << sqlite(); }, [&] { sides.server << server(); },
                                           [&] { sides.psql << psql(); }};
    for (int run = 0; run < runs; ++run) {
        for (int side = 0; side < 3; ++side)
            order[(run + side) % 3]();
        // Each side has run once in this pass, so last() is this run's measurement.
        std::fprintf(stderr, "  run %d: sqlite %.3f s, server %.3f s (%s), psql %.3f s\n", run + 1, sides.sqlite.last().seconds,
                     sides.server.last().seconds, qPrintable(sides.server.last().note), sides.psql.last().seconds);
    }
    return sides;
}

int prepare(const QStringList &arguments)
{
    const QString file = option(arguments, QStringLiteral("--db"));
    const QString connection = option(arguments, QStringLiteral("--connection"));
    Database embedded;
    embedded.open(file);
    // The move below reads the file in this state.
    embedded.executeScript(creationScriptText()); // the register as a started program leaves it
    const PgConnection server(connection);
    QElapsedTimer clock;
    clock.start();
    ServerRegisterMove move(embedded, server);
    // The move returns one figure set per table, and their row counts are summed for the message.
    const QList<ServerRegisterMove::TableFigures> moved = move.run();
    const double movedSeconds = double(clock.nsecsElapsed()) / 1e9;
    // ANALYZE refreshes the server's planner statistics after the bulk move. It runs outside the
    // timed span.
    server.runScript(QStringLiteral("ANALYZE"));
    qint64 rows = 0;
    for (const auto &table : moved)
        rows += table.rows;
    std::printf("moved %lld rows in %zu tables in %.1f s (counts and checksums agreed)\n", static_cast<long long>(rows),
                size_t(moved.size()), movedSeconds);
    return 0;
}

int compare(const QStringList &arguments)
{
    // An absolute path is needed because each worker changes its current folder to a temporary one
    // before opening its target.
    const QString file = QFileInfo(option(arguments, QStringLiteral("--db"))).absoluteFilePath();
    const QString connection = option(arguments, QStringLiteral("--connection"));
    const int runs = option(arguments, QStringLiteral("--runs"), QStringLiteral("3")).toInt();
    const QStringList parts =
        option(arguments, QStringLiteral("--parts"), QStringLiteral("screens,sort,export")).split(QLatin1Char(','));
    // The counts fill the Register column, and this connection is closed before any run begins.
    Database probe;
    probe.open(file);
    const qint64 stays = probe.scalar(QStringLiteral("SELECT count(*) FROM MISAFIR")).toLongLong();
    const qint64 facilities = probe.scalar(QStringLiteral("SELECT count(*) FROM TESISLER")).toLongLong();
    probe.close();
    const QString size = QStringLiteral("%1 stays, %2 facilities").arg(stays).arg(facilities);
    // The target strings carry their kind as a prefix, so one worker program serves both
    // registers.
    const QString sqlite = QStringLiteral("sqlite:") + file;
    const QString pg = QStringLiteral("pg:") + connection;
    const QDate today = QDate::currentDate();

    std::printf("\n| Work | Register | Ours, SQLite | Ours, server | psql, same statements (their time) | Ours server CPU | "
                "Our peak, SQLite | Our peak, server | Aim (server) | Note (server) |\n|---|---|---|---|---|---|---|---|---|---|\n");
    if (parts.contains(QStringLiteral("screens"))) {
        // Without --lists, every list named by ServerBenchWork::lists() is compared.
        const QStringList lists = option(arguments, QStringLiteral("--lists"), ServerBenchWork::lists().join(QLatin1Char(',')))
                                      .split(QLatin1Char(','));
        for (const QString &list : lists) {
            std::fprintf(stderr, "first screen %s\n", qPrintable(list));
            const Sides sides = compareSides(
                runs, [&] { return WorkerProcess::run(QStringLiteral("screen"), sqlite, {list}); },
                [&] { return WorkerProcess::run(QStringLiteral("screen"), pg, {list}); },
                [&] { return PsqlShell().run(connection, ServerBenchWork::psqlFirstScreen(list, today)); });
            // Aims on the server side: 0.050 s for a first screen, 2.0 s for a title click and 3.0
            // s for the export.
            printRow(QStringLiteral("first screen, %1").arg(list), size, sides, 0.050);
        }
    }
    if (parts.contains(QStringLiteral("sort"))) {
        for (const QString &column : {QStringLiteral("SOYADI"), QStringLiteral("GELISTARIH")}) {
            std::fprintf(stderr, "title click %s\n", qPrintable(column));
            const Sides sides = compareSides(
                runs, [&] { return WorkerProcess::run(QStringLiteral("sort"), sqlite, {column}); },
                [&] { return WorkerProcess::run(QStringLiteral("sort"), pg, {column}); },
                [&] { return PsqlShell().run(connection, ServerBenchWork::psqlTitleClick(column)); });
            printRow(QStringLiteral("title click %1 on \"Tümü\"").arg(column), size, sides, 2.0);
        }
    }
    if (parts.contains(QStringLiteral("export"))) {
        std::fprintf(stderr, "export\n");
        const Sides sides = compareSides(
            runs,
            [&] {
                // The export writes its ledger rows: each run on a fresh copy of the file.
                QTemporaryDir scratch;
                // The scratch folder and its copy are removed when this lambda returns, after the
                // worker has ended. A failed copy throws.
                const QString copy = scratch.filePath(QStringLiteral("qrt.db"));
                if (!QFile::copy(file, copy))
                    throw AppError(QStringLiteral("Cannot copy %1").arg(file));
                return WorkerProcess::run(QStringLiteral("export"), QStringLiteral("sqlite:") + copy, {});
            },
            [&] { return WorkerProcess::run(QStringLiteral("export"), pg, {}); },
            [&] { return PsqlShell().run(connection, ServerBenchWork::psqlExport(today)); });
        printRow(QStringLiteral("export of the day"), size, sides, 3.0);
    }
    return 0;
}

int worker(const QStringList &arguments)
{
    // --worker KIND TARGET ARG
    const QString kind = arguments.value(2);
    // Arguments: 0 is the program, 1 the worker switch, 2 the kind, 3 the target and 4 the kind's
    // argument.
    const QString target = arguments.value(3);
    QTemporaryDir folder; // the export's folders, and nothing left behind
    QDir::setCurrent(folder.path());
    Measurement result;
    if (kind == QLatin1String("screen"))
        result = ServerBenchWork::firstScreen(target, arguments.value(4));
    else if (kind == QLatin1String("sort"))
        result = ServerBenchWork::titleClick(target, arguments.value(4));
    else if (kind == QLatin1String("export"))
        result = ServerBenchWork::exportDay(target);
    else
        throw AppError(QStringLiteral("Unknown worker '%1'").arg(kind));
    // The measurement goes back to the parent process through WorkerProcess.
    WorkerProcess::report(result);
    return 0;
}

TwoDeskLoadRun::Options loadOptions(const QStringList &arguments)
{
    TwoDeskLoadRun::Options options;
    options.connectionString = option(arguments, QStringLiteral("--connection"));
    options.desks = option(arguments, QStringLiteral("--desks"), QStringLiteral("2")).toInt();
    options.seconds = option(arguments, QStringLiteral("--seconds"), QStringLiteral("300")).toInt();
    options.intervalMs = option(arguments, QStringLiteral("--interval-ms"), QStringLiteral("500")).toInt();
    options.exportEverySeconds = option(arguments, QStringLiteral("--export-every"), QStringLiteral("60")).toInt();
    // Any value but "statement", the default included, saves through the query.
    options.saveThroughQuery = option(arguments, QStringLiteral("--save-through"), QStringLiteral("query")) != QLatin1String("statement");
    return options;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const QString command = arguments.value(1);
    try {
        // The worker and desk modes are internal uses of this same program and are checked before
        // the user commands.
        if (command == QLatin1String(WorkerProcess::kSwitch))
            return worker(arguments);
        if (command == QLatin1String("--desk")) {
            // --desk N FOLDER CONNECTION SECONDS INTERVAL EXPORT-EVERY
            TwoDeskLoadRun::Options options;
            // Positional arguments: 2 is the desk number, 3 the folder, then connection, seconds,
            // interval, export period and save path in 4 to 8.
            options.connectionString = arguments.value(4);
            options.seconds = arguments.value(5).toInt();
            options.intervalMs = arguments.value(6).toInt();
            options.exportEverySeconds = arguments.value(7).toInt();
            options.saveThroughQuery = arguments.value(8) != QLatin1String("statement");
            return TwoDeskLoadRun::desk(options, arguments.value(2).toInt(), arguments.value(3));
        }
        if (command == QLatin1String("prepare"))
            return prepare(arguments);
        if (command == QLatin1String("compare"))
            return compare(arguments);
        if (command == QLatin1String("load"))
            return TwoDeskLoadRun::run(loadOptions(arguments));
    } catch (const AppError &error) {
        // An AppError prints its message and exits with 1. An unknown or missing command falls
        // through to the usage line and exits with 2.
        std::fprintf(stderr, "selvane-serverbench: %s\n", qPrintable(error.message()));
        return 1;
    }
    std::fprintf(stderr, "usage: %s prepare|compare|load ... (see bench/README.md)\n", argv[0]);
    return 2;
}
