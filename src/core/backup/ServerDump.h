#pragma once
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The server's own tools for copies of a server register: pg_dump writes a copy in its custom
// format, pg_restore lists one (the check that it can be read back) and puts one back. They are
// started with argument lists, never through a shell, and given the desk's connection as libpq
// reads it (--dbname=); they find the password where libpq finds it (~/.pgpass, peer,
// certificate) and never ask for one. A failure throws AppError in Turkish with the tool's own
// text in parentheses.
class ServerDump {
public:
    // Writes a copy of the register into `target`, an empty owner-only file made for it.
    static void write(const QString &connectionInfo, const QString &target);
    // Why the copy at `path` cannot be trusted (pg_restore cannot read its table of contents, or
    // it holds no stays table), or an empty text.
    static QString listProblem(const QString &path);
    // Puts the copy back into the register's database in one transaction: every table of the
    // copy is dropped and created again with the copy's rows, or nothing changes.
    static void restore(const QString &connectionInfo, const QString &path);

private:
    struct Run {
        bool ok = false;
        QString problem; // the tool's own text when it failed
        QByteArray output;
    };
    static Run run(const QString &program, const QStringList &arguments,
                   const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
};
