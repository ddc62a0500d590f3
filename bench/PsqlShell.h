#pragma once
#include "Measurement.h"

#include <QString>

// PostgreSQL's own client doing the same statements as our code on the server register, for the
// figure printed beside ours. It reads the script from a file, stops at the first error, sends
// the rows to /dev/null and reports each statement's time (\timing), whose sum is the note.
// Under /usr/bin/time it also yields its peak resident memory and processor time.
class PsqlShell {
public:
    static constexpr const char *kProgram = "/usr/bin/psql";

    // Wall time from starting the process until it has ended (its start and connection
    // included); `note` is the server's time for the statements ("0.012 s in statements").
    // Throws AppError when psql fails.
    Measurement run(const QString &connectionString, const QString &script) const;
};
