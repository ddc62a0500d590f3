#pragma once

class Database;

// The extension libraries a lodging may put beside the register (a fuzzy-matching one, an ICU
// one), loaded into the register's SQLite connection under their own entry points. A register on
// another engine loads none.
class SqliteOptionalExtension {
public:
    // Loads the fuzzy library when its file is in the working folder, else the ICU library when
    // that one is. Throws DatabaseError when a library present cannot be loaded.
    static void loadFirstPresent(Database &db, const char *fuzzyLibrary, const char *icuLibrary);
};
