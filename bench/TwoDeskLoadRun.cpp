/*
 * Runs a load test in which several desks write stays to one PostgreSQL register at once, and then
 * checks the outcome. run makes a temporary folder with two export folders, points AYAR at them
 * and deletes stays left from earlier runs. It then starts one copy of this program per desk with
 * "--desk" arguments. Each desk saves a stay every intervalMs, refreshes a held guest list every
 * two seconds, runs the scheduled delivery every exportEverySeconds and prints one tagged line of
 * figures. run parses those lines, prints a table and checks the server and the disk, returning 0
 * only when every check holds.
 */
#include "TwoDeskLoadRun.h"

#include "PeakMemory.h"
#include "ServerBenchWork.h"

#include "delivery/DeliveryRun.h"
#include "ledger/NotificationLedger.h"
#include "db/AppError.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "notice/TransientMessage.h"
#include "postgres/PgConnection.h"
#include "postgres/ServerListStatements.h"
#include "server/NotificationWriterDesk.h"
#include "server/ServerConnectionSetting.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Marks the desk's result line so run's expression can find it in the output. The fields after it
// must keep the order that the printf in desk writes.
const QString kResultTag = QStringLiteral("selvane-desk-result");
// Every stay of the run carries this in its note, with the desk and its number.
const QString kNotePrefix = QStringLiteral("yuk-");
constexpr int kRefreshEveryMs = 2000;

// Sorts a copy and takes the element at size/2, which is the upper middle for an even count:
// {3,1,2,4} gives 3. An empty list gives 0.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double highest(const std::vector<double> &values)
{
    // Also 0 when empty, so a desk that never refreshed or exported prints 0.
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// The guest list with no rows, ready for a new stay, as the entry window uses it.
void openForNewStays(Query &entry)
{
    entry.setSql(ServerListStatements::guestList());
    entry.setMacro(QStringLiteral("staticfilter"), QStringLiteral("0"));
    entry.setMacro(QStringLiteral("filter"), QStringLiteral("1"));
    entry.setMacro(QStringLiteral("having"), QStringLiteral("1"));
    entry.open();
}

// The number makes the serial and surname differ from one stay to the next (7 gives "Y7" and
// "Deneme 7"). Two desks reuse the same numbers, so only the note, which carries the desk, is
// unique.
void saveStay(Query &entry, qint64 room, const QString &note, int number)
{
    entry.insert();
    const QDate today = QDate::currentDate();
    entry.fieldByName(QStringLiteral("_IDODAEV")).setValue(room);
    entry.fieldByName(QStringLiteral("KIMLIKTURU")).setValue(QStringLiteral("P"));
    entry.fieldByName(QStringLiteral("KIMLIKSERINO")).setValue(QStringLiteral("Y%1").arg(number));
    entry.fieldByName(QStringLiteral("UYRUGU")).setValue(QStringLiteral("DEU"));
    entry.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("Yük"));
    entry.fieldByName(QStringLiteral("SOYADI")).setValue(QStringLiteral("Deneme %1").arg(number));
    entry.fieldByName(QStringLiteral("CINSIYET")).setValue(QStringLiteral("E"));
    entry.fieldByName(QStringLiteral("MEDENIDURUM")).setValue(QStringLiteral("B"));
    entry.fieldByName(QStringLiteral("DOGUMYERI")).setValue(QStringLiteral("Berlin"));
    entry.fieldByName(QStringLiteral("DOGUMTARIHI")).setValue(QStringLiteral("1985-05-05"));
    entry.fieldByName(QStringLiteral("IKAMETADRESI")).setValue(QStringLiteral("Str. 1"));
    entry.fieldByName(QStringLiteral("GELISTARIH")).setValue(today.toString(Qt::ISODate));
    entry.fieldByName(QStringLiteral("GELISSAAT")).setValue(QStringLiteral("12:00:00.000"));
    entry.fieldByName(QStringLiteral("NOTLAR")).setValue(note);
    // If post throws, the desk's catch cancels the pending insert.
    entry.post();
}

// The same stay written by the engine seam alone (Database::execute), without the dataset
// layer's writer: the path left when the writer's quoted names do not reach the server's tables.
void insertStay(Database &db, qint64 room, const QString &note, int number)
{
    // The same values as saveStay: the fixed ones as literals and the varying ones as named
    // parameters.
    db.execute(QStringLiteral("INSERT INTO MISAFIR (_IDODAEV,KIMLIKTURU,KIMLIKSERINO,UYRUGU,ADI,SOYADI,CINSIYET,MEDENIDURUM,"
                              "DOGUMYERI,DOGUMTARIHI,IKAMETADRESI,GELISTARIH,GELISSAAT,NOTLAR) VALUES (:room,'P',:serial,'DEU',"
                              "'Yük',:surname,'E','B','Berlin','1985-05-05','Str. 1',:day,'12:00:00.000',:note)"),
               {{QStringLiteral("room"), room},
                {QStringLiteral("serial"), QStringLiteral("Y%1").arg(number)},
                {QStringLiteral("surname"), QStringLiteral("Deneme %1").arg(number)},
                {QStringLiteral("day"), QDate::currentDate().toString(Qt::ISODate)},
                {QStringLiteral("note"), note}});
}

// The figures one desk prints and run reads back, in the same order.
struct DeskResult {
    int desk = 0;
    int saved = 0;
    int errors = 0;
    int exports = 0;
    // Exports a non-writing desk refused as it should; these are counted apart from errors.
    int refusedExports = 0;
    int exportMessages = 0;
    double saveMedianMs = 0, saveMaxMs = 0, refreshMedianMs = 0, refreshMaxMs = 0, exportMaxMs = 0;
    qint64 peakKb = 0;
    QString firstError;
};

} // namespace

// The worker side of run. Every failure is caught and counted, and the result line is printed in
// any case, so it always returns 0.
int TwoDeskLoadRun::desk(const Options &options, int desk, const QString &folder)
{
    // Anything written relative to the current folder lands in the desk's own folder, and run
    // requires those folders to end empty.
    QDir::setCurrent(folder);
    // Only desk 1 passes true.
    NotificationWriterDesk::use(ServerConnectionSetting::fromTyped(options.connectionString, desk == 1));
    DeskResult result;
    result.desk = desk;
    std::vector<double> saves, refreshes, exports;
    QString firstMessage;
    // Counts every message and keeps the first; its text is reported only when the desk had no
    // error.
    const ScopedMesajGosterHook hook([&](const QString &text, const QString &) {
        if (result.exportMessages++ == 0)
            firstMessage = text;
    });
    // Counts every error and keeps only the first one's text.
    auto noteError = [&](const QString &text) {
        if (result.errors++ == 0)
            result.firstError = text;
    };
    try {
        const auto db = ServerBenchWork::openRegister(QStringLiteral("pg:") + options.connectionString);
        // Up to 40 room keys, in key order, read through a separate PgConnection.
        const QList<qint64> rooms = [&] {
            QList<qint64> keys;
            const PgConnection server(options.connectionString);
            const PgResult found = server.run(QStringLiteral("SELECT IDODAEV FROM ODAEV ORDER BY IDODAEV LIMIT 40"));
            for (int row = 0; row < found.rowCount(); ++row)
                keys << found.value(row, 0).toLongLong();
            return keys;
        }();
        // The guest list as the window opens it, "Konaklayanlar". Its rows are held, not read by
        // key: the keyed reading does not run on the server yet (its names are quoted in capitals).
        Query list(db.get());
        list.setSql(ServerListStatements::guestList());
        list.setMacro(QStringLiteral("staticfilter"), ServerListStatements::presentToday());
        for (const char *macro : {"filter", "having"})
            list.setMacro(QLatin1String(macro), QStringLiteral("1"));
        list.open();
        Query entry(db.get());
        // Only the Query path needs the entry list open; insertStay goes through the database
        // directly.
        if (options.saveThroughQuery)
            openForNewStays(entry);

        QElapsedTimer clock;
        clock.start();
        qint64 nextRefresh = kRefreshEveryMs;
        qint64 nextExport = options.exportEverySeconds * 1000LL;
        // Stay number n is due at (n-1)·intervalMs. With seconds 10 and intervalMs 3000, saves
        // fall due at 0, 3000, 6000 and 9000, and number 5 (due at 12000) ends the loop.
        for (int number = 1;; ++number) {
            // Every save that falls due in the run is made, late ones as soon as the desk is free.
            const qint64 due = qint64(number - 1) * options.intervalMs;
            if (due >= options.seconds * 1000LL)
                break;
            // The desk sleeps only when it is ahead of schedule; a late save runs at once and none
            // is skipped.
            if (clock.elapsed() < due)
                QThread::msleep(quint64(due - clock.elapsed()));
            QElapsedTimer step;
            step.start();
            try {
                // With 40 rooms, number 1 uses index 2 on desk 1 and index 3 on desk 2, so the
                // desks start on different rooms.
                const qint64 room = rooms.at((number + desk) % rooms.size());
                // For example "yuk-2-15" for desk 2's stay 15, unique per desk and number, which
                // the server-side checks in run rely on.
                const QString note = QStringLiteral("%1%2-%3").arg(kNotePrefix).arg(desk).arg(number);
                if (options.saveThroughQuery)
                    saveStay(entry, room, note, number);
                else
                    insertStay(*db, room, note, number);
                ++result.saved;
                // Only successful saves are timed, in milliseconds taken from nanoseconds.
                saves.push_back(double(step.nsecsElapsed()) / 1e6);
            } catch (const std::exception &error) {
                noteError(QStringLiteral("save %1: %2").arg(number).arg(QString::fromUtf8(error.what())));
                // Drops a half-made insert so the next one starts clean; a failure of the cancel
                // itself is ignored.
                try {
                    entry.cancel();
                } catch (...) {
                }
            }
            // nextRefresh advances by one period per check. After a stall to 7000 ms with
            // nextRefresh at 2000, refreshes run on consecutive saves until it passes 7000.
            if (clock.elapsed() >= nextRefresh) {
                nextRefresh += kRefreshEveryMs;
                step.restart();
                try {
                    list.refresh();
                    // The same first-screen read as the list windows: up to 50 rows, column 0 of
                    // each.
                    list.fetchMore(ServerBenchWork::kFirstRows - list.loadedCount());
                    for (int row = 0; row < std::min(list.loadedCount(), ServerBenchWork::kFirstRows); ++row)
                        list.rawValue(row, 0);
                    refreshes.push_back(double(step.nsecsElapsed()) / 1e6);
                } catch (const std::exception &error) {
                    noteError(QStringLiteral("refresh: %1").arg(QString::fromUtf8(error.what())));
                }
            }
            if (clock.elapsed() >= nextExport) {
                nextExport += options.exportEverySeconds * 1000LL;
                step.restart();
                try {
                    // A facility's own problem (an incomplete stay of the sample data) is a message
                    // of the export, as in the window, not a failure of the run.
                    // The scheduled run's path: the files and their ledger rows, one run at a time.
                    DeliveryRun::run(*db, QDateTime::currentDateTime(), QChar(NotificationLedger::kUnattended));
                    ++result.exports;
                    exports.push_back(double(step.nsecsElapsed()) / 1e6);
                } catch (const AppError &error) {
                    // The desk that does not hold the folders must refuse and write nothing.
                    if (desk != 1 && error.message() == NotificationWriterDesk::refusal())
                        ++result.refusedExports;
                    else
                        noteError(QStringLiteral("export: %1").arg(error.message()));
                }
            }
        }
    } catch (const std::exception &error) {
        // A failure before or outside the per-step catches, such as opening the register or the
        // list, ends the loop but still reaches the result line.
        noteError(QString::fromUtf8(error.what()));
    }
    result.peakKb = PeakMemory::residentKb();
    if (result.firstError.isEmpty() && !firstMessage.isEmpty())
        result.firstError = QStringLiteral("(first export message: %1)").arg(firstMessage);
    // simplified keeps the error text on one line, because the expression's last group ends at the
    // line's end.
    std::printf("%s %d %d %d %d %d %d %.1f %.1f %.1f %.1f %.1f %lld %s\n", qPrintable(kResultTag), desk, result.saved,
                result.errors, result.exports, result.refusedExports, result.exportMessages, median(saves), highest(saves),
                median(refreshes), highest(refreshes), highest(exports), static_cast<long long>(result.peakKb),
                result.firstError.simplified().toUtf8().constData());
    // Flushed so the parent reads the line from the finished process's output.
    std::fflush(stdout);
    return 0;
}

int TwoDeskLoadRun::run(const Options &options)
{
    // QTemporaryDir fills in the XXXXXX and removes the folder and its contents when work goes out
    // of scope.
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/selvane-load-XXXXXX"));
    if (!work.isValid())
        throw AppError(QStringLiteral("No temporary folder"));
    const QString akbs = work.filePath(QStringLiteral("akbs"));
    const QString jkbs = work.filePath(QStringLiteral("jkbs"));
    QDir().mkpath(akbs);
    QDir().mkpath(jkbs);
    const PgConnection server(options.connectionString);
    server.run(QStringLiteral("UPDATE AYAR SET AKBXMLDIZIN=$1, JKBXMLDIZIN=$2 WHERE IDAYAR=1"), {akbs, jkbs});
    // Ledger rows with a file before the run, so only the rows added during the run are compared
    // later.
    const qint64 ledgerBefore =
        server.scalar(QStringLiteral("SELECT count(*) FROM BILDIRIMLER WHERE coalesce(DOSYA,'')<>''")).toLongLong();
    // Removes stays from earlier runs, so the counts by note prefix cover this run alone.
    server.run(QStringLiteral("DELETE FROM MISAFIR WHERE NOTLAR LIKE $1"), {kNotePrefix + QLatin1Char('%')});

    std::fprintf(stderr, "load: %d desks, a stay every %d ms each for %d s, export every %d s\n", options.desks,
                 options.intervalMs, options.seconds, options.exportEverySeconds);
    std::vector<std::unique_ptr<QProcess>> desks;
    // All desks are started before any is waited for, so they run at the same time.
    for (int desk = 1; desk <= options.desks; ++desk) {
        const QString folder = work.filePath(QStringLiteral("masa%1").arg(desk));
        QDir().mkpath(folder);
        auto process = std::make_unique<QProcess>();
        process->setProgram(QCoreApplication::applicationFilePath());
        process->setArguments({QStringLiteral("--desk"), QString::number(desk), folder, options.connectionString,
                               QString::number(options.seconds), QString::number(options.intervalMs),
                               QString::number(options.exportEverySeconds),
                               options.saveThroughQuery ? QStringLiteral("query") : QStringLiteral("statement")});
        // Standard output is kept apart from errors, so the expression searches only stdout;
        // stderr is printed when no result line is found.
        process->setProcessChannelMode(QProcess::SeparateChannels);
        process->start();
        desks.push_back(std::move(process));
    }
    std::vector<DeskResult> results;
    // MultilineOption lets ^ and $ match at the tag line even when the desk printed other lines
    // around it.
    static const QRegularExpression line(
        QStringLiteral("^%1 (\\d+) (\\d+) (\\d+) (\\d+) (\\d+) (\\d+) ([\\d.]+) ([\\d.]+) ([\\d.]+) ([\\d.]+) ([\\d.]+) (\\d+) ?(.*)$")
            .arg(kResultTag),
        QRegularExpression::MultilineOption);
    bool good = true;
    for (auto &process : desks) {
        process->waitForFinished(-1);
        const QString output = QString::fromUtf8(process->readAllStandardOutput());
        const QRegularExpressionMatch match = line.match(output);
        // A desk with no result line fails the run, and is left out of the table and the sums.
        if (!match.hasMatch()) {
            std::printf("a desk gave no result: %s %s\n", qPrintable(output),
                        qPrintable(QString::fromUtf8(process->readAllStandardError())));
            good = false;
            continue;
        }
        DeskResult r;
        r.desk = match.captured(1).toInt();
        r.saved = match.captured(2).toInt();
        r.errors = match.captured(3).toInt();
        r.exports = match.captured(4).toInt();
        r.refusedExports = match.captured(5).toInt();
        r.exportMessages = match.captured(6).toInt();
        r.saveMedianMs = match.captured(7).toDouble();
        r.saveMaxMs = match.captured(8).toDouble();
        r.refreshMedianMs = match.captured(9).toDouble();
        r.refreshMaxMs = match.captured(10).toDouble();
        r.exportMaxMs = match.captured(11).toDouble();
        r.peakKb = match.captured(12).toLongLong();
        r.firstError = match.captured(13);
        results.push_back(r);
    }

    // Every stay saved exactly once: each note once on the server, as many as the desks saved.
    int savedByDesks = 0;
    for (const DeskResult &r : results)
        savedByDesks += r.saved;
    const qint64 onServer = server.scalar(QStringLiteral("SELECT count(*) FROM MISAFIR WHERE NOTLAR LIKE $1"),
                                          {kNotePrefix + QLatin1Char('%')}).toLongLong();
    // Counts the notes found more than once, which would mean a stay was saved twice.
    const qint64 twice = server.scalar(QStringLiteral("SELECT count(*) FROM (SELECT NOTLAR FROM MISAFIR WHERE NOTLAR LIKE $1 "
                                                      "GROUP BY NOTLAR HAVING count(*) > 1) d"),
                                       {kNotePrefix + QLatin1Char('%')}).toLongLong();
    // No file written twice: every ledger row of the run names a file of its own, each on disk once.
    const qint64 ledgerRows = server.scalar(QStringLiteral("SELECT count(*) FROM BILDIRIMLER WHERE coalesce(DOSYA,'')<>''")).toLongLong() - ledgerBefore;
    // Distinct file names among the newest ledgerRows rows by IDBILDIRIMLER: 6 new rows that name
    // only 5 files give 5, and the check fails.
    const qint64 ledgerFiles = server.scalar(QStringLiteral("SELECT count(DISTINCT DOSYA) FROM (SELECT DOSYA FROM BILDIRIMLER WHERE "
                                                            "coalesce(DOSYA,'')<>'' ORDER BY IDBILDIRIMLER DESC LIMIT $1) l"),
                                             {ledgerRows}).toLongLong();
    const int filesOnDisk = int(QDir(akbs).entryList(QDir::Files).size() + QDir(jkbs).entryList(QDir::Files).size());
    int deskFolderFiles = 0;
    for (int desk = 1; desk <= options.desks; ++desk)
        deskFolderFiles += int(QDir(work.filePath(QStringLiteral("masa%1").arg(desk))).entryList(QDir::Files).size());

    std::printf("\nStays saved through %s.\n", options.saveThroughQuery ? "the guest list's Query (insert, post)"
                                                                    : "the engine seam (Database::execute, INSERT)");
    std::printf("\n| Desk | Stays saved | Errors | Exports run | Exports refused (not the writing desk) | Export messages | "
                "Save median / max | List refresh median / max | Export max | Peak memory |\n"
                "|---|---|---|---|---|---|---|---|---|---|\n");
    for (const DeskResult &r : results) {
        std::printf("| %d | %d | %d | %d | %d | %d | %.0f / %.0f ms | %.0f / %.0f ms | %.0f ms | %.1f MB |\n", r.desk,
                    r.saved, r.errors, r.exports, r.refusedExports, r.exportMessages, r.saveMedianMs, r.saveMaxMs, r.refreshMedianMs, r.refreshMaxMs,
                    r.exportMaxMs, double(r.peakKb) / 1024.0);
        if (!r.firstError.isEmpty())
            std::printf("  desk %d: %s\n", r.desk, qPrintable(r.firstError));
        good = good && r.errors == 0;
    }
    // One save at the start of each interval, the first at once.
    const int duePerDesk = (options.seconds * 1000 + options.intervalMs - 1) / options.intervalMs;
    std::printf("\nStays saved by the desks: %d (%d due); on the server: %lld; saved twice: %lld\n", savedByDesks,
                duePerDesk * options.desks, static_cast<long long>(onServer), static_cast<long long>(twice));
    std::printf("Notification files: %d on disk, %lld ledger rows, %lld distinct file names in them; files in the desks' "
                "own folders: %d\n",
                filesOnDisk, static_cast<long long>(ledgerRows), static_cast<long long>(ledgerFiles), deskFolderFiles);
    // The writing desk's exports must have written files at all, or the file checks prove nothing.
    good = good && onServer == savedByDesks && twice == 0 && ledgerRows == ledgerFiles && ledgerRows == filesOnDisk
        && deskFolderFiles == 0 && filesOnDisk > 0;
    std::printf("Result: %s\n", good ? "every check held" : "A CHECK FAILED");
    return good ? 0 : 1;
}
