#pragma once
#include <QString>

class PgConnection;

// The server register's schema and seed rows: the embedded register's creation script and what the
// privacy, ledger and notify-at-once rules add to it, translated for the server
// (ServerSchemaTranslation). Run at every start: it creates what is missing, gives an older server
// register the new tables and columns, and changes nothing else.
class ServerCreationScript {
public:
    // The embedded register's statements the server register is built from, in the order they run.
    static QString embeddedStatements();
    // The same, as the server runs them.
    static QString serverText();

    // Runs the script in one transaction. Desks starting together take turns (an advisory lock),
    // so two never create the same table at once. Throws DatabaseError with the server's text.
    static void ensure(const PgConnection &connection);

    // The advisory lock key of the schema's creation (any desk, any database on the server).
    static constexpr qint64 kSchemaLockKey = 0x53454c5641; // "SELVA"
};
