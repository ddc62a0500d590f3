#pragma once
#include <QStringList>

// The program's switch: a dash or a slash followed by "otokaydet", in any letter case and with
// nothing after it, selects the unattended export. Beside it, "-log=FILE" (or "--log=FILE") has
// the unattended run append its trace to FILE, dated, instead of standard error. Every other
// argument is ignored.
class CommandLine {
public:
    enum class Mode { Interactive, Unattended };

    static bool isUnattendedSwitch(const QString &argument);
    // The arguments without the program name.
    static Mode modeFor(const QStringList &arguments);
    static Mode modeFor(int argc, char **argv);
    // The file named by "-log=", empty when none; the last one counts.
    static QString logFile(const QStringList &arguments);
    static QString logFile(int argc, char **argv);

private:
    static QStringList argumentsOf(int argc, char **argv);
};
