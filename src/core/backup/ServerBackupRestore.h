#pragma once
#include <QDateTime>
#include <QString>

class Database;
class PgConnection;

// Puts a pg_dump copy of a server register back into the register's database. It is done only
// while no other desk is connected to the register (another desk's open record or list would
// otherwise be written into, or read from, a register that changed under it), after the state
// of the moment has been copied into the backup folder as qrt-geri-yukleme-oncesi-<time>.dump,
// so that the restore can itself be undone. pg_restore replaces every table in one transaction:
// the register is the copy or stays as it was. The erasures recorded in the register are then
// applied to the restored rows, as with a register file.
class ServerBackupRestore {
public:
    // Throws AppError when pg_restore cannot read the copy; nothing has changed then.
    static void checkCopy(const QString &copyPath);

    // The Turkish reason a restore cannot be done now (other desks connected to the register, with
    // how many), or an empty text. Throws AppError when the server cannot be reached.
    static QString otherDesksRefusal(const QString &connectionInfo);

    // Restores `copyPath` into the register `connectionInfo` names, through a connection of its
    // own (the caller has closed the program's). `registerPath` is where qrt.db would be: the
    // state before the restore goes to the backup folder beside it. Returns where it was kept.
    // Throws AppError; before pg_restore has finished nothing has changed.
    static QString restore(const QString &connectionInfo, const QString &registerPath, const QString &copyPath,
                           const QDateTime &moment);

private:
    static qint64 otherDesksConnected(const PgConnection &connection);
    static QString refusalFor(qint64 otherDesks);
    static QString keepCurrentState(Database &registerDb, const QString &registerPath, const QDateTime &moment);
};
