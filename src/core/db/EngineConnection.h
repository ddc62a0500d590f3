#pragma once
#include "db/DatabaseErrorKind.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class ColumnCatalogue;
class EngineStatement;
class RegisterStorage;
class SqlDialect;

// One open connection of an engine to a register; `Database` is the facade the program uses.
// Closing is destruction. Every failure throws DatabaseError with the engine's own text and the
// kind of failure; the last one stays readable until the next command.
class EngineConnection {
public:
    using RowChangeObserver = std::function<void(const char *table)>;
    using TextFunction = std::function<QString(const QString &)>;

    virtual ~EngineConnection();

    virtual std::unique_ptr<EngineStatement> prepare(const QString &sql) = 0;
    // Runs a script of several statements in text order, outside any transaction of the caller.
    // With ignoreMissingObjects, a missing table, column or index ends the script quietly
    // instead of being raised; what ran before an error stays.
    virtual void executeScript(const QString &script, bool ignoreMissingObjects) = 0;

    // The rows the last INSERT, UPDATE or DELETE changed.
    virtual int changedRowCount() const = 0;
    // The key the engine gave the last record inserted on this connection (see
    // SqlDialect::newKeyClause).
    virtual qint64 lastNewRowKey() const = 0;
    // True between BEGIN and COMMIT/ROLLBACK.
    virtual bool inTransaction() const = 0;

    // Called with a table's name each time a row of it is inserted, updated or deleted through
    // this connection, also from a trigger, while the statement runs: the observer notes it and
    // must not use the connection. An empty observer costs nothing.
    virtual void setRowChangeObserver(RowChangeObserver observer) = 0;

    // Makes a deterministic function of one text callable by name in statements (NULL gives
    // NULL). A server engine provides the same function on its side.
    virtual void registerTextFunction(const QString &name, TextFunction function) = 0;
    // Loads an engine extension library; throws where the engine has none.
    virtual void loadExtension(const QString &path, const QString &entryPoint) = 0;

    // A lock that one connection of the register holds at a time, named by key, for runs that
    // must not interleave across desks (the export). True once this connection holds it; false
    // when another connection still held it after waitMs. Taken again by its holder it nests,
    // and each take is ended by one release. Where one program holds the whole register (the
    // file's exclusive lock) there is no other connection: it is always taken at once.
    virtual bool takeRunLock(qint64 key, int waitMs);
    virtual void releaseRunLock(qint64 key);

    // Other connections' committed changes: a socket that becomes readable when word of them
    // arrives, -1 where the engine tells no such thing (one program per register). The first
    // call starts listening.
    virtual int otherConnectionsChangeSocket();
    // The tables named by the changes that arrived since the last call, each once, without
    // those this connection made itself; reads what waits on the socket without blocking.
    virtual QStringList takeOtherConnectionsChanges();

    virtual QString lastErrorText() const = 0;
    virtual DatabaseErrorKind lastErrorKind() const = 0;

    virtual const SqlDialect &dialect() const = 0;
    virtual const ColumnCatalogue &catalogue() const = 0;
    virtual RegisterStorage &storage() = 0;
};
