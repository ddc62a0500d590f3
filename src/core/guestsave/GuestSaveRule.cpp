/*
 * Decides whether a guest row may be saved: the identity validator runs first, and only a valid
 * row goes on to the transliteration offer and the two-rooms check. Every refusal ends in
 * SilentAbort, so the caller's save stops without a further error box.
 */
#include "guestsave/GuestSaveRule.h"

#include "db/AppError.h"
#include "identity/TKimlikRowValidate.h"
#include "notice/TransientMessage.h"
#include "presence/PresentTwiceCheck.h"
#include "transliteration/TransliterationOffer.h"

void GuestSaveRule::check(Query &row, QObject *listWindow, const EntryWindow &entry)
{
    TKimlikRowValidate validator;
    validator.Fields = &row;
    if (validator.isvalid()) {
        // Then what the notification file can hold, and the same person in two rooms at once.
        QObject *parent = entry.shownWindow ? entry.shownWindow : listWindow;
        const auto focus = [&entry](Field *field) {
            if (entry.focusField)
                entry.focusField(field);
        };
        // Short-circuit order: the two-rooms check runs only once the transliteration offer allows
        // the save.
        if (!TransliterationOffer::allowSave(row, parent, focus) || !PresentTwiceCheck::allowSave(row, parent))
            throw SilentAbort();
        return;
    }
    // An invalid row's refusal is kept under the editors while the window shows; otherwise the
    // failing field, if there is one, only takes the focus.
    if (entry.shownWindow && entry.showRefusal)
        entry.showRefusal(validator.LastErrorField(), validator.LastErrorMsg());
    else if (validator.LastErrorField() && entry.focusField)
        entry.focusField(validator.LastErrorField());
    mesajGoster(validator.LastErrorMsg(), QString());
    throw SilentAbort();
}
