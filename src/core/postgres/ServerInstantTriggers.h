#pragma once
#include <QString>

// The server register's counterpart of the stays' triggers of InstantSchema: the same rows in
// MISAFIRBILDIRIM and BEKLEYENBILDIRIM for the same saves, written in the same transaction as the
// save, whichever desk saves. Written side by side with the embedded triggers' rules:
//   embedded                                   server
//   CREATE TRIGGER ... BEGIN ... END           a PL/pgSQL function per trigger, CREATE OR REPLACE TRIGGER
//   old.X IS NOT new.X                         OLD.X IS DISTINCT FROM NEW.X
//   INSERT OR REPLACE INTO MISAFIRBILDIRIM     INSERT ... ON CONFLICT (_IDMISAFIR) DO UPDATE (every
//                                              other column back to NULL, as a replaced row)
//   INSERT OR IGNORE                           INSERT ... ON CONFLICT DO NOTHING
//   strftime(... 'now','localtime')            the statement's moment in the desk's zone
//   "present today" (InstantSchema::presentTodaySql)   presentTodaySql() below
class ServerInstantTriggers {
public:
    static QString creationText();
    // The server's expression for "the stay r is present today" (r is OLD, NEW or a table name).
    static QString presentTodaySql(const QString &row);
};
