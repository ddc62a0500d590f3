#pragma once
// A test's guest query saved under the guest list's own save rule (identity rules, the letters
// the file can hold, the same person present twice), with the entry window as the guest list
// passes it.
#include "db/Query.h"
#include "forms/TFormMisafirEdit.h"
#include "guestsave/GuestSaveRule.h"

inline void useGuestSaveRule(Query &guests, TFormMisafirEdit &form)
{
    guests.onBeforePost = [&form](Query &query) { GuestSaveRule::check(query, nullptr, form.saveRuleEntry()); };
}
