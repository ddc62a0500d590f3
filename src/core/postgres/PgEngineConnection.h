#pragma once
#include "db/EngineConnection.h"
#include "postgres/PgColumnCatalogue.h"
#include "postgres/PgConnection.h"
#include "postgres/PgRegisterStorage.h"
#include "postgres/PgSqlDialect.h"

#include <QList>
#include <QStringList>
#include <QVariant>

// The engine seam over a server register: one libpq connection, its catalogue, dialect and
// storage. The schema is brought up to date when the connection opens (ServerCreationScript).
class PgEngineConnection : public EngineConnection {
public:
    // Connects with libpq's connection string or service name ("service=selvane") and brings the
    // register's schema up to date. Throws DatabaseError with the server's text.
    explicit PgEngineConnection(const QString &connectionString);

    std::unique_ptr<EngineStatement> prepare(const QString &sql) override;
    void executeScript(const QString &script, bool ignoreMissingObjects) override;
    int changedRowCount() const override;
    qint64 lastNewRowKey() const override;
    bool inTransaction() const override;
    void setRowChangeObserver(RowChangeObserver observer) override;
    void registerTextFunction(const QString &name, TextFunction function) override;
    void loadExtension(const QString &path, const QString &entryPoint) override;
    bool takeRunLock(qint64 key, int waitMs) override;
    void releaseRunLock(qint64 key) override;
    int otherConnectionsChangeSocket() override;
    QStringList takeOtherConnectionsChanges() override;
    QString lastErrorText() const override;
    DatabaseErrorKind lastErrorKind() const override;
    const SqlDialect &dialect() const override;
    const ColumnCatalogue &catalogue() const override;
    RegisterStorage &storage() override;

    // For the statements: runs one (the text as written and numbered for the server), notes what
    // it changed and a new key it handed back.
    PgResult runStatement(const QString &sql, const QString &numberedSql, const QList<QVariant> &values);
    // The columns a statement would answer with, without running it.
    PgResult describe(const QString &numberedSql, int parameterCount);
    // A read that may give many rows walks a cursor of the server in batches (PgEngineStatement,
    // which declares it with runStatement): each fetch first closes the cursors of statements that
    // are done (closeCursorLater), so that a done statement costs no round trip of its own.
    QString newCursorName();
    PgResult fetchFromCursor(const QString &fetch);
    void closeCursorLater(const QString &cursor);
    const PgColumnCatalogue &pgCatalogue() const { return m_catalogue; }
    const PgConnection &connection() const { return m_connection; }

private:
    template <typename Work>
    auto remembered(Work &&work) -> decltype(work());
    void noteChange(const QString &sql, const PgResult &result);

    PgConnection m_connection;
    PgColumnCatalogue m_catalogue;
    PgSqlDialect m_dialect;
    PgRegisterStorage m_storage;
    RowChangeObserver m_rowObserver;
    QStringList m_cursorsToClose;
    quint64 m_cursorCount = 0;
    bool m_listening = false;
    int m_changedRows = 0;
    qint64 m_lastNewKey = 0;
    QString m_lastError;
    DatabaseErrorKind m_lastErrorKind = DatabaseErrorKind::Other;
};
