// selvane-instantbench: the file written by itself after a save, from the end of the grouping
// delay to the file on disk, beside the export window's run and the sqlite3 shell reading the
// same facility's guests, on a copy of a sample register. Run by hand (see README.md).
#include "SqliteShell.h"
#include "WorkClock.h"

#include "datamodule/Tdm1.h"
#include "db/AppError.h"
#include "db/Database.h"
#include "db/Statement.h"
#include "delivery/DeliveryRun.h"
#include "ledger/NotificationLedger.h"
#include "notice/TransientMessage.h"
#include "instant/InstantDeliveryRun.h"
#include "pending/InstantSettings.h"
#include "pending/PendingNotifications.h"
#include "notify/PresentGuestsByCode.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>

namespace {

void print(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

struct Facility {
    qint64 id = 0;
    qint64 code = 0;
    QString name;
    int present = 0;
};

// The active facility with the most guests present today: the largest file a save can cause.
Facility busiestFacility(Database &db)
{
    Statement busiest(db, QStringLiteral(
        "SELECT T.IDTESISLER,T.TESISKODU,T.TESISADI,COUNT(*) AS N FROM TESISLER T CROSS JOIN ODAEV O CROSS JOIN "
        "MISAFIR M WHERE T.IDTESISLER=O._IDTESISLER AND O.IDODAEV=M._IDODAEV AND T.TESISAKTIF=1 AND "
        "((:tarih BETWEEN GELISTARIH AND COALESCE(DATE(AYRILISTARIH,'-1 day'),:tarih)) OR GELISTARIH=:tarih) "
        "GROUP BY T.IDTESISLER ORDER BY N DESC LIMIT 1"));
    busiest.bind(QStringLiteral("tarih"), QDate::currentDate());
    if (!busiest.step())
        throw AppError(QStringLiteral("No active facility has a guest present today"));
    return {busiest.columnValue(0).toLongLong(), busiest.columnValue(1).toLongLong(), busiest.columnValue(2).toString(),
            busiest.columnValue(3).toInt()};
}

// A correction of one present guest's occupation: a save that changes the facility's file.
void correctAGuest(Database &db, const Facility &facility, int run)
{
    db.execute(QStringLiteral("UPDATE MISAFIR SET MESLEGI=:is WHERE IDMISAFIR=(SELECT M.IDMISAFIR FROM ODAEV O CROSS JOIN "
                              "MISAFIR M WHERE O._IDTESISLER=:tesis AND O.IDODAEV=M._IDODAEV AND "
                              "(M.AYRILISTARIH IS NULL OR M.AYRILISTARIH>:tarih) AND M.GELISTARIH<=:tarih LIMIT 1)"),
               {{QStringLiteral("is"), QStringLiteral("Ölçüm %1").arg(run)},
                {QStringLiteral("tesis"), facility.id},
                {QStringLiteral("tarih"), QDate::currentDate()}});
}

// The shell reads what the run reads for the facility: the settings, the facility query, the
// present guests of its code, and each of their rows.
QString shellScript(Database &db, const Facility &facility)
{
    const QString day = QLatin1Char('\'') + QDate::currentDate().toString(Qt::ISODate) + QLatin1Char('\'');
    QString script = SqliteShell::connectionSettings() + QStringLiteral("SELECT * FROM AYAR WHERE IDAYAR=1;\n");
    script += PresentGuestsByCode::perCodeSql()
                  .replace(QStringLiteral(":tesiskodu"), QString::number(facility.code))
                  .replace(QStringLiteral(":tarih"), day)
        + QStringLiteral(";\n");
    Q_UNUSED(db);
    return script;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QCommandLineParser options;
    options.addHelpOption();
    options.addOption({QStringLiteral("db"), QStringLiteral("The sample register to copy."), QStringLiteral("file")});
    options.addOption({QStringLiteral("runs"), QStringLiteral("Runs of each side (default 5)."), QStringLiteral("n"),
                       QStringLiteral("5")});
    options.process(application);
    if (!options.isSet(QStringLiteral("db")))
        options.showHelp(1);
    const int runs = std::max(1, options.value(QStringLiteral("runs")).toInt());

    QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/selvane-instantbench-XXXXXX"));
    if (!QFile::copy(options.value(QStringLiteral("db")), scratch.filePath(QStringLiteral("qrt.db")))) {
        print(QStringLiteral("Cannot copy %1").arg(options.value(QStringLiteral("db"))));
        return 1;
    }
    // The shell reads its own copy: the program holds its register exclusively.
    QDir(scratch.path()).mkdir(QStringLiteral("shell"));
    QFile::copy(options.value(QStringLiteral("db")), scratch.filePath(QStringLiteral("shell/qrt.db")));
    QDir::setCurrent(scratch.path());
    try {
        QStringList notices;
        const ScopedMesajGosterHook quiet([&notices](const QString &text, const QString &) { notices << text; });
        Tdm1 dm;
        Database &db = *dm.dbMain();
        QDir().mkpath(QStringLiteral("akbs"));
        QDir().mkpath(QStringLiteral("jkbs"));
        db.execute(QStringLiteral("UPDATE AYAR SET AKBXMLDIZIN=:p,JKBXMLDIZIN=:j,OTOBILDIRGECIKME=0 WHERE IDAYAR=1"),
                   {{QStringLiteral("p"), QDir::current().absoluteFilePath(QStringLiteral("akbs"))},
                    {QStringLiteral("j"), QDir::current().absoluteFilePath(QStringLiteral("jkbs"))}});
        const Facility facility = busiestFacility(db);
        print(QStringLiteral("%1 stays; facility %2 (code %3) with %4 guests present")
                  .arg(db.scalar(QStringLiteral("SELECT count(*) FROM MISAFIR")).toLongLong())
                  .arg(facility.name)
                  .arg(facility.code)
                  .arg(facility.present));
        // What waits from loading the sample is written once before the measured runs.
        db.execute(QStringLiteral("UPDATE BEKLEYENBILDIRIM SET _IDBILDIRIMLER=0 WHERE _IDBILDIRIMLER IS NULL"));

        QVector<double> instant, instantCpu, window, windowCpu, shell;
        const SqliteShell sqlite;
        const QString script = shellScript(db, facility);
        for (int run = 0; run < runs; ++run) {
            correctAGuest(db, facility, run);
            // The delay is over: the timer reads what is due and runs the export for it.
            {
                const WorkClock clock;
                QList<qint64> due;
                for (const PendingNotifications::Due &waiting :
                     PendingNotifications::schedule(db, InstantSettings::read(db).delaySeconds))
                    due << waiting.facilityId;
                const InstantDeliveryRun::Result result = InstantDeliveryRun::run(db, due, QDateTime::currentDateTime());
                const Measurement m = clock.stop();
                instant << m.seconds;
                instantCpu << m.cpuSeconds;
                if (result.outcome.filesWritten() != 1 || PendingNotifications::waitingCount(db) != 0)
                    throw AppError(QStringLiteral("The run after the save wrote %1 files").arg(result.outcome.filesWritten()));
            }
            // The export window's run: every active facility.
            {
                const WorkClock clock;
                const ExportOutcome outcome = DeliveryRun::run(QDateTime::currentDateTime(), NotificationLedger::kExportWindow);
                const Measurement m = clock.stop();
                window << m.seconds;
                windowCpu << m.cpuSeconds;
                if (run == 0)
                    print(QStringLiteral("export window: %1 files").arg(outcome.filesWritten()));
            }
            shell << sqlite.run(scratch.filePath(QStringLiteral("shell")), script).seconds;
        }
        print(QStringLiteral("after a save, delay over to file on disk: median %1 s (processor %2 s)")
                  .arg(median(instant), 0, 'f', 3)
                  .arg(median(instantCpu), 0, 'f', 3));
        print(QStringLiteral("export window, every facility:          median %1 s (processor %2 s)")
                  .arg(median(window), 0, 'f', 3)
                  .arg(median(windowCpu), 0, 'f', 3));
        print(QStringLiteral("shell, the facility's guests (per code): median %1 s").arg(median(shell), 0, 'f', 3));
        print(QStringLiteral("runs: %1, notices: %2").arg(runs).arg(notices.size()));
    } catch (const AppError &error) {
        print(error.message());
        return 1;
    }
    return 0;
}
