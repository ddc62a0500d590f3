/*
 * Backs none() with one shared instance whose steps do nothing and never throw.
 */
#include "report/GridWorkProgress.h"

namespace {

class UnwatchedProgress : public GridWorkProgress {
public:
    void start(const QString &, int) override {}
    void advance(int) override {}
};

} // namespace

GridWorkProgress &GridWorkProgress::none()
{
    static UnwatchedProgress unwatched;
    return unwatched;
}
