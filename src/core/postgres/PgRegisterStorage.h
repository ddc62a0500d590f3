#pragma once
#include "db/RegisterStorage.h"

class PgConnection;

// Where a server register is kept: a database that several desks share, so there is no one
// program per register. The server keeps its own files: its copies come from pg_dump (its
// location is the connection as libpq reads it, handed to pg_dump) and the old versions of
// changed rows go with VACUUM.
class PgRegisterStorage : public RegisterStorage {
public:
    PgRegisterStorage(const PgConnection &connection, QString location);

    bool needsOneProgramPerRegister() const override;
    QString location() const override;
    void copyTo(const QString &target, BackupProgress *progress) override;
    void beginScrubbing() override;
    void endScrubbing() override;
    bool compact() override;
    QString compactAtStart() override;

private:
    void requireOwnTable() const;

    const PgConnection &m_connection;
    QString m_location;
};
