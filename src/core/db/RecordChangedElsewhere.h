#pragma once
#include "db/AppError.h"

// A save or deletion refused because the record is no longer what this desk read: another desk
// changed or deleted it in the meantime. Writing anyway would silently undo the other desk's work.
class RecordChangedElsewhere : public AppError {
public:
    static const QString kMessage;
    // Offered after kMessage: agreeing reads the record again and drops the edits.
    static const QString kReadAgainQuestion;

    RecordChangedElsewhere();
};
