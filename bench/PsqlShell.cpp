/*
 * Runs PostgreSQL's psql client on a script under the time program and turns the outcome into a
 * Measurement. The wall time runs from process start to end, and the summed \timing figures become
 * the note. The peak resident size and the user-plus-system CPU come from the time program's
 * report. The script and the report live in temporary files that exist until run returns.
 */
#include "PsqlShell.h"

#include "SqliteShell.h"
#include "db/AppError.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>

namespace {

QString writeTemporary(QTemporaryFile &file, const QByteArray &contents)
{
    // Opening, writing every byte and flushing must all succeed. Otherwise an AppError carries the
    // file's error text.
    if (!file.open() || file.write(contents) != contents.size() || !file.flush())
        throw AppError(QStringLiteral("Temporary file: %1").arg(file.errorString()));
    return file.fileName();
}

double reportedFigure(const QString &report, const QString &label)
{
    const QRegularExpression line(QStringLiteral("^\\s*%1: ([\\d.]+)$").arg(QRegularExpression::escape(label)),
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(report);
    return match.hasMatch() ? match.captured(1).toDouble() : 0;
}

} // namespace

Measurement PsqlShell::run(const QString &connectionString, const QString &script) const
{
    QTemporaryFile scriptFile;
    QTemporaryFile timeReport;
    const QString scriptPath =
        writeTemporary(scriptFile, (QStringLiteral("\\timing on\n\\o /dev/null\n") + script).toUtf8());
    // An empty report file is made here, so the time program has a path to write to and the file
    // is removed afterwards.
    const QString reportPath = writeTemporary(timeReport, QByteArray());
    QProcess process;
    process.setProgram(QLatin1String(SqliteShell::kTimeProgram));
    // -X skips the psql startup file and -q keeps it quiet. ON_ERROR_STOP=1 makes the first
    // failing statement end psql with a non-zero exit.
    process.setArguments({QStringLiteral("-v"), QStringLiteral("-o"), reportPath, QLatin1String(kProgram), QStringLiteral("-X"),
                          QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-d"),
                          connectionString, QStringLiteral("-f"), scriptPath});
    QElapsedTimer timer;
    timer.start();
    process.start();
    if (!process.waitForStarted(-1))
        throw AppError(QStringLiteral("%1: %2").arg(process.program(), process.errorString()));
    process.waitForFinished(-1);
    Measurement result;
    result.seconds = double(timer.nsecsElapsed()) / 1e9;
    const QString output = QString::fromLocal8Bit(process.readAllStandardOutput());
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    // Any text on stderr also counts as failure, even when the exit code is 0.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || !errors.isEmpty())
        throw AppError(QStringLiteral("psql failed (exit %1): %2").arg(process.exitCode()).arg(errors));
    double statementMs = 0;
    static const QRegularExpression timing(QStringLiteral("^Time: ([\\d.]+) ms"), QRegularExpression::MultilineOption);
    // Sums every "Time: N ms" line. For example, 3.2 and 8.8 give 12.0 ms, which the note shows as
    // "0.012 s in statements".
    for (auto it = timing.globalMatch(output); it.hasNext();)
        statementMs += it.next().captured(1).toDouble();
    result.note = QStringLiteral("%1 s in statements").arg(statementMs / 1000.0, 0, 'f', 3);
    QFile report(reportPath);
    // An unreadable report leaves the peak and CPU at the Measurement's defaults.
    if (report.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QString text = QString::fromLocal8Bit(report.readAll());
        result.peakKb = qint64(reportedFigure(text, QStringLiteral("Maximum resident set size (kbytes)")));
        result.cpuSeconds = reportedFigure(text, QStringLiteral("User time (seconds)"))
            + reportedFigure(text, QStringLiteral("System time (seconds)"));
    }
    return result;
}
