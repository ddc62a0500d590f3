#pragma once
// The tables and columns the program adds to a register at every start, on top of the creation
// script: a register built by a test this way is the register a started program leaves.
#include "data/CreationScript.h"
#include "db/Database.h"
#include "ledger/DeliveryLedgerSchema.h"
#include "pending/InstantSchema.h"
#include "privacy/PrivacySchema.h"

namespace testsupport {

inline void addWhatEveryStartAdds(Database &db)
{
    PrivacySchema::ensure(db);
    DeliveryLedgerSchema::ensure(db);
    InstantSchema::ensure(db);
}

inline void buildStartedRegister(Database &db)
{
    db.executeScript(creationScriptText());
    addWhatEveryStartAdds(db);
}

} // namespace testsupport
