#include "postgres/PgEngineConnection.h"

#include "db/DatabaseError.h"
#include "postgres/PgEngineStatement.h"
#include "postgres/PgPlaceholders.h"
#include "postgres/ServerCreationScript.h"
#include "postgres/ServerChangeNotices.h"
#include "postgres/ServerSchemaTranslation.h"

#include <QDeadlineTimer>
#include <QThread>

#include <QRegularExpression>

#include <libpq-fe.h>

#include <vector>

PgEngineConnection::PgEngineConnection(const QString &connectionString)
    : m_connection(connectionString), m_catalogue(m_connection), m_storage(m_connection, connectionString)
{
    ServerCreationScript::ensure(m_connection);
}

template <typename Work>
auto PgEngineConnection::remembered(Work &&work) -> decltype(work())
{
    try {
        m_lastError.clear();
        m_lastErrorKind = DatabaseErrorKind::Other;
        return work();
    } catch (const DatabaseError &error) {
        m_lastError = error.originalText();
        m_lastErrorKind = error.kind();
        throw;
    }
}

std::unique_ptr<EngineStatement> PgEngineConnection::prepare(const QString &sql)
{
    return std::make_unique<PgEngineStatement>(*this, sql);
}

PgResult PgEngineConnection::runStatement(const QString &sql, const QString &numberedSql, const QList<QVariant> &values)
{
    return remembered([&] {
        PgResult result = m_connection.run(numberedSql, values);
        noteChange(sql, result);
        return result;
    });
}

PgResult PgEngineConnection::describe(const QString &numberedSql, int parameterCount)
{
    return remembered([&] {
        PgResult prepared(PQprepare(m_connection.handle(), "", numberedSql.toUtf8().constData(), parameterCount, nullptr));
        if (!prepared.isValid() || PQresultStatus(prepared.handle()) != PGRES_COMMAND_OK)
            throw DatabaseError(QString::fromUtf8(PQerrorMessage(m_connection.handle())).trimmed(), DatabaseErrorKind::Other);
        PgResult description(PQdescribePrepared(m_connection.handle(), ""));
        if (!description.isValid() || PQresultStatus(description.handle()) != PGRES_COMMAND_OK)
            throw DatabaseError(QString::fromUtf8(PQerrorMessage(m_connection.handle())).trimmed(), DatabaseErrorKind::Other);
        return description;
    });
}

QString PgEngineConnection::newCursorName()
{
    return QStringLiteral("selvane_rows_%1").arg(++m_cursorCount);
}

// The cursors of statements that are done are closed in the same round trip as the fetch. A
// closed cursor stays closed when a later statement of the script fails: the server does not
// bring it back with the rollback.
PgResult PgEngineConnection::fetchFromCursor(const QString &fetch)
{
    QString script;
    for (const QString &cursor : std::as_const(m_cursorsToClose))
        script += QStringLiteral("CLOSE ") + cursor + u';';
    script += fetch;
    m_cursorsToClose.clear();
    return remembered([&] { return m_connection.runScriptForResult(script); });
}

void PgEngineConnection::closeCursorLater(const QString &cursor)
{
    m_cursorsToClose << cursor;
}

// What the statement changed, for changedRowCount(), lastNewRowKey() and the row observer. The
// table's name may be quoted (the record writer quotes every name).
void PgEngineConnection::noteChange(const QString &sql, const PgResult &result)
{
    static const QRegularExpression change(QStringLiteral(R"(^\s*(INSERT\s+INTO|UPDATE|DELETE\s+FROM)\s+"?(\w+))"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = change.match(sql);
    if (!match.hasMatch())
        return;
    m_changedRows = int(result.changedRows());
    if (match.captured(1).startsWith(u'I', Qt::CaseInsensitive) && result.rowCount() > 0 && result.columnCount() > 0)
        m_lastNewKey = result.value(0, 0).toLongLong();
    if (m_rowObserver && m_changedRows > 0) {
        const QByteArray table = match.captured(2).toUpper().toUtf8();
        for (int row = 0; row < m_changedRows; ++row)
            m_rowObserver(table.constData());
    }
}

void PgEngineConnection::executeScript(const QString &script, bool ignoreMissingObjects)
{
    // Statement by statement, as the embedded engine runs a script: what ran before an error stays.
    for (const QString &statement : ServerSchemaTranslation::statements(script)) {
        try {
            remembered([&] { m_connection.runScript(statement); });
        } catch (const DatabaseError &error) {
            if (ignoreMissingObjects && error.kind() == DatabaseErrorKind::MissingObject)
                return;
            throw;
        }
    }
}

int PgEngineConnection::changedRowCount() const
{
    return m_changedRows;
}

qint64 PgEngineConnection::lastNewRowKey() const
{
    return m_lastNewKey;
}

bool PgEngineConnection::inTransaction() const
{
    return PQtransactionStatus(m_connection.handle()) != PQTRANS_IDLE;
}

void PgEngineConnection::setRowChangeObserver(RowChangeObserver observer)
{
    m_rowObserver = std::move(observer);
}

// A function of the program cannot run inside the server: the server register carries its own
// counterparts (ServerFunctions); a name without one is an error, never a silent difference.
void PgEngineConnection::registerTextFunction(const QString &name, TextFunction)
{
    const bool present = remembered([&] {
        return m_connection.scalar(QStringLiteral("SELECT count(*) FROM pg_proc WHERE proname = lower($1)"), {name}).toLongLong()
            > 0;
    });
    if (!present)
        throw DatabaseError(QStringLiteral("function %1(text) does not exist on the server").arg(name),
                            DatabaseErrorKind::MissingObject);
}

void PgEngineConnection::loadExtension(const QString &path, const QString &)
{
    throw DatabaseError(QStringLiteral("a server register loads no extension library (%1)").arg(path),
                        DatabaseErrorKind::Misuse);
}

// The server's advisory lock of the session: it outlives transactions (a rolled back export still
// holds it until released) and goes with the connection when a desk dies. Waiting is done in
// short tries rather than in one blocking statement, so that the wait has a bound without
// changing the session's lock timeout.
bool PgEngineConnection::takeRunLock(qint64 key, int waitMs)
{
    constexpr int kTryEveryMs = 100;
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        const bool taken = remembered([&] {
            return m_connection.scalar(QStringLiteral("SELECT CASE WHEN pg_try_advisory_lock($1::bigint) THEN 1 ELSE 0 END"), {key})
                       .toInt()
                == 1;
        });
        if (taken)
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(std::min<qint64>(kTryEveryMs, std::max<qint64>(deadline.remainingTime(), 1)));
    }
}

void PgEngineConnection::releaseRunLock(qint64 key)
{
    remembered([&] { m_connection.run(QStringLiteral("SELECT pg_advisory_unlock($1::bigint)"), {key}); });
}

int PgEngineConnection::otherConnectionsChangeSocket()
{
    if (!m_listening) {
        remembered([&] { m_connection.run(QStringLiteral("LISTEN ") + QLatin1String(ServerChangeNotices::kChannel)); });
        m_listening = true;
    }
    return PQsocket(m_connection.handle());
}

// The notices come from the register's statement triggers (ServerChangeNotices), one per table
// and transaction; libpq may already have read some while a statement ran, so they are taken
// from its queue after reading what waits on the socket.
QStringList PgEngineConnection::takeOtherConnectionsChanges()
{
    QStringList tables;
    if (!m_listening)
        return tables;
    pg_conn *conn = m_connection.handle();
    if (PQconsumeInput(conn) == 0)
        remembered([&]() -> void {
            throw DatabaseError(QString::fromUtf8(PQerrorMessage(conn)).trimmed(), DatabaseErrorKind::Other);
        });
    const int ownProcess = PQbackendPID(conn);
    while (PGnotify *notice = PQnotifies(conn)) {
        const QString table = QString::fromUtf8(notice->extra).toUpper();
        if (notice->be_pid != ownProcess && !table.isEmpty() && !tables.contains(table))
            tables << table;
        PQfreemem(notice);
    }
    return tables;
}

QString PgEngineConnection::lastErrorText() const
{
    return m_lastError;
}

DatabaseErrorKind PgEngineConnection::lastErrorKind() const
{
    return m_lastErrorKind;
}

const SqlDialect &PgEngineConnection::dialect() const
{
    return m_dialect;
}

const ColumnCatalogue &PgEngineConnection::catalogue() const
{
    return m_catalogue;
}

RegisterStorage &PgEngineConnection::storage()
{
    return m_storage;
}
