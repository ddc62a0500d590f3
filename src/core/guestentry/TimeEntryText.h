#pragma once
#include <QString>

class Field;

// The text of a time editor ("09:05", "9.5", "14:30:15.250"), as the guest entry takes it.
class TimeEntryText {
public:
    // Whether the text is written to its field as it is typed: it reads as a time, or is empty.
    static bool readsAsTime(const QString &text);
    // A time still being typed is not in the row yet; before a save, text that does not read as
    // a time is written anyway, so that the field's own message stops the save instead of the
    // row being saved without it.
    static void commitBeforeSave(Field &field, const QString &text);
};
