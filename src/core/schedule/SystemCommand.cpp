/*
 * Starts a system program with QProcess, optionally feeds it input, and collects its exit code,
 * output and standard error into a Result; runOrThrow turns an unsuccessful Result into an
 * AppError.
 */
#include "schedule/SystemCommand.h"

#include "db/AppError.h"

#include <QProcess>

namespace {
// Starting and finishing are each given this long, so one call can wait about 40 seconds before
// the kill.
constexpr int kWaitMs = 20000;
}

SystemCommand::Result SystemCommand::run(const QString &program, const QStringList &arguments, const QByteArray &input)
{
    Result result;
    QProcess process;
    process.start(program, arguments);
    // A program that cannot start leaves started false and exitCode -1, with QProcess's reason in
    // errors.
    if (!process.waitForStarted(kWaitMs)) {
        result.errors = process.errorString();
        return result;
    }
    result.started = true;
    if (!input.isEmpty())
        process.write(input);
    // Standard input is closed even when there was no input, so a program reading it, as crontab -
    // does, sees its end.
    process.closeWriteChannel();
    // On timeout the process is killed; started stays true but exitCode stays -1, so succeeded is
    // false.
    if (!process.waitForFinished(kWaitMs)) {
        process.kill();
        process.waitForFinished();
        result.errors = process.errorString();
        return result;
    }
    // A crash counts as exit code -1.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.errors = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    return result;
}

SystemCommand::Result SystemCommand::runOrThrow(const QString &program, const QStringList &arguments, const QByteArray &input)
{
    Result result = run(program, arguments, input);
    if (!result.succeeded()) {
        // With nothing on standard error the reason is the exit code, e.g. "çıkış kodu 1".
        const QString reason = result.errors.isEmpty() ? QStringLiteral("çıkış kodu %1").arg(result.exitCode) : result.errors;
        throw AppError(QStringLiteral("Zamanlayıcı ayarlanamadı: %1 %2 (%3)")
                           .arg(program, arguments.join(QLatin1Char(' ')), reason));
    }
    return result;
}
