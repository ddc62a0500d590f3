#pragma once

struct sqlite3;

// Replaces the engine's LIKE on a connection (both "X LIKE P" and "X LIKE P ESCAPE E") by one
// that ignores the case of every letter, not only of ASCII ones: "YIL" finds "Yıldırım", "müll"
// finds "MÜLLER". A text matches when it matches by Turkish rules (I/ı, İ/i) or by the general
// ones (I/i), so whatever the engine's LIKE found is still found ("william" finds "WILLIAM")
// and a Turkish capital no longer hides a name. Wildcards, ESCAPE and NULL behave as before
// (NULL on either side gives NULL). The engine cannot use an index for LIKE afterwards; the
// filters it serves ("%...%") scan the table anyway.
class SqliteTurkishLike {
public:
    // Throws DatabaseError when the engine refuses the registration.
    static void registerOn(sqlite3 *db);
};
