#pragma once
#include <functional>

class Query;

// Whether the row being entered holds something of the operator's: a new row that holds only
// the defaults the program gave it counts as unchanged, so that leaving it asks nothing and
// saves nothing. Any change after the defaults, or any state but the new row's, ends that.
class UntouchedNewRow {
public:
    // Runs `giveDefaults` on a new row; what it writes is the program's, not the operator's.
    void applyDefaults(const std::function<void()> &giveDefaults);
    // Another row (or query) is being entered.
    void forget() { m_untouched = false; }
    // Called as a field of the row changes.
    void fieldChanged();
    // Called as the query's state or current row changes.
    void stateChanged(const Query *query);

    bool isUntouched() const { return m_untouched; }
    // Whether the row holds a change of the operator's that is not saved yet.
    bool rowChanged(const Query *query) const;

private:
    bool m_applyingDefaults = false;
    bool m_untouched = false;
};
