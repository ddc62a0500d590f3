#pragma once

struct sqlite3;

// Registers LanguageCollation's "TURKCE" on a connection, compared by ICU's Turkish collator.
class SqliteTurkishCollation {
public:
    // Throws DatabaseError when ICU or the engine refuses the registration.
    static void registerOn(sqlite3 *db);
};
