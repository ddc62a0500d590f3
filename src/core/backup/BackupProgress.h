#pragma once
#include <QtGlobal>

// Told how far a copy of the register has come; the operator may stop it there.
class BackupProgress {
public:
    virtual ~BackupProgress() = default;
    // `done` of `total` pages are copied. Returns false when the copy is to stop.
    virtual bool advance(qint64 done, qint64 total) = 0;
};
