// A restore killed at any moment leaves either the register as it was or the restored copy with
// every recorded erasure applied; the next start says which. The restore runs in a child process
// (this program started again with SELVANE_RESTORE_CHILD set), killed with SIGKILL right after
// each of its steps and at random moments in between.
#include "RestoreFixture.h"

#include "backup/BackupRestore.h"
#include "backup/RestoreRecord.h"
#include "backup/UnfinishedRestore.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

// When this variable is set, main runs runChild instead of the tests; startChild sets it to 1.
constexpr const char *kChildVariable = "SELVANE_RESTORE_CHILD";
// The step after which the child waits to be killed.
constexpr const char *kPauseVariable = "SELVANE_RESTORE_PAUSE_AFTER";

int runChild()
{
    // Empty unless startChild was given a step name.
    const QByteArray pauseAfter = qgetenv(kPauseVariable);
    try {
        // Restores the 9 December copy over the qrt.db in the child's working directory, stamped
        // 10 December 14:05:09, and hands each step's name to the lambda.
        BackupRestore::putInPlace("qrt.db", BackupFolder("qrt.db").copyPathFor(QDate(2026, 12, 9)),
                                  QDateTime(QDate(2026, 12, 10), QTime(14, 5, 9)), [&](const char *step) {
                                      // Each step name goes out on a line of its own and is
                                      // flushed at once, so the parent can read it before sending
                                      // the kill.
                                      std::printf("%s\n", step);
                                      std::fflush(stdout);
                                      // Without the pause variable, pauseAfter is empty and
                                      // matches none of the named steps. On a match the child sits
                                      // in pause(), which is looped because pause returns after
                                      // any handled signal, until SIGKILL ends it.
                                      if (pauseAfter == step)
                                          for (;;)
                                              ::pause();
                                  });
    } catch (const std::exception &error) {
        // A thrown error ends the child with exit code 1 and its text on stderr; the whole run in
        // initTestCase expects exit code 0.
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}

// Copies a folder's files (the prepared scenario) into the working directory.
void copyFolder(const QString &from, const QString &to)
{
    // Subdirectories are walked too, and each file keeps its path relative to from, so the
    // scenario's yedek folder is recreated under to.
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(path));
        QDir().mkpath(QFileInfo(target).absolutePath());
        // On failure QVERIFY returns only from copyFolder, though the test is still marked failed.
        QVERIFY(QFile::copy(path, target));
    }
}

QStringList leftovers(const QString &folder)
{
    // Names an unfinished restore leaves behind; after settling, this list must be empty.
    return QDir(folder).entryList({"qrt.db.geri-yukleniyor-*", "*.geri-yukleme-suruyor", "qrt.db-journal"},
                                  QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

class TestRestoreKill : public QObject {
    Q_OBJECT
private:
    // Holds the built scenario, which is copied into a fresh work directory for each run so that
    // every kill starts from the same files.
    QTemporaryDir m_prepared;
    restoretest::Scenario m_scenario;
    // The stays in the register before the restore, which are the scenario's stays plus the added
    // ones; a restored register holds m_scenario.stays instead.
    qint64 m_oldStays = 0;
    // Milliseconds taken by one complete child run, process start included; this bounds the random
    // kill delays.
    int m_wholeRunMs = 0;

    // Starts this same executable with no arguments, working in folder so that its relative qrt.db
    // is the copied scenario. Returns once the start is requested, and callers do their own
    // waiting.
    std::unique_ptr<QProcess> startChild(const QString &folder, const QByteArray &pauseAfter)
    {
        auto child = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kChildVariable, "1");
        if (!pauseAfter.isEmpty())
            environment.insert(kPauseVariable, pauseAfter);
        child->setProcessEnvironment(environment);
        child->setWorkingDirectory(folder);
        child->start(QCoreApplication::applicationFilePath(), {});
        return child;
    }

    // After the kill: the next start settles the restore, and the register is one of the two.
    UnfinishedRestore::Outcome checkAfterKill(const QString &folder, const QString &label)
    {
        UnfinishedRestore::Outcome outcome = UnfinishedRestore::Outcome::None;
        checkSettled(folder, label, &outcome);
        return outcome;
    }

    void checkSettled(const QString &folder, const QString &label, UnfinishedRestore::Outcome *outcome)
    {
        const UnfinishedRestore::Result settled = UnfinishedRestore::settle(QDir(folder).filePath("qrt.db"));
        *outcome = settled.outcome;
        QVERIFY2(QFileInfo::exists(QDir(folder).filePath("qrt.db")), qPrintable(label));
        // Whichever register is found, it must be intact, with every erased id recorded and no
        // longer named.
        const auto state = restoretest::RegisterState::of(QDir(folder).filePath("qrt.db"), m_scenario.erasedIds);
        QCOMPARE(state.integrity, QString("ok"));
        QCOMPARE(state.erasedStillNamed, 0);
        QCOMPARE(state.erasedRecorded, qint64(m_scenario.erasedIds.size()));
        const bool restored = state.stays == m_scenario.stays;
        // The register is either the restored one or the old one, never anything in between.
        QVERIFY2(restored || state.stays == m_oldStays, qPrintable(label));
        // The reported outcome must agree with which of the two registers was found.
        if (settled.outcome == UnfinishedRestore::Outcome::Undone) {
            QVERIFY2(!restored, qPrintable(label));
            QVERIFY(settled.message.startsWith("Yarıda kesilen bir geri yükleme geri alındı"));
        } else if (settled.outcome == UnfinishedRestore::Outcome::Finished) {
            QVERIFY2(restored, qPrintable(label));
            QVERIFY(settled.message.startsWith("Yarıda kesilen bir geri yükleme tamamlandı"));
        }
        QCOMPARE(leftovers(folder), QStringList());
        if (restored) {
            // When restored, exactly one aside copy of the old register must be in yedek, and it
            // must hold the old stays.
            const QStringList kept = QDir(QDir(folder).filePath("yedek")).entryList({"qrt-geri-yukleme-oncesi-*.db"});
            QCOMPARE(kept.size(), 1);
            QCOMPARE(restoretest::RegisterState::of(QDir(folder).filePath("yedek/" + kept.first()), {}).stays, m_oldStays);
        }
    }

private slots:
    void initTestCase()
    {
        testsupport::pinTurkishLocale();
        const QString previous = QDir::currentPath();
        // The scenario is built with the prepared folder as the current directory, and the
        // previous directory is put back afterwards.
        QDir::setCurrent(m_prepared.path());
        m_scenario.build();
        QDir::setCurrent(previous);
        m_oldStays = m_scenario.stays + m_scenario.added;

        // One whole run, for the span of the random kills.
        testsupport::ScopedWorkDir dir;
        copyFolder(m_prepared.path(), dir.path());
        QElapsedTimer clock;
        clock.start();
        auto child = startChild(dir.path(), {});
        QVERIFY(child->waitForFinished(120000));
        m_wholeRunMs = int(clock.elapsed());
        QCOMPARE(child->exitCode(), 0);
        QCOMPARE(UnfinishedRestore::settle("qrt.db").outcome, UnfinishedRestore::Outcome::None);
        const auto state = restoretest::RegisterState::of("qrt.db", m_scenario.erasedIds);
        QCOMPARE(state.stays, qint64(m_scenario.stays));
        QCOMPARE(state.erasedStillNamed, 0);
    }

    void killedAfterEachStep_data()
    {
        QTest::addColumn<QByteArray>("step");
        QTest::addColumn<bool>("restored");
        // Steps in the order the child reports them; restored tells whether a kill after that step
        // should end with the restored register.
        QTest::newRow("record written") << QByteArray("kayit") << false;
        QTest::newRow("copy prepared with its erasures") << QByteArray("hazir") << false;
        QTest::newRow("register kept in the backup folder") << QByteArray("saklandi") << false;
        QTest::newRow("copy in place, record still there") << QByteArray("yerinde") << true;
        QTest::newRow("record removed") << QByteArray("bitti") << true;
    }

    void killedAfterEachStep()
    {
        QFETCH(QByteArray, step);
        QFETCH(bool, restored);
        testsupport::ScopedWorkDir dir;
        copyFolder(m_prepared.path(), dir.path());
        auto child = startChild(dir.path(), step);
        QByteArray said;
        // Reads output until the step's own line appears, so the kill lands while the child is
        // paused right after that step.
        while (!said.contains(step + '\n')) {
            QVERIFY2(child->waitForReadyRead(120000), said.constData());
            said += child->readAllStandardOutput();
        }
        ::kill(pid_t(child->processId()), SIGKILL);
        QVERIFY(child->waitForFinished());
        const UnfinishedRestore::Outcome outcome = checkAfterKill(dir.path(), QString::fromLatin1(step));
        // After bitti nothing is left to settle, a kill after yerinde is finished by the next
        // start, and kills after earlier steps are undone.
        QCOMPARE(outcome, step == "bitti" ? UnfinishedRestore::Outcome::None
                          : restored      ? UnfinishedRestore::Outcome::Finished
                                          : UnfinishedRestore::Outcome::Undone);
        QCOMPARE(restoretest::RegisterState::of("qrt.db", {}).stays, qint64(restored ? m_scenario.stays : m_oldStays));
    }

    void killedAtRandomMoments()
    {
        int restoredRuns = 0;
        QMap<UnfinishedRestore::Outcome, int> settled;
        constexpr int kRuns = 24;
        for (int run = 0; run < kRuns; ++run) {
            testsupport::ScopedWorkDir dir;
            copyFolder(m_prepared.path(), dir.path());
            // A little past the whole run, so that some kills come after the restore is done.
            const int delay = int(QRandomGenerator::global()->bounded(m_wholeRunMs * 5 / 4 + 20));
            auto child = startChild(dir.path(), {});
            QVERIFY(child->waitForStarted());
            QTest::qSleep(delay);
            ::kill(pid_t(child->processId()), SIGKILL);
            child->waitForFinished();
            ++settled[checkAfterKill(dir.path(), QString("kill after %1 ms").arg(delay))];
            // A failed check inside checkAfterKill returns only from that helper, so the loop
            // stops here at the first failed run.
            if (QTest::currentTestFailed())
                return;
            if (restoretest::RegisterState::of("qrt.db", {}).stays == m_scenario.stays)
                ++restoredRuns;
        }
        // Only the tallies are logged; how many runs land on each outcome is not asserted.
        qInfo("%d of %d runs ended with the restored copy; the next start undid %d and finished %d restores "
              "(a whole restore, with the start of its process, takes %d ms)",
              restoredRuns, kRuns, settled.value(UnfinishedRestore::Outcome::Undone),
              settled.value(UnfinishedRestore::Outcome::Finished), m_wholeRunMs);
    }
};

int main(int argc, char **argv)
{
    // A single binary plays both roles: with the child variable set, it runs the restore and never
    // enters the test runner.
    if (qEnvironmentVariableIsSet(kChildVariable)) {
        QCoreApplication app(argc, argv);
        return runChild();
    }
    QCoreApplication app(argc, argv);
    TestRestoreKill test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_restorekill.moc"
