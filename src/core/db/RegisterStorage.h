#pragma once
#include <QString>

class BackupProgress;

// What depends on where the register is kept rather than on the statements it runs: a file on
// this computer (SQLite) or a database on a server. Backups, the erasure of identity data and the
// one-program rule ask this object instead of knowing the engine.
class RegisterStorage {
public:
    virtual ~RegisterStorage();

    // A register file is held by one program at a time (an exclusive lock): a second start on the
    // same register must hand over to the running one. A server register is shared by desks.
    virtual bool needsOneProgramPerRegister() const = 0;
    // Where the register is, as the operator and the one-program rule name it (an absolute file
    // path, a server connection's name).
    virtual QString location() const = 0;

    // Writes a consistent copy of the open register, read in one transaction while the program
    // keeps working, into target (an empty file made for it, owner-only), and checks the copy
    // (sound, the same tables, as many stays). Throws DatabaseError with the engine's text,
    // AppError when the check fails, RegisterCopier::Cancelled when progress stopped it; the
    // target is then left for the caller to remove.
    virtual void copyTo(const QString &target, BackupProgress *progress) = 0;

    // Erasing identity data: between begin and end, the bytes of changed and deleted rows are
    // overwritten and no journal keeps old pages; end puts the connection's own settings back.
    virtual void beginScrubbing() = 0;
    virtual void endScrubbing() = 0;
    // Rebuilds the register without free space or stale bytes left by earlier changes. False
    // when it cannot run now (inside a transaction, or while a statement is still reading); the
    // next start's compaction then does it.
    virtual bool compact() = 0;
    // The compaction at every start, run only when the disk has room for it. Returns the
    // Turkish warning when it was skipped or failed (the register works as before), else empty.
    virtual QString compactAtStart() = 0;
};
