#pragma once
#include <QString>

class Database;

// Held for the length of one export run, so that two runs never interleave across the desks of
// one register (two files for the same day and facility, a ledger with the rows of both). A
// second run waits for the first to end, up to a bound, and then gives up with a Turkish
// message instead of hanging a scheduled run. On a register file one program holds the register
// and the lock is taken at once. Runs nest: a run inside a run of the same desk takes it again.
class ExportRunLock {
public:
    // The key of the lock among all locks of the register's server.
    static constexpr qint64 kKey = 0x53454c5645; // "SELVE"
    // How long a run waits for another desk's run; an export of the day takes seconds.
    static constexpr int kWaitMs = 30 * 1000;

    // Throws AppError with message() when another desk's run still holds it after waitMs, or the
    // register's error when the lock cannot be asked for.
    explicit ExportRunLock(Database &db, int waitMs = kWaitMs);
    // Releases the lock; a release that fails is reported, not thrown (the server releases it
    // when the desk's connection ends).
    ~ExportRunLock();
    ExportRunLock(const ExportRunLock &) = delete;
    ExportRunLock &operator=(const ExportRunLock &) = delete;

    static QString busyMessage(int waitMs);

private:
    Database &m_db;
};
