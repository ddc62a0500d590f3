#pragma once
#include <QString>

// Long work of a grid print (reading the rows, measuring them, painting the pages, writing an
// export) tells how far it has come and learns whether the operator asked to stop. The work
// itself knows nothing of windows: the program shows a progress bar, tests count the steps.
class GridWorkProgress {
public:
    virtual ~GridWorkProgress() = default;

    // A new stage of `total` steps, under a label the operator reads.
    virtual void start(const QString &label, int total) = 0;
    // `done` steps of the stage are finished. Throws SilentAbort once the operator asked to stop,
    // so that the work unwinds and leaves nothing half-made behind.
    virtual void advance(int done) = 0;

    // Work that no one watches and no one stops.
    static GridWorkProgress &none();
};
