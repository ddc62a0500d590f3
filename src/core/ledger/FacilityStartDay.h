#pragma once
#include <QString>

// The day a facility began to need notification files: the earlier of its first stay's arrival
// and the first day the ledger holds for it. No day before it is ever missing a file, and a
// facility with neither has not begun.
class FacilityStartDay {
public:
    // An SQL expression for that day as YYYY-MM-DD text, NULL when the facility has not begun;
    // `facilityId` is the expression that names the facility's IDTESISLER in the outer query.
    static QString sql(const QString &facilityId);
};
