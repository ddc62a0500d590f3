/*
 * Maps SQLite result codes to DatabaseErrorKind and throws DatabaseError with the engine's
 * message, falling back to the code's general text when there is none.
 */
#include "sqlite/SqliteError.h"

#include "db/DatabaseError.h"

#include <sqlite3.h>

DatabaseErrorKind SqliteError::kindOf(int resultCode, const QString &message)
{
    // The low byte is the primary code, so an extended code such as 2067 for a unique constraint
    // still maps to Constraint.
    switch (resultCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DatabaseErrorKind::InUse;
    case SQLITE_CONSTRAINT:
        return DatabaseErrorKind::Constraint;
    case SQLITE_CANTOPEN:
        return DatabaseErrorKind::CannotOpen;
    case SQLITE_NOTADB:
        return DatabaseErrorKind::NotADatabase;
    case SQLITE_CORRUPT:
        return DatabaseErrorKind::Corrupt;
    case SQLITE_MISUSE:
        return DatabaseErrorKind::Misuse;
    case SQLITE_READONLY:
    case SQLITE_FULL:
        return DatabaseErrorKind::CannotWrite;
    case SQLITE_ERROR:
        // The engine has one code for every error of a statement's text; the missing table,
        // column, index or function is told apart by its message ("no such table: X").
        return message.startsWith(QLatin1String("no such")) ? DatabaseErrorKind::MissingObject
                                                             : DatabaseErrorKind::Other;
    default:
        return DatabaseErrorKind::Other;
    }
}

QString SqliteError::messageOf(sqlite3 *db, int resultCode)
{
    // A null handle, as after an open that allocated nothing, leaves only the code's generic text.
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(resultCode));
}

void SqliteError::raise(sqlite3 *db, int resultCode)
{
    raise(messageOf(db, resultCode), resultCode);
}

void SqliteError::raise(const QString &message, int resultCode)
{
    // The kind is worked out from the message as given, so an empty SQLITE_ERROR message gives
    // Other, not MissingObject.
    throw DatabaseError(message.isEmpty() ? QString::fromUtf8(sqlite3_errstr(resultCode)) : message,
                        kindOf(resultCode, message));
}
