/*
 * Wraps one owned engine connection. Each opening closes the previous connection, records why an
 * opening failed, and installs the row-change hook again so the observer outlives a reopening.
 * Commands reach the engine through engine(), which throws the stored opening failure when nothing
 * is open. Each command runs inside a CommandScope, whose nesting counter makes the command
 * observer hear true once at the outermost start and false once at its end. Transactions are plain
 * BEGIN, COMMIT and ROLLBACK scripts.
 */
#include "db/Database.h"

#include "db/DatabaseError.h"
#include "db/EngineConnection.h"
#include "db/Statement.h"
#include "db/FileRegisterEngine.h"

Database::Database(QObject *parent) : QObject(parent) {}

Database::~Database() { close(); }

void Database::open(const QString &fileName)
{
    openFile(fileName, false);
}

void Database::openRefusingLinks(const QString &fileName)
{
    openFile(fileName, true);
}

void Database::refuseOpening(const QString &reason)
{
    // Closing first leaves isOpen() false, so every later engine() call repeats this reason.
    close();
    m_openError = reason;
    throw DatabaseError(reason, DatabaseErrorKind::CannotOpen, DatabaseError::Origin::FailedOpening);
}

void Database::openFile(const QString &fileName, bool refuseLinks)
{
    // Closing before trying means a failed opening leaves no connection, not the previous file.
    // Clearing the error means a success leaves no stale reason behind.
    close();
    m_openError.clear();
    try {
        m_engine = FileRegisterEngine::open(fileName, refuseLinks);
    } catch (const DatabaseError &error) {
        // Kept so that later uses of the closed connection repeat it; the bare throw passes the
        // original error on unchanged.
        m_openError = error.originalText();
        throw;
    }
    // Set only on success; after a failure the previous name stays, since close() does not clear
    // it.
    m_fileName = fileName;
    installRowChangeHook();
}

void Database::open(std::unique_ptr<EngineConnection> connection, const QString &name)
{
    close();
    m_openError.clear();
    m_engine = std::move(connection);
    m_fileName = name;
    installRowChangeHook();
}

void Database::setRowChangeObserver(RowChangeObserver observer)
{
    m_rowObserver = std::move(observer);
    installRowChangeHook();
}

// Without an observer the engine is given none, so that a bulk load pays nothing for it.
void Database::installRowChangeHook()
{
    if (!m_engine)
        return;
    if (!m_rowObserver) {
        m_engine->setRowChangeObserver({});
        return;
    }
    // The lambda reads m_rowObserver at each call rather than holding a copy of it.
    m_engine->setRowChangeObserver([this](const char *table) {
        if (m_rowObserver)
            m_rowObserver(table);
    });
}

void Database::close()
{
    // Destroying the connection is what closes it; m_openError is left as it was.
    m_engine.reset();
}

EngineConnection &Database::engine() const
{
    // raiseLastError() never returns, so the dereference below is reached only on an open
    // connection.
    if (!m_engine)
        raiseLastError();
    return *m_engine;
}

const SqlDialect &Database::dialect() const
{
    // Unlike the other pieces, the dialect never throws, even when closed.
    return m_engine ? m_engine->dialect() : FileRegisterEngine::dialect();
}

const ColumnCatalogue &Database::catalogue() const
{
    return engine().catalogue();
}

RegisterStorage &Database::storage()
{
    return engine().storage();
}

void Database::raiseLastError() const
{
    if (!m_engine)
        throw DatabaseError(m_openError.isEmpty() ? QStringLiteral("Database is not open") : m_openError,
                            DatabaseErrorKind::Misuse, DatabaseError::Origin::FailedOpening);
    // While open, the error carries the engine's last text and kind, with the default engine
    // origin.
    throw DatabaseError(m_engine->lastErrorText(), m_engine->lastErrorKind());
}

void Database::executeScript(const QString &script, bool ignoreMissingObjects)
{
    // Taken before the scope, so a closed connection throws without notifying the command
    // observer.
    EngineConnection &connection = engine();
    CommandScope scope(*this);
    connection.executeScript(script, ignoreMissingObjects);
}

int Database::execute(const QString &sql, const QVariantMap &params)
{
    CommandScope scope(*this);
    Statement statement(*this, sql);
    statement.bindAll(params);
    // Steps until the statement is done so every row it produces is consumed before the change
    // count is read.
    while (statement.step()) {
    }
    return m_engine->changedRowCount();
}

QVariant Database::scalar(const QString &sql, const QVariantMap &params)
{
    CommandScope scope(*this);
    Statement statement(*this, sql);
    statement.bindAll(params);
    if (!statement.step())
        return {};
    return statement.columnValue(0);
}

void Database::loadExtension(const QString &path, const QString &entryPoint)
{
    engine().loadExtension(path, entryPoint);
}

void Database::registerTextFunction(const QString &name, std::function<QString(const QString &)> function)
{
    engine().registerTextFunction(name, std::move(function));
}

qint64 Database::lastInsertRowId() const
{
    return m_engine ? m_engine->lastNewRowKey() : 0;
}

void Database::beginTransaction() { executeScript("BEGIN"); }
void Database::commit() { executeScript("COMMIT"); }

void Database::rollback()
{
    // Without a transaction this does nothing, so it can be called on paths that may never have
    // begun one.
    if (inTransaction())
        executeScript("ROLLBACK");
}

bool Database::inTransaction() const
{
    return m_engine && m_engine->inTransaction();
}

Database::CommandScope::CommandScope(const Database &db) : m_db(db)
{
    // The post-increment makes only the outermost scope, going from depth 0 to 1, report true. A
    // nested scope moves 1 to 2 and back silently, and the last destructor reports false.
    if (m_db.m_commandDepth++ == 0 && m_db.m_observer)
        m_db.m_observer(true);
}

Database::CommandScope::~CommandScope()
{
    if (--m_db.m_commandDepth == 0 && m_db.m_observer)
        m_db.m_observer(false);
}
