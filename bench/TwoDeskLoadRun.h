#pragma once
#include <QString>

// The load run of the server register: desks, each a process of its own with its own connection,
// save a new stay every interval while their guest list ("Konaklayanlar") refreshes every two
// seconds and
// the export runs every minute (on the first desk, the one that writes the files; on the others
// it must refuse and write nothing). Afterwards the parent checks that every stay was saved
// exactly once, that no desk met an error, and that no notification file was written twice, and
// prints a summary.
class TwoDeskLoadRun {
public:
    struct Options {
        QString connectionString;
        int desks = 2;
        int seconds = 300;
        int intervalMs = 500;
        int exportEverySeconds = 60;
        // The guest list's Query (insert, post: the entry window's path), or the engine seam alone.
        bool saveThroughQuery = true;
    };

    // Runs the desks and prints the summary; returns 0 when every check held.
    static int run(const Options &options);
    // One desk (the worker process): `desk` counts from 1; prints its result line.
    static int desk(const Options &options, int desk, const QString &folder);
};
