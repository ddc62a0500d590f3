#pragma once
#include "db/DatabaseErrorKind.h"

#include <QString>

struct sqlite3;

// SQLite's result codes turned into the engine-neutral kinds, and the errors thrown with the
// engine's own text. Connections run without extended result codes, so the primary code is all
// there is to read.
class SqliteError {
public:
    static DatabaseErrorKind kindOf(int resultCode, const QString &message = QString());
    // The connection's last message, or the code's general text where there is no connection.
    static QString messageOf(sqlite3 *db, int resultCode);
    [[noreturn]] static void raise(sqlite3 *db, int resultCode);
    [[noreturn]] static void raise(const QString &message, int resultCode);
};
