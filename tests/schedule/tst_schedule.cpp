/*
 * Checks the three ways a daily run of the program with -otokaydet gets scheduled.
 * SystemdUserSchedule writes a service and a timer unit and drives systemctl --user,
 * CrontabSchedule keeps one tagged line in the user's crontab, and SystemSchedule chooses between
 * them. Each test builds a FakeScheduler first, then a schedule from a ScheduledRun of a folder
 * and a program, and reads the outcome back through the FakeScheduler's recorded calls, unit and
 * state folders and crontab text. install, read and remove run in sequence on one object, so later
 * reads see earlier writes, and failures arrive as AppError messages that the tests inspect.
 */
#include "db/AppError.h"
#include "schedule/CrontabSchedule.h"
#include "schedule/SystemSchedule.h"
#include "schedule/SystemdUserSchedule.h"

#include "FakeScheduler.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using testsupport::FakeScheduler;

namespace {

// These two paths appear verbatim in the expected unit and crontab texts below, so changing either
// means changing those literals too.
const QString kFolder = QStringLiteral("/home/otel/Selvane");
const QString kProgram = QStringLiteral("/usr/bin/selvane");

// Yields an empty string when the file cannot be opened, so a missing unit fails the contains()
// checks instead of throwing.
QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestSchedule : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::pinTurkishLocale(); }

    void systemdTimerIsWrittenEnabledAndReadBack()
    {
        FakeScheduler fake;
        SystemdUserSchedule schedule(ScheduledRun(kFolder, kProgram));
        QVERIFY(schedule.available());
        QVERIFY(!schedule.read().installed);

        schedule.install(QTime(23, 30));
        // The name has a fixed prefix and suffix around a part that differs per folder, as
        // eachFolderHasItsOwnTimer shows.
        const QString timer = schedule.timerName();
        QVERIFY(timer.startsWith("selvane-otokaydet-") && timer.endsWith(".timer"));
        QVERIFY(fake.timerEnabled(timer));
        QVERIFY(fake.calls().contains("systemctl --user daemon-reload"));
        QVERIFY(fake.calls().contains("systemctl --user enable " + timer));

        const QString service = readText(QDir(fake.unitFolder()).filePath(schedule.serviceName()));
        QVERIFY(service.contains("WorkingDirectory=/home/otel/Selvane\n"));
        QVERIFY(service.contains("ExecStart=\"/usr/bin/selvane\" -otokaydet\n"));
        QVERIFY(service.contains("Type=oneshot\n"));
        // systemd skips a service whose ConditionPathExists path is absent, so a removed program
        // makes the timer fire without running anything.
        QVERIFY(service.contains("ConditionPathExists=/usr/bin/selvane\n"));
        const QString timerText = readText(QDir(fake.unitFolder()).filePath(timer));
        // OnCalendar with *-*-* fires every day at the installed hour and minute, seconds always
        // 00.
        QVERIFY(timerText.contains("OnCalendar=*-*-* 23:30:00\n"));
        QVERIFY(timerText.contains("WantedBy=timers.target\n"));

        const DailySchedule::State state = schedule.read();
        QVERIFY(state.installed);
        QCOMPARE(state.time, QTime(23, 30));
    }

    void aNewTimeReplacesTheInstalledOne()
    {
        FakeScheduler fake;
        SystemdUserSchedule schedule(ScheduledRun(kFolder, kProgram));
        schedule.install(QTime(23, 30));
        // Clearing the recorded calls leaves only those of the second install to be checked.
        fake.clearCalls();
        schedule.install(QTime(6, 5));
        QCOMPARE(schedule.read().time, QTime(6, 5));
        // A running timer only takes the new time when started again.
        QVERIFY(fake.calls().contains("systemctl --user restart " + schedule.timerName()));
    }

    void removingDisablesAndDeletesTheUnits()
    {
        FakeScheduler fake;
        SystemdUserSchedule schedule(ScheduledRun(kFolder, kProgram));
        schedule.install(QTime(23, 30));
        schedule.remove();
        QVERIFY(!fake.timerEnabled(schedule.timerName()));
        QVERIFY(!QFile::exists(QDir(fake.unitFolder()).filePath(schedule.timerName())));
        QVERIFY(!QFile::exists(QDir(fake.unitFolder()).filePath(schedule.serviceName())));
        QVERIFY(!schedule.read().installed);
    }

    // A disabled timer whose files are still there is not a schedule.
    void aTimerFileThatIsNotEnabledReadsAsOff()
    {
        FakeScheduler fake;
        SystemdUserSchedule schedule(ScheduledRun(kFolder, kProgram));
        schedule.install(QTime(23, 30));
        // The FakeScheduler marks an enabled timer with an "enabled-" file in its state folder;
        // deleting it leaves the unit files, and read() must still report off.
        QFile::remove(QDir(fake.stateFolder()).filePath("enabled-" + schedule.timerName()));
        QVERIFY(!schedule.read().installed);
    }

    void eachFolderHasItsOwnTimer()
    {
        FakeScheduler fake;
        SystemdUserSchedule first(ScheduledRun("/srv/otel-a", kProgram));
        SystemdUserSchedule second(ScheduledRun("/srv/otel-b", kProgram));
        QVERIFY(first.timerName() != second.timerName());
        first.install(QTime(23, 30));
        QVERIFY(first.read().installed);
        // Installing for one folder leaves the other folder's timer reading as not installed.
        QVERIFY(!second.read().installed);
    }

    void unitTextsKeepOddPathsWhole_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("workingDirectory");
        QTest::addColumn<QString>("execStart");
        // A space stays bare in WorkingDirectory, while the program path is double-quoted as a
        // whole in ExecStart.
        QTest::newRow("space") << "/home/otel/Otel Deniz" << "/opt/my selvane/selvane"
                               << "WorkingDirectory=/home/otel/Otel Deniz\n"
                               << "ExecStart=\"/opt/my selvane/selvane\" -otokaydet\n";
        // systemd treats % as a specifier, so "/srv/%100" must be written "/srv/%%100".
        QTest::newRow("percent is not a specifier") << "/srv/%100" << "/usr/bin/selvane"
                                                    << "WorkingDirectory=/srv/%%100\n"
                                                    << "ExecStart=\"/usr/bin/selvane\" -otokaydet\n";
        // In ExecStart, $ is doubled to stop variable expansion and " is backslash-escaped inside
        // the quotes: a$b"c becomes a$$b\"c.
        QTest::newRow("dollar and quote") << "/srv/x" << "/opt/a$b\"c/selvane" << "WorkingDirectory=/srv/x\n"
                                          << "ExecStart=\"/opt/a$$b\\\"c/selvane\" -otokaydet\n";
    }
    void unitTextsKeepOddPathsWhole()
    {
        QFETCH(QString, folder);
        QFETCH(QString, program);
        QFETCH(QString, workingDirectory);
        QFETCH(QString, execStart);
        // serviceText() only builds text, so this test needs no FakeScheduler.
        const QString service = SystemdUserSchedule(ScheduledRun(folder, program)).serviceText();
        QVERIFY2(service.contains(workingDirectory), qPrintable(service));
        QVERIFY2(service.contains(execStart), qPrintable(service));
    }

    void aFailingSystemctlIsReportedWithItsOwnText()
    {
        FakeScheduler fake;
        // The "fail-enable" flag makes the enable step fail. The error must keep systemctl's own
        // text ("is masked") after the Turkish prefix, and nothing may read as installed
        // afterwards.
        fake.setFlag("fail-enable");
        SystemdUserSchedule schedule(ScheduledRun(kFolder, kProgram));
        try {
            schedule.install(QTime(23, 30));
            QFAIL("no error");
        } catch (const AppError &error) {
            QVERIFY2(error.message().contains("is masked"), qPrintable(error.message()));
            QVERIFY(error.message().startsWith("Zamanlayıcı ayarlanamadı"));
        }
        QVERIFY(!schedule.read().installed);
    }

    void lingeringIsSuggestedOnlyWhenOff()
    {
        FakeScheduler fake;
        SystemdUserSchedule schedule(ScheduledRun(kFolder, kProgram));
        // note() suggests loginctl enable-linger for the user "tester" until a file with that
        // user's name exists in the linger folder.
        schedule.setLingerFolder(fake.lingerFolder());
        QVERIFY(schedule.note().contains("loginctl enable-linger tester"));
        QDir().mkpath(fake.lingerFolder());
        QFile(QDir(fake.lingerFolder()).filePath("tester")).open(QIODevice::WriteOnly);
        QVERIFY(schedule.note().isEmpty());
    }

    void crontabLineIsAddedBesideTheOthersAndReadBack()
    {
        FakeScheduler fake;
        // Existing lines keep their order and the new line goes last. It tests the program with
        // -x, changes into the folder, logs through -log, and ends with the tag comment used to
        // find it again.
        fake.setCrontab("MAILTO=\"\"\n0 3 * * * /usr/local/bin/yedekle\n");
        CrontabSchedule schedule(ScheduledRun(kFolder, kProgram));
        schedule.install(QTime(23, 30));
        const QStringList lines = fake.crontab().split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0), QString("MAILTO=\"\""));
        QCOMPARE(lines.at(1), QString("0 3 * * * /usr/local/bin/yedekle"));
        QVERIFY2(lines.at(2).startsWith("30 23 * * * [ -x '/usr/bin/selvane' ] && cd '/home/otel/Selvane' && "
                                        "'/usr/bin/selvane' -otokaydet -log=otokaydet.log # selvane-otokaydet-"),
                 qPrintable(lines.at(2)));
        const DailySchedule::State state = schedule.read();
        QVERIFY(state.installed);
        QCOMPARE(state.time, QTime(23, 30));

        schedule.install(QTime(7, 5));
        // A second install replaces the tagged line, so the tag occurs once.
        QCOMPARE(fake.crontab().count("selvane-otokaydet-"), 1);
        QCOMPARE(schedule.read().time, QTime(7, 5));

        schedule.remove();
        // remove() restores the exact earlier crontab text.
        QCOMPARE(fake.crontab(), QString("MAILTO=\"\"\n0 3 * * * /usr/local/bin/yedekle\n"));
        QVERIFY(!schedule.read().installed);
    }

    // Once the program is gone, the line runs nothing and prints nothing: cron mails only what
    // a job prints.
    void crontabLineIsSilentWithoutTheProgram()
    {
        QTemporaryDir dir;
        const QString missing = QDir(dir.path()).filePath("selvane");
        const QString line = CrontabSchedule(ScheduledRun(dir.path(), missing)).lineFor(QTime(23, 30));
        // section(' ', 5) drops the five time fields, so "30 23 * * * [ -x ..." starts at "[ -x".
        // Cutting at the tag drops the comment, and \% is undone because cron, not sh, would have
        // turned it back into %.
        const QString command = line.section(' ', 5).section(" # selvane-otokaydet-", 0, 0).replace("\\%", "%");
        QProcess shell;
        shell.start("/bin/sh", {"-c", command});
        QVERIFY(shell.waitForFinished());
        QCOMPARE(shell.readAllStandardOutput(), QByteArray());
        QCOMPARE(shell.readAllStandardError(), QByteArray());
        // The -x test fails first, so neither cd nor the program runs and no log file appears.
        QVERIFY(!QFile::exists(QDir(dir.path()).filePath("otokaydet.log")));
    }

    // A line or a service an earlier version wrote is brought up to date when read, at its time.
    void anOutdatedEntryIsRenewedWhenRead()
    {
        FakeScheduler fake;
        // This line lacks the -x check and uses a 2>> redirect. read() returns its time, 22:15,
        // and rewrites the crontab to exactly lineFor(22:15).
        fake.setCrontab("15 22 * * * cd '/home/otel/Selvane' && '/usr/bin/selvane' -otokaydet 2>>otokaydet.log "
                        "# selvane-otokaydet-" + ScheduledRun(kFolder, kProgram).id() + "\n");
        CrontabSchedule crontab(ScheduledRun(kFolder, kProgram));
        QCOMPARE(crontab.read().time, QTime(22, 15));
        QCOMPARE(fake.crontab(), crontab.lineFor(QTime(22, 15)) + "\n");

        SystemdUserSchedule systemd(ScheduledRun(kFolder, kProgram));
        systemd.install(QTime(23, 30));
        const QString servicePath = QDir(fake.unitFolder()).filePath(systemd.serviceName());
        QString old = readText(servicePath);
        // With ConditionPathExists removed, read() must still count the timer as installed and
        // rewrite the file to the current serviceText().
        old.remove("ConditionPathExists=/usr/bin/selvane\n");
        QFile file(servicePath);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(old.toUtf8());
        file.close();
        QVERIFY(systemd.read().installed);
        QCOMPARE(readText(servicePath), systemd.serviceText());
    }

    void crontabWithoutOtherLinesIsRemovedWhole()
    {
        FakeScheduler fake;
        CrontabSchedule schedule(ScheduledRun(kFolder, kProgram));
        // The "no crontab for tester" answer counts as an empty list, not an error. Removing the
        // only line then deletes the crontab itself.
        QVERIFY(!schedule.read().installed); // "no crontab for tester" is an empty list
        schedule.install(QTime(23, 30));
        schedule.remove();
        QVERIFY(!fake.hasCrontab());
    }

    void crontabLineQuotesForTheShell_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("command");
        // A single quote is closed, escaped and reopened: Otel'in becomes 'Otel'\''in'.
        QTest::newRow("quote") << "/srv/Otel'in" << "cd '/srv/Otel'\\''in' && ";
        // cron turns a bare % into a new line.
        QTest::newRow("percent") << "/srv/%50" << "cd '/srv/\\%50' && ";
    }
    void crontabLineQuotesForTheShell()
    {
        QFETCH(QString, folder);
        QFETCH(QString, command);
        const QString line = CrontabSchedule(ScheduledRun(folder, kProgram)).lineFor(QTime(23, 30));
        QVERIFY2(line.contains(command), qPrintable(line));
    }

    void aCrontabThatCannotBeReadIsAnError()
    {
        FakeScheduler fake;
        // This replaces the crontab tool in the bin folder with one that fails with a message.
        // Unlike "no crontab", this must raise an AppError that carries the tool's text.
        QFile script(QDir(fake.binFolder()).filePath("crontab"));
        QVERIFY(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write("#!/bin/sh\necho 'You (tester) are not allowed to use this program (crontab)' >&2\nexit 1\n");
        script.close();
        CrontabSchedule schedule(ScheduledRun(kFolder, kProgram));
        try {
            schedule.read();
            QFAIL("no error");
        } catch (const AppError &error) {
            QVERIFY2(error.message().contains("not allowed"), qPrintable(error.message()));
        }
    }

    void withoutSystemdTheCrontabIsUsed()
    {
        // The designated fields choose which tools the FakeScheduler provides.
        FakeScheduler fake({.systemd = false, .crontab = true});
        SystemSchedule schedule(ScheduledRun(kFolder, kProgram));
        QVERIFY(schedule.available());
        schedule.install(QTime(23, 30));
        QVERIFY(fake.crontab().contains("-otokaydet"));
        // Choosing crontab must leave the unit folder untouched.
        QVERIFY(QDir(fake.unitFolder()).isEmpty());
        const DailySchedule::State state = schedule.read();
        QVERIFY(state.installed);
        QCOMPARE(state.mechanism, QString("crontab"));
    }

    void withSystemdAnOldCrontabLineMovesToTheTimer()
    {
        FakeScheduler fake;
        // A line written straight by CrontabSchedule is found by SystemSchedule even with systemd
        // present. The next install moves it to the timer and strips the crontab line.
        CrontabSchedule(ScheduledRun(kFolder, kProgram)).install(QTime(22, 0));
        SystemSchedule schedule(ScheduledRun(kFolder, kProgram));
        QCOMPARE(schedule.read().time, QTime(22, 0)); // found where it is
        schedule.install(QTime(23, 30));
        QVERIFY(!fake.crontab().contains("-otokaydet"));
        QVERIFY(fake.timerEnabled(schedule.systemd().timerName()));
        QCOMPARE(schedule.read().time, QTime(23, 30));
        schedule.remove();
        QVERIFY(!schedule.read().installed);
    }

    void withNeitherThereIsNoScheduler()
    {
        // With neither tool present, available() is false.
        FakeScheduler fake({.systemd = false, .crontab = false});
        SystemSchedule schedule(ScheduledRun(kFolder, kProgram));
        QVERIFY(!schedule.available());
    }
};

QTEST_GUILESS_MAIN(TestSchedule)
#include "tst_schedule.moc"
