#pragma once
#include "db/RegisterStorage.h"

class SqliteConnection;

// The register as one SQLite file on this computer: held by one program at a time, copied page
// by page with the online backup, scrubbed with secure_delete and a TRUNCATE journal, compacted
// with VACUUM.
class SqliteFileStorage final : public RegisterStorage {
public:
    explicit SqliteFileStorage(SqliteConnection &connection);

    bool needsOneProgramPerRegister() const override;
    QString location() const override;
    void copyTo(const QString &target, BackupProgress *progress) override;
    void beginScrubbing() override;
    void endScrubbing() override;
    bool compact() override;
    QString compactAtStart() override;

private:
    QString pragma(const QString &text);

    SqliteConnection &m_connection;
    QString m_journalMode;
    QString m_secureDelete;
};
