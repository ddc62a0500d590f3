#pragma once
#include <QString>

class SqliteConnection;

// The VACUUM the creation script runs at every start. It rewrites the whole register: the engine
// builds a fresh copy in its temporary folder and then writes every page back through the rollback
// journal beside the register, so it needs about the register's size free in each of the two
// places. On a disk without that room it would fail half way, leave a journal filling what is
// left, and stop the rest of the start; it is skipped instead, and the operator is told.
class StartupVacuum {
public:
    // Runs VACUUM on the connection when there is room for it. Returns the Turkish warning when it was
    // skipped or failed (the register stays as it was, merely not compacted); empty otherwise.
    static QString runIfRoom(SqliteConnection &connection, const QString &registerPath);

    // The bytes VACUUM needs free beside a register of registerSize bytes, where the journal
    // and the temporary copy land on one disk (sameDisk) or on two.
    static qint64 neededOnRegisterDisk(qint64 registerSize, bool sameDisk);
    static qint64 neededOnTemporaryDisk(qint64 registerSize);

    // The folder where the engine puts its temporary files, as it chooses it on this system.
    static QString temporaryFolder();

    // The Turkish warning for a disk without room, or an empty text when both have enough.
    static QString shortage(const QString &registerPath);

private:
    static qint64 margin(qint64 registerSize);
};
