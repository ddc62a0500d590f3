/*
 * Writes a service file and a timer file for each folder into the user's systemd unit folder and
 * drives them with systemctl --user. install writes both files, reloads, enables and restarts the
 * timer. read asks whether the timer is enabled, and only then reads the time back from the timer
 * file and rewrites a service file whose text differs from serviceText. remove disables the timer
 * and deletes both files; note looks for the linger file of the user named by USER or LOGNAME.
 */
#include "schedule/SystemdUserSchedule.h"

#include "db/AppError.h"
#include "schedule/SystemCommand.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

namespace {

const QString kSystemctl = QStringLiteral("systemctl");

// A value in a unit file: "%" starts a specifier, so it is doubled.
QString unitValue(const QString &text)
{
    // For example, "/data/%50" becomes "/data/%%50".
    return QString(text).replace(QLatin1Char('%'), QStringLiteral("%%"));
}

// A word of ExecStart=, quoted so that a path with spaces stays one word.
QString execWord(const QString &text)
{
    // % is doubled first, then backslashes, double quotes and $ are escaped ($$ is a literal $ in
    // ExecStart=), e.g. /opt/a b/prog becomes "/opt/a b/prog" with its quotes.
    QString escaped = unitValue(text);
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('"'), QStringLiteral("\\\""))
        .replace(QLatin1Char('$'), QStringLiteral("$$"));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString userName()
{
    const QString user = qEnvironmentVariable("USER");
    // LOGNAME is used when USER is empty; with both empty the name is empty.
    return user.isEmpty() ? qEnvironmentVariable("LOGNAME") : user;
}

} // namespace

SystemdUserSchedule::SystemdUserSchedule(ScheduledRun run) : m_run(std::move(run)) {}

QString SystemdUserSchedule::unitFolder() const
{
    // XDG_CONFIG_HOME when set, otherwise ~/.config.
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::home().filePath(QStringLiteral(".config"));
    return QDir(config).filePath(QStringLiteral("systemd/user"));
}

QString SystemdUserSchedule::baseName() const
{
    // The same prefix and id as the crontab tag, so each folder has one pair of units.
    return QStringLiteral("selvane-otokaydet-") + m_run.id();
}

QString SystemdUserSchedule::timerName() const
{
    return baseName() + QStringLiteral(".timer");
}

QString SystemdUserSchedule::serviceName() const
{
    return baseName() + QStringLiteral(".service");
}

// The folder fills Description (%1) and WorkingDirectory (%2); the program goes quoted into
// ExecStart (%3) and unquoted into ConditionPathExists (%4).
QString SystemdUserSchedule::serviceText() const
{
    // Once the program is removed the timer's run is skipped instead of failing every night.
    return QStringLiteral("[Unit]\n"
                          "Description=Selvane otomatik kayıt: %1\n"
                          "ConditionPathExists=%4\n"
                          "\n"
                          "[Service]\n"
                          "Type=oneshot\n"
                          "WorkingDirectory=%2\n"
                          "ExecStart=%3 -otokaydet\n")
        .arg(unitValue(m_run.folder()), unitValue(m_run.folder()), execWord(m_run.program()),
             unitValue(m_run.program()));
}

QString SystemdUserSchedule::timerText(const QTime &time) const
{
    // For 06:30 the description shows "06:30" and OnCalendar reads "*-*-* 06:30:00";
    // Persistent=true makes systemd catch up a run missed while the timer was not running.
    return QStringLiteral("[Unit]\n"
                          "Description=Selvane otomatik kayıt her gün %1: %2\n"
                          "\n"
                          "[Timer]\n"
                          "OnCalendar=*-*-* %3\n"
                          "Persistent=true\n"
                          "\n"
                          "[Install]\n"
                          "WantedBy=timers.target\n")
        .arg(time.toString(QStringLiteral("HH:mm")), unitValue(m_run.folder()), time.toString(QStringLiteral("HH:mm:00")));
}

// The user's systemd instance answers only inside a session that has one (not under cron, not
// in a bare container).
bool SystemdUserSchedule::available()
{
    // Only a started command with exit code 0 counts.
    return SystemCommand::run(kSystemctl, {QStringLiteral("--user"), QStringLiteral("show-environment")}).succeeded();
}

DailySchedule::State SystemdUserSchedule::read()
{
    State state;
    state.mechanism = QStringLiteral("systemd kullanıcı zamanlayıcısı %1").arg(timerName());
    const SystemCommand::Result enabled =
        SystemCommand::run(kSystemctl, {QStringLiteral("--user"), QStringLiteral("is-enabled"), timerName()});
    // The timer counts as installed only when systemctl prints exactly "enabled"; any other answer
    // or a failed start means not installed.
    state.installed = enabled.started && enabled.output.trimmed() == QLatin1String("enabled");
    if (state.installed) {
        // The time is invalid when the timer file is missing or its OnCalendar line is not in the
        // form timerText writes.
        state.time = timeInTimerFile();
        renewOutdatedService();
    }
    return state;
}

QTime SystemdUserSchedule::timeInTimerFile() const
{
    QFile file(QDir(unitFolder()).filePath(timerName()));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // Multiline lets ^ and $ match each line; the seconds may be absent or ":00", and any other
    // form gives no match.
    static const QRegularExpression onCalendar(QStringLiteral("^OnCalendar=\\*-\\*-\\* (\\d\\d):(\\d\\d)(:00)?\\s*$"),
                                               QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = onCalendar.match(QString::fromUtf8(file.readAll()));
    // For example, "OnCalendar=*-*-* 06:30:00" gives 06:30.
    return match.hasMatch() ? QTime(match.captured(1).toInt(), match.captured(2).toInt()) : QTime();
}

// A service an earlier version wrote (without the condition on the program) is written again as
// this version writes it.
void SystemdUserSchedule::renewOutdatedService()
{
    QFile file(QDir(unitFolder()).filePath(serviceName()));
    // A missing service file is left alone, and matching text changes nothing, so daemon-reload
    // runs only after a rewrite.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text) || QString::fromUtf8(file.readAll()) == serviceText())
        return;
    // Closed before writeUnitFile opens the same file again for writing.
    file.close();
    writeUnitFile(serviceName(), serviceText());
    systemctl({QStringLiteral("daemon-reload")});
}

void SystemdUserSchedule::writeUnitFile(const QString &name, const QString &text) const
{
    // mkpath creates any missing parent folders.
    if (!QDir().mkpath(unitFolder()))
        throw AppError(QStringLiteral("Zamanlayıcı klasörü oluşturulamadı: %1").arg(unitFolder()));
    QFile file(QDir(unitFolder()).filePath(name));
    // Truncate drops the old text, so a shorter new text leaves no tail behind.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text) || file.write(text.toUtf8()) < 0)
        throw AppError(QStringLiteral("Zamanlayıcı dosyası yazılamadı: %1 (%2)").arg(file.fileName(), file.errorString()));
}

void SystemdUserSchedule::systemctl(const QStringList &arguments)
{
    // Every call runs under --user, and a failure throws AppError with systemctl's message.
    SystemCommand::runOrThrow(kSystemctl, QStringList{QStringLiteral("--user")} + arguments);
}

void SystemdUserSchedule::install(const QTime &time)
{
    // Both files are written before daemon-reload, so systemd knows the timer and its service by
    // the time enable runs.
    writeUnitFile(serviceName(), serviceText());
    writeUnitFile(timerName(), timerText(time));
    systemctl({QStringLiteral("daemon-reload")});
    systemctl({QStringLiteral("enable"), timerName()});
    // A timer that was already running takes the new time only when started again.
    systemctl({QStringLiteral("restart"), timerName()});
}

void SystemdUserSchedule::remove()
{
    const QDir folder(unitFolder());
    // When neither file exists, systemctl is not run at all.
    if (!folder.exists(timerName()) && !folder.exists(serviceName()))
        return;
    // --now stops a running timer as well as disabling it, before its files are deleted.
    systemctl({QStringLiteral("disable"), QStringLiteral("--now"), timerName()});
    for (const QString &name : {timerName(), serviceName()}) {
        // Only files that exist are deleted; a failed deletion throws before the reload below.
        if (folder.exists(name) && !QFile::remove(folder.filePath(name)))
            throw AppError(QStringLiteral("Zamanlayıcı dosyası silinemedi: %1").arg(folder.filePath(name)));
    }
    // The reload makes systemd drop the units whose files are gone.
    systemctl({QStringLiteral("daemon-reload")});
}

QString SystemdUserSchedule::note()
{
    // The note is empty when the linger folder has a file named after the user.
    if (QFileInfo::exists(QDir(m_lingerFolder).filePath(userName())))
        return {};
    return QStringLiteral("Oturum kapalıyken de çalışması için bir kez: loginctl enable-linger %1").arg(userName());
}
