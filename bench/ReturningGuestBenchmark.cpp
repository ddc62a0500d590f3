/*
 * Times the returning-guest look-up against the sqlite3 shell, once by TC number and once by
 * serial with nationality, for each sample size. For each size, run takes the cached sample file
 * with the two person indexes added and picks one person from the register's upper half. It writes
 * that person's values into our statement for the shell and hands both to ComparisonRunner.
 * measure is our side: it rebuilds the key from the same argument list and times only the look-up.
 */
#include "ReturningGuestBenchmark.h"

#include "BenchOptions.h"
#include "ComparisonRunner.h"
#include "ComparisonTable.h"
#include "SampleDatabaseCache.h"
#include "SqliteShell.h"

#include "data/CreationScript.h"
#include "db/AppError.h"
#include "db/Database.h"
#include "db/Statement.h"
#include "filter/SqlLiteral.h"
#include "returning/ReturningGuestLookup.h"

#include "WorkClock.h"

#include <cstdio>

namespace {

// The aim for each row of the table: 20 ms.
constexpr double kSecondsAim = 0.020;

// The person indexes as the creation script declares them, for sample files made before it did.
QString personIndexStatements()
{
    QStringList statements;
    // The script is split on CRLF line ends. Only the two index lines are kept, and any count
    // other than two is an error.
    const QStringList lines = creationScriptText().split(QStringLiteral("\r\n"));
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("CREATE INDEX IF NOT EXISTS TCNO_index"))
            || line.startsWith(QLatin1String("CREATE INDEX IF NOT EXISTS KIMLIKSERINO_index")))
            statements << line;
    }
    if (statements.size() != 2)
        throw AppError(QStringLiteral("The creation script lacks the person indexes"));
    return statements.join(u'\n');
}

// A person from the middle of the register: a citizen's TC number, a foreign guest's serial.
QStringList personArguments(const QString &database, bool byTcNo)
{
    Database db;
    db.open(database);
    // Picks a row whose IDMISAFIR is at least half the highest. With a highest id of 1,000,000,
    // that is some id from 500,000 on. The third column is empty for the TC case and holds the
    // nationality for the serial case.
    const QString sql = byTcNo
        ? QStringLiteral("SELECT 'tc', TCNO, '' FROM MISAFIR WHERE TCNO IS NOT NULL AND IDMISAFIR >= "
                         "(SELECT MAX(IDMISAFIR)/2 FROM MISAFIR) LIMIT 1")
        : QStringLiteral("SELECT 'serial', KIMLIKSERINO, UYRUGU FROM MISAFIR WHERE UYRUGU<>'TC' AND IDMISAFIR >= "
                         "(SELECT MAX(IDMISAFIR)/2 FROM MISAFIR) LIMIT 1");
    Statement person(db, sql);
    if (!person.step())
        throw AppError(QStringLiteral("No person to look up in %1").arg(database));
    // Returns three strings (kind, TC number or serial, nationality), the same list that keyOf and
    // shellStatement read.
    return {person.columnValue(0).toString(), person.columnValue(1).toString(), person.columnValue(2).toString()};
}

PersonKey keyOf(const QStringList &arguments)
{
    // A TC number is parsed as an unsigned 64-bit value, leaving serial and nationality empty.
    // Non-numeric text parses as 0.
    if (arguments.value(0) == QLatin1String("tc"))
        return {arguments.value(1).toULongLong(), {}, {}};
    return {0, arguments.value(1), arguments.value(2)};
}

// Our statement with the person's values written in, for the shell.
QString shellStatement(const QStringList &arguments)
{
    const bool byTcNo = arguments.value(0) == QLatin1String("tc");
    QString statement = ReturningGuestLookup::statement(byTcNo);
    // The TC number is written in bare as a number. Serial and nationality go in quoted, with
    // sqlEscape applied.
    if (byTcNo)
        return statement.replace(QStringLiteral(":tcno"), arguments.value(1));
    const auto literal = [](const QString &text) { return u'\'' + sqlEscape(text) + u'\''; };
    return statement.replace(QStringLiteral(":seri"), literal(arguments.value(1)))
        .replace(QStringLiteral(":uyruk"), literal(arguments.value(2)));
}

} // namespace

Measurement ReturningGuestBenchmark::measure(const QStringList &arguments)
{
    Database db;
    // The relative name opens qrt.db in the current folder.
    db.open(QStringLiteral("qrt.db"));
    const PersonKey key = keyOf(arguments);
    // The clock starts after the open and the key, so only find is timed.
    const WorkClock clock;
    const auto stay = ReturningGuestLookup::find(db, key);
    Measurement result = clock.stop();
    // The note is the look-up's notice for a found stay, or "not found".
    result.note = stay ? ReturningGuestLookup::notice(*stay) : QStringLiteral("not found");
    return result;
}

void ReturningGuestBenchmark::run(const BenchOptions &options, const SampleDatabaseCache &cache)
{
    const ComparisonRunner runner(options.runs);
    // One table per look-up kind, TC number first.
    for (const bool byTcNo : {true, false}) {
        ComparisonTable table(QStringLiteral("Returning guest look-up by %1")
                                  .arg(byTcNo ? QStringLiteral("TC number") : QStringLiteral("serial and nationality")),
                              0);
        for (const SampleSize &size : options.sizes()) {
            // Each size's file gets a "-person-indexes" variant in which the two index statements
            // have been run.
            const QString database =
                cache.variant(cache.database(size), QStringLiteral("-person-indexes"), personIndexStatements());
            const QStringList arguments = personArguments(database, byTcNo);
            const QString script = SqliteShell::connectionSettings() + shellStatement(arguments) + QStringLiteral(";\n");
            // The chosen person goes to stderr, so each table row can be matched to the values it
            // used.
            std::fprintf(stderr, "returning %s, %s: %s\n", byTcNo ? "tc" : "serial", size.label().toUtf8().constData(),
                         arguments.join(u' ').toUtf8().constData());
            table.add(size.label(), runner.compare(database, QLatin1String(kKind), arguments, script), 0, kSecondsAim);
        }
        table.print();
    }
}
