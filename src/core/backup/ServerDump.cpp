#include "backup/ServerDump.h"

#include "db/AppError.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

// A dump of a large register takes minutes; a tool that hangs (a server that stopped answering)
// is left to libpq's own time-outs rather than cut off half way.
constexpr int kNoTimeout = -1;

QString trimmed(const QByteArray &text)
{
    return QString::fromLocal8Bit(text).trimmed();
}

} // namespace

ServerDump::Run ServerDump::run(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessEnvironment(environment);
    process.start();
    if (!process.waitForStarted(kNoTimeout))
        return {false, QStringLiteral("%1 çalıştırılamadı: %2").arg(program, process.errorString()), {}};
    process.waitForFinished(kNoTimeout);
    const QByteArray output = process.readAllStandardOutput();
    const QString errors = trimmed(process.readAllStandardError());
    if (process.exitStatus() != QProcess::NormalExit)
        return {false, QStringLiteral("%1 yarıda kesildi%2").arg(program, errors.isEmpty() ? QString() : QStringLiteral(": ") + errors), output};
    if (process.exitCode() != 0)
        return {false, errors.isEmpty() ? QStringLiteral("%1 %2 koduyla bitti").arg(program).arg(process.exitCode()) : errors, output};
    return {true, {}, output};
}

void ServerDump::write(const QString &connectionInfo, const QString &target)
{
    const Run dump = run(QStringLiteral("pg_dump"),
                         {QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
                          QStringLiteral("--file=") + target, QStringLiteral("--dbname=") + connectionInfo});
    if (!dump.ok)
        throw AppError(QStringLiteral("Sunucudaki kayıt defterinin kopyası alınamadı (%1)").arg(dump.problem));
}

QString ServerDump::listProblem(const QString &path)
{
    const Run list = run(QStringLiteral("pg_restore"), {QStringLiteral("--list"), path});
    if (!list.ok)
        return QStringLiteral("pg_restore kopyayı okuyamadı (%1)").arg(list.problem);
    // The table of contents names each table's rows as "TABLE DATA <schema> <table> <owner>".
    static const QRegularExpression stays(QStringLiteral("TABLE DATA \\S+ misafir "), QRegularExpression::CaseInsensitiveOption);
    if (!stays.match(QString::fromUtf8(list.output)).hasMatch())
        return QStringLiteral("kopyada konaklama tablosu (MISAFIR) yok");
    return {};
}

void ServerDump::restore(const QString &connectionInfo, const QString &path)
{
    // A table another connection holds (a desk that connected after the check) makes pg_restore
    // give up instead of waiting for ever; its one transaction then leaves everything as it was.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PGOPTIONS"),
                       (environment.value(QStringLiteral("PGOPTIONS")) + QStringLiteral(" -c lock_timeout=30s")).trimmed());
    const Run restore = run(QStringLiteral("pg_restore"),
                            {QStringLiteral("--clean"), QStringLiteral("--if-exists"), QStringLiteral("--single-transaction"),
                             QStringLiteral("--exit-on-error"), QStringLiteral("--no-password"),
                             QStringLiteral("--dbname=") + connectionInfo, path},
                            environment);
    if (!restore.ok)
        throw AppError(QStringLiteral("Yedek sunucuya geri yüklenemedi; sunucudaki kayıt defteri değişmedi (%1)").arg(restore.problem));
}
