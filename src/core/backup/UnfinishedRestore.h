#pragma once
#include <QString>

// A restore cut off by a crash or a kill, found by the next start before the register is opened:
// when the register is still the file the restore began with, the restore is undone (its
// prepared copy removed); otherwise the restored copy, which took the place only after it got
// every recorded erasure, is in place and the restore is finished. The operator is told which.
class UnfinishedRestore {
public:
    enum class Outcome { None, Finished, Undone };
    struct Result {
        Outcome outcome = Outcome::None;
        QString message; // Turkish, for the operator; empty with Outcome::None
    };

    // Throws AppError when the record cannot be trusted or the folder not be tidied.
    static Result settle(const QString &registerPath);
    // The call at start-up: reports what was done through ErrorSink.
    static void atStart(const QString &registerPath);
};
