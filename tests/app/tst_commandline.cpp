// The run mode chosen from the command line: only a dash or a slash followed by "otokaydet", in
// any letter case and with nothing after it, selects the unattended export.
#include "TestSupport.h"

#include "commandline/CommandLine.h"

#include <QtTest>

#include <vector>

using namespace Qt::StringLiterals;

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void unattendedSwitch_data();
    void unattendedSwitch();
    void modeForArguments_data();
    void modeForArguments();
    void programNameIsNoSwitch();
    void logFile_data();
    void logFile();
};

// Rows for the log file: with no log argument the result is a null string; one or two dashes both
// work; the name ignores case and the last one wins; a value in a separate argument after a bare
// "-log" is not taken.
void TestCommandLine::logFile_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("file");
    QTest::newRow("none") << QStringList{u"-otokaydet"_s} << QString();
    QTest::newRow("single dash") << QStringList{u"-otokaydet"_s, u"-log=otokaydet.log"_s} << u"otokaydet.log"_s;
    QTest::newRow("double dash, before the switch") << QStringList{u"--log=/srv/otel/günlük.log"_s, u"-otokaydet"_s}
                                                    << u"/srv/otel/günlük.log"_s;
    QTest::newRow("the last counts") << QStringList{u"-log=a.log"_s, u"-LOG=b.log"_s} << u"b.log"_s;
    QTest::newRow("no equals sign") << QStringList{u"-log"_s, u"a.log"_s} << QString();
}

void TestCommandLine::logFile()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);
    // Checks the log file name each row expects.
    QCOMPARE(CommandLine::logFile(arguments), file);
    // The log is no switch of its own: the mode is chosen by "otokaydet" alone.
    QCOMPARE(CommandLine::modeFor(arguments) == CommandLine::Mode::Unattended, arguments.contains(u"-otokaydet"_s));
}

// Accepted spellings of the switch, then near misses on every side: no prefix, extra characters
// before or after, a doubled or wrong prefix, an attached value, a shortened word, the prefix
// alone.
void TestCommandLine::unattendedSwitch_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<bool>("unattended");
    QTest::newRow("dash") << u"-otokaydet"_s << true;
    QTest::newRow("slash") << u"/otokaydet"_s << true;
    QTest::newRow("capitals after dash") << u"-OTOKAYDET"_s << true;
    QTest::newRow("mixed case after slash") << u"/OtoKayDet"_s << true;
    QTest::newRow("no prefix") << u"otokaydet"_s << false;
    QTest::newRow("trailing letter") << u"-otokaydetx"_s << false;
    QTest::newRow("trailing blank") << u"-otokaydet "_s << false;
    QTest::newRow("leading blank") << u" -otokaydet"_s << false;
    QTest::newRow("double dash") << u"--otokaydet"_s << false;
    QTest::newRow("backslash") << u"\\otokaydet"_s << false;
    QTest::newRow("value attached") << u"-otokaydet=1"_s << false;
    QTest::newRow("shortened") << u"-otokayde"_s << false;
    QTest::newRow("prefix alone") << u"-"_s << false;
    // A null argument must give false.
    QTest::newRow("empty") << QString() << false;
}

void TestCommandLine::unattendedSwitch()
{
    QFETCH(QString, argument);
    QFETCH(bool, unattended);
    QCOMPARE(CommandLine::isUnattendedSwitch(argument), unattended);
}

void TestCommandLine::modeForArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("unattended");
    QTest::newRow("none") << QStringList() << false;
    QTest::newRow("switch alone") << QStringList{u"-otokaydet"_s} << true;
    // An unrelated slash argument before the switch does not stop the search; the switch counts
    // wherever it stands.
    QTest::newRow("switch after other arguments") << QStringList{u"belge.txt"_s, u"/x"_s, u"/OTOKAYDET"_s} << true;
    QTest::newRow("switch before other arguments") << QStringList{u"-otokaydet"_s, u"belge.txt"_s} << true;
    // Near misses do not add up to the switch.
    QTest::newRow("only near misses") << QStringList{u"otokaydet"_s, u"-otokaydetx"_s} << false;
}

void TestCommandLine::modeForArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, unattended);
    // The row's bool is turned into the mode that modeFor should return.
    const auto expected = unattended ? CommandLine::Mode::Unattended : CommandLine::Mode::Interactive;
    QCOMPARE(CommandLine::modeFor(arguments), expected);
}

// argv[0] is the program, not an argument: a program that happens to live at /otokaydet does not
// run unattended by its name.
void TestCommandLine::programNameIsNoSwitch()
{
    // argv points into the buffers of these QByteArrays, so storage must outlive each call.
    std::vector<QByteArray> storage = {"/otokaydet", "belge"};
    std::vector<char *> argv;
    for (QByteArray &argument : storage)
        argv.push_back(argument.data());
    // argv[argc] is a null pointer, as the C convention for main has it.
    argv.push_back(nullptr);
    // argc is 2, so "/otokaydet" in argv[0] is taken as the program and skipped.
    QCOMPARE(CommandLine::modeFor(2, argv.data()), CommandLine::Mode::Interactive);

    // Assigning storage again leaves the old pointers dangling, which is why argv is cleared and
    // rebuilt.
    storage = {"selvane", "-OtoKaydet"};
    argv.clear();
    for (QByteArray &argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    QCOMPARE(CommandLine::modeFor(2, argv.data()), CommandLine::Mode::Unattended);
}

// No QApplication is needed, since CommandLine is tested without widgets.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
