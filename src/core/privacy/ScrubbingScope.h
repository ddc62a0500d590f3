#pragma once
#include <QString>

class Database;

// The conditions under which identity data is erased so that it does not linger in the register:
// the engine overwrites the freed bytes of every changed row, and no journal keeps the old pages
// after the commit (for a register file: secure_delete and a TRUNCATE journal). The storage's
// own settings come back when the scope ends.
class ScrubbingScope {
public:
    explicit ScrubbingScope(Database &db);
    ~ScrubbingScope();
    ScrubbingScope(const ScrubbingScope &) = delete;
    ScrubbingScope &operator=(const ScrubbingScope &) = delete;

    // Rebuilds the register without free pages or stale bytes left by earlier changes. The
    // engine refuses while a statement of the connection is still reading (a list not read to
    // its end); then the rebuild at the next start does it, and false is returned.
    bool compact();

private:
    Database &m_db;
};
