/*
 * Checks time-editor text with StoredValue::parseTime and, before a save, writes unreadable text
 * to its field.
 */
#include "guestentry/TimeEntryText.h"

#include "db/Field.h"
#include "db/StoredValue.h"

#include <QTime>

bool TimeEntryText::readsAsTime(const QString &text)
{
    return text.isEmpty() || StoredValue::parseTime(text).isValid();
}

void TimeEntryText::commitBeforeSave(Field &field, const QString &text)
{
    if (!readsAsTime(text))
        field.setAsString(text);
}
