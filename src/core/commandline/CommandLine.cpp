/*
 * Reads the program's arguments without its name. Any one unattended switch selects the unattended
 * mode, and the last "-log=" or "--log=" argument names the log file.
 */
#include "commandline/CommandLine.h"

bool CommandLine::isUnattendedSwitch(const QString &argument)
{
    // The switch needs exactly one leading dash or slash: "/OTOKAYDET" is the switch,
    // "--otokaydet" is not, because its rest still begins with a dash.
    if (argument.isEmpty() || (argument.front() != QLatin1Char('-') && argument.front() != QLatin1Char('/')))
        return false;
    return argument.mid(1).compare(QLatin1String("otokaydet"), Qt::CaseInsensitive) == 0;
}

CommandLine::Mode CommandLine::modeFor(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        // The first switch found decides; no other argument can cancel it.
        if (isUnattendedSwitch(argument))
            return Mode::Unattended;
    }
    return Mode::Interactive;
}

QStringList CommandLine::argumentsOf(int argc, char **argv)
{
    QStringList arguments;
    // Index 0 is the program name, so reading starts at 1.
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

CommandLine::Mode CommandLine::modeFor(int argc, char **argv)
{
    return modeFor(argumentsOf(argc, argv));
}

QString CommandLine::logFile(const QStringList &arguments)
{
    QString file;
    for (const QString &argument : arguments) {
        // The break ends only the prefix loop; the outer loop keeps going, so with "-log=a" and
        // "--LOG=b" the result is "b", and "-log=" alone gives an empty name, the same as none.
        for (const QLatin1String prefix : {QLatin1String("--log="), QLatin1String("-log=")}) {
            if (argument.startsWith(prefix, Qt::CaseInsensitive)) {
                file = argument.mid(prefix.size());
                break;
            }
        }
    }
    return file;
}

QString CommandLine::logFile(int argc, char **argv)
{
    return logFile(argumentsOf(argc, argv));
}
