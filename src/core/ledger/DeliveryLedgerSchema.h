#pragma once

class Database;

// What the ledger BILDIRIMLER gains beyond the creation script, added to a register of any age
// at every start:
//   BILDIRIMLER.GEC INT   1 on the rows of a file written late, for a day already past
class DeliveryLedgerSchema {
public:
    static constexpr const char *kLateColumn = "GEC";

    // Adds what is missing; running it again changes nothing.
    static void ensure(Database &db);

private:
    static bool hasColumn(Database &db, const char *table, const char *column);
};
