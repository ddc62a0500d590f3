/*
 * Measures the grid print of the guest list: the time from the print command until the preview
 * shows its first page, and the resident memory before, at peak and after the preview closes. The
 * same statement run by the sqlite3 shell is timed beside it. prepareDatabase generates a sample
 * register once per row count and returns its folder. run times the shell on that folder first,
 * then opens the register through Tdm1 with the same Query setup. It drives GridPrinter through a
 * preview runner hook that records the figures and closes the preview, and prints the medians as
 * Markdown.
 */
#include "PrintPreviewBenchmark.h"

#include "GeneratorOptions.h"
#include "SampleDataGenerator.h"
#include "SqliteShell.h"
#include "WorkClock.h"

#include "controls/DbGrid.h"
#include "printing/GridPrintPreviewDialog.h"
#include "printing/GridPrinter.h"
#include "printing/TableExportPdf.h"
#include "datamodule/Tdm1.h"
#include "db/AppError.h"
#include "db/Query.h"
#include "messages/MessageBoxes.h"
#include "PeakMemory.h"
#include "controls/FieldSetGrid.h"
#include "fieldsets/FieldSetRoutines.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>

#include <algorithm>
#include "forms/TFrameMisafirler.h"

#include <cstdio>
#include <vector>

namespace {

// The guest list's own statement, as its frame sets it.
const QString kGuestListSql = QString::fromLatin1(TFrameMisafirler::kGuestSql);

void configureGuestList(Query &query)
{
    // The same setup serves the shell's expanded text and our open query, so both sides run
    // identical SQL.
    query.setRowWindow(true); // as the guest list reads a register
    query.setSql(kGuestListSql);
    // All three macros are set to the text 1.
    for (const char *macro : {"staticfilter", "filter", "having"})
        query.setMacro(QLatin1String(macro), QStringLiteral("1"));
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // After sorting this takes the element at size / 2, the upper middle for even counts. An empty
    // list gives 0.
    return values.empty() ? 0 : values[values.size() / 2];
}

// One run of ours: the print command until the preview shows its first page, then until it is
// closed again and its memory is back.
struct PreviewRun {
    double firstPage = 0; // the print command until the preview stands with its first page
    // Processor seconds from the clock's start until the first page stands.
    double cpu = 0;
    qint64 beforeKb = 0;  // resident before the print command
    qint64 peakKb = 0;    // highest resident size while the preview was open
    qint64 afterKb = 0;   // resident after the preview closed
    // The preview's page count and its table's row count, both read when the first page stands.
    int pages = 0;
    int rows = 0;
};

void runProgram(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Waits without limit. Failing to start or finish, or any non-zero exit, throws with the
    // program's stderr text.
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        throw AppError(QStringLiteral("%1 failed: %2").arg(program, QString::fromLocal8Bit(process.readAllStandardError())));
}

} // namespace

PrintPreviewBenchmark::Options PrintPreviewBenchmark::fromArguments(const QStringList &arguments)
{
    Options options;
    // Starts at 1 to skip the program name. Every option but --all takes the next argument as its
    // value and skips it with ++i. For example, "--rows 5000 --all --runs 2" gives rows 5000, all
    // true and runs 2.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &name = arguments[i];
        // A value missing at the end reads as an empty string. For --rows or --runs that becomes
        // 0, which the check below rejects.
        const QString value = arguments.value(i + 1);
        if (name == QLatin1String("--rows"))
            options.rows = value.toInt();
        else if (name == QLatin1String("--runs"))
            options.runs = value.toInt();
        else if (name == QLatin1String("--folder"))
            options.folder = value;
        else if (name == QLatin1String("--shots"))
            options.shots = value;
        else if (name == QLatin1String("--all")) {
            options.all = true;
            continue;
        }
        else
            throw AppError(QStringLiteral("Unknown option %1 (--rows N, --runs N, --folder DIR, --shots DIR, --all)").arg(name));
        ++i;
    }
    if (options.rows < 1 || options.runs < 1)
        throw AppError(QStringLiteral("--rows and --runs must be positive"));
    return options;
}

QString PrintPreviewBenchmark::prepareDatabase() const
{
    // Each row count gets its own subfolder, such as /tmp/selvane-printbench/10000. The file there
    // is kept and reused by later runs.
    const QString folder = QDir(m_options.folder).filePath(QString::number(m_options.rows));
    if (!QDir().mkpath(folder))
        throw AppError(QStringLiteral("Cannot create %1").arg(folder));
    const QString path = QDir(folder).filePath(QStringLiteral("qrt.db"));
    if (!QFileInfo::exists(path)) {
        GeneratorOptions generator;
        generator.outputPath = path;
        generator.stays = m_options.rows;
        // The present count is a tenth of the stays, capped at 300. So 10000 rows give 300, 1000
        // give 100, and 5 give 0.
        generator.present = std::min(300, m_options.rows / 10);
        generator.force = true;
        SampleDataGenerator(generator).run();
    }
    return folder;
}

void PrintPreviewBenchmark::run()
{
    const QString folder = prepareDatabase();

    // The shell first: the program holds the file in exclusive mode once it has opened it.
    std::vector<double> shellSeconds;
    std::vector<double> shellCpu;
    std::vector<double> shellPeak;
    {
        // This query has no database and serves only to produce the expanded statement text for
        // the shell.
        Query statement(nullptr);
        configureGuestList(statement);
        const QString script = SqliteShell::connectionSettings() + statement.expandedSql() + QStringLiteral(";\n");
        for (int run = 0; run < m_options.runs; ++run) {
            // Each run starts a fresh shell on the folder, and each records its wall time, CPU
            // time and peak resident size.
            const Measurement shell = SqliteShell().run(folder, script);
            shellSeconds.push_back(shell.seconds);
            shellCpu.push_back(shell.cpuSeconds);
            shellPeak.push_back(double(shell.peakKb));
        }
    }

    const QString previous = QDir::currentPath();
    // The register's folder stays the current folder while the module and all our runs exist. The
    // previous folder is restored after the last run.
    QDir::setCurrent(folder);
    Tdm1 module;
    Query query(module.dbMain());
    configureGuestList(query);
    DbGrid grid;
    applyFieldSetFirstShow(*module.FDT(), QStringLiteral("MISAFIR"), query, &grid);

    // The question before a long list is answered as the options say; older builds never ask.
    const MessageBoxes::ScopedPresenter answers([&](const MessageBoxes::Request &request) {
        // With --all, the answer is "YesToAll" whenever the question offers it. Otherwise it is
        // the request's default button. The presenter covers every run until the end of run().
        if (m_options.all && request.buttons.testFlag(QMessageBox::YesToAll))
            return QMessageBox::YesToAll;
        return request.defaultButton;
    });
    std::vector<PreviewRun> runs;
    for (int run = 0; run < m_options.runs; ++run) {
        // Closing and reopening makes each run read the list afresh.
        query.close();
        query.open();
        PreviewRun result;
        const WorkClock clock;
        result.beforeKb = PeakMemory::currentKb();
        QElapsedTimer wall;
        wall.start();
        // The runner is installed anew for each run because it captures this run's result, clock
        // and timer by reference. It is cleared right after the print command returns.
        GridPrinter::setPreviewRunner([&](GridPrintPreviewDialog &preview) {
            preview.show();
            // Polls in 50 ms slices until the preview reports a page, or until 600000 ms (ten
            // minutes) have passed. On timeout the page count stays 0.
            while (preview.previewWidget()->pageCount() == 0 && wall.elapsed() < 600000)
                QApplication::processEvents(QEventLoop::AllEvents, 50);
            // One more pass lets the first page be painted before the time is taken.
            QApplication::processEvents();
            result.firstPage = double(wall.nsecsElapsed()) / 1e9;
            result.cpu = clock.stop().cpuSeconds;
            result.pages = preview.previewWidget()->pageCount();
            result.rows = preview.table().rowCount();
            // Pictures and the PDF come only on the first run, after its figures are taken, so
            // they add nothing to its first-page time.
            if (run == 0 && !m_options.shots.isEmpty()) {
                QDir().mkpath(m_options.shots);
                preview.grab().save(QDir(m_options.shots).filePath(QStringLiteral("gridprint-preview.png")));
                const QString pdf = QDir(m_options.shots).filePath(QStringLiteral("gridprint.pdf"));
                TableExportPdf::write(preview.reportLayout(), pdf, preview.printer()->pageLayout());
                // Renders pages 1 and 2 of the PDF at 110 dpi into PNG files whose names start
                // with gridprint-page.
                runProgram(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("110"),
                                                        QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                        QStringLiteral("2"), pdf,
                                                        QDir(m_options.shots).filePath(QStringLiteral("gridprint-page"))});
            }
            preview.close();
        });
        GridPrinter().gridyazdir(&grid, QStringLiteral("Kişi Listesi"));
        GridPrinter::setPreviewRunner({});
        // Deferred deletes are flushed so that the closed preview is freed before the resident
        // size after close is read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        result.peakKb = PeakMemory::residentKb();
        result.afterKb = PeakMemory::currentKb();
        runs.push_back(result);
    }
    QDir::setCurrent(previous);

    std::vector<double> firstPage, cpu, before, peak, after;
    for (const PreviewRun &run : runs) {
        firstPage.push_back(run.firstPage);
        cpu.push_back(run.cpu);
        before.push_back(double(run.beforeKb));
        peak.push_back(double(run.peakKb));
        after.push_back(double(run.afterKb));
    }
    const double shell = median(shellSeconds);
    // Row and page counts come from the first run.
    std::printf("## Grid print preview, guest list \"Tümü\", %d stays, answer \"%s\": %d rows on %d pages "
                "(median of %d runs)\n\n",
                m_options.rows, m_options.all ? "Tümü" : "default", runs.front().rows, runs.front().pages,
                m_options.runs);
    std::printf("| Side | Wall s | CPU s | RSS before MB | Peak MB | RSS after close MB |\n|---|---|---|---|---|---|\n");
    // The shell row fills only wall time, CPU time and peak, since there is no before or
    // after-close size for it.
    std::printf("| sqlite3 shell: the statement to its last row | %.3f | %.3f | | %.1f | |\n", shell,
                median(shellCpu), median(shellPeak) / 1024);
    std::printf("| ours: print command until the first page is shown | %.3f | %.3f | %.1f | %.1f | %.1f |\n",
                median(firstPage), median(cpu), median(before) / 1024, median(peak) / 1024, median(after) / 1024);
    std::printf("\nRuns of ours (first page s / after close MB):");
    // Each run's after-close size is listed, so growth from one run to the next shows.
    for (const PreviewRun &run : runs)
        std::printf(" %.3f / %.1f", run.firstPage, double(run.afterKb) / 1024);
    std::printf("\n");
}
