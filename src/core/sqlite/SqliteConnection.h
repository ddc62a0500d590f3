#pragma once
#include "db/EngineConnection.h"
#include "sqlite/SqliteDialect.h"

#include <memory>

class Database;
class SqliteCatalogue;
class SqliteFileStorage;
struct sqlite3;

// A connection of sqlite3 to a register file. It holds the file in exclusive mode and never
// waits for a lock: a second program fails at once with "database is locked".
class SqliteConnection final : public EngineConnection {
public:
    enum class Links { Follow, Refuse };

    // Opens (creating when missing) the file, resolved against the working directory, and applies
    // the connection settings. With Links::Refuse a file name that is a symbolic link is refused
    // by the engine itself as it opens the file. Throws DatabaseError with the engine's text.
    static std::unique_ptr<SqliteConnection> open(const QString &fileName, Links links);
    ~SqliteConnection() override;
    SqliteConnection(const SqliteConnection &) = delete;
    SqliteConnection &operator=(const SqliteConnection &) = delete;

    std::unique_ptr<EngineStatement> prepare(const QString &sql) override;
    void executeScript(const QString &script, bool ignoreMissingObjects) override;
    int changedRowCount() const override;
    qint64 lastNewRowKey() const override;
    bool inTransaction() const override;
    void setRowChangeObserver(RowChangeObserver observer) override;
    void registerTextFunction(const QString &name, TextFunction function) override;
    void loadExtension(const QString &path, const QString &entryPoint) override;
    QString lastErrorText() const override;
    DatabaseErrorKind lastErrorKind() const override;
    const SqlDialect &dialect() const override;
    const ColumnCatalogue &catalogue() const override;
    RegisterStorage &storage() override;

    // True while a statement of the connection has begun reading rows and not reached its end.
    bool hasReadingStatements() const;
    QString fileName() const { return m_fileName; }
    sqlite3 *handle() const { return m_db; }
    // The sqlite3 handle under a Database, for tests and benchmarks that probe the engine
    // itself; null when the database is closed or runs on another engine.
    static sqlite3 *handleOf(const Database &db);

private:
    SqliteConnection(sqlite3 *db, const QString &fileName);
    void applyConnectionSettings();

    sqlite3 *m_db;
    QString m_fileName;
    SqliteDialect m_dialect;
    std::unique_ptr<SqliteCatalogue> m_catalogue;
    std::unique_ptr<SqliteFileStorage> m_storage;
    RowChangeObserver m_rowObserver;
};
