#pragma once
#include <QString>

#include <functional>

class Field;
class Query;
class QObject;

// The rule a guest stay passes before it is saved: the identity rules first, then the letters
// the notification file can hold (with the offer of their Latin form), then the same person in
// two rooms at once. A refusal is shown to the operator and ends the save with SilentAbort.
class GuestSaveRule {
public:
    // The entry window the guest is typed in, as the rule points the operator at a field.
    struct EntryWindow {
        // The window while it is shown; null when the row is saved from elsewhere.
        QObject *shownWindow = nullptr;
        // Keeps the refusal's message under the editors and frames the field's editor; used
        // while the window is shown.
        std::function<void(const Field *field, const QString &message)> showRefusal;
        // Puts the focus on the field's editor; empty when there is no entry window.
        std::function<void(const Field *field)> focusField;
    };

    // Throws SilentAbort when the row may not be saved, after the operator has been told why.
    // `listWindow` is the window the questions belong to when the entry window is not shown.
    static void check(Query &row, QObject *listWindow, const EntryWindow &entry);
};
