#pragma once
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

class ColumnCatalogue;
class EngineConnection;
class RegisterStorage;
class SqlDialect;

// The one connection of the process to the register: by default the SQLite file, or any engine's
// connection handed in. Statements report errors with the engine's own text ("database is
// locked"); the connection never waits for a lock.
class Database : public QObject {
    Q_OBJECT
public:
    explicit Database(QObject *parent = nullptr);
    ~Database() override;

    // Opens (creating when missing) the file, resolved against the working directory, and applies
    // the connection settings. Throws DatabaseError with the engine's text.
    void open(const QString &fileName);
    // The same, refusing a file name that is a symbolic link (the engine's own check, made as it
    // opens the file).
    void openRefusingLinks(const QString &fileName);
    // Leaves the connection closed with reason as the error every later use repeats, and throws
    // it: for a file the program must not open at all.
    // Takes a connection another engine opened; name is what fileName() reports from then on.
    void open(std::unique_ptr<EngineConnection> connection, const QString &name);
    [[noreturn]] void refuseOpening(const QString &reason);
    void close();
    bool isOpen() const { return m_engine != nullptr; }
    QString fileName() const { return m_fileName; }

    // The engine's pieces; each throws the reason of a failed opening when the connection is
    // closed. The dialect of a closed connection is the embedded engine's.
    EngineConnection &engine() const;
    EngineConnection *engineConnection() const { return m_engine.get(); }
    const SqlDialect &dialect() const;
    const ColumnCatalogue &catalogue() const;
    RegisterStorage &storage();

    // Runs a script of several statements in text order, outside any transaction of the caller.
    // With ignoreMissingObjects, a "no such ..." error ends the script quietly instead of being
    // raised; what ran before an error stays.
    void executeScript(const QString &script, bool ignoreMissingObjects = false);
    // Runs one statement with named parameters (":name" in the text, keys without the colon).
    // Returns the number of rows it changed.
    int execute(const QString &sql, const QVariantMap &params = {});
    // First column of the first row, or a null QVariant when there is no row.
    QVariant scalar(const QString &sql, const QVariantMap &params = {});

    void loadExtension(const QString &path, const QString &entryPoint);
    // Makes a deterministic function of one text callable by name in statements.
    void registerTextFunction(const QString &name, std::function<QString(const QString &)> function);

    qint64 lastInsertRowId() const;
    void beginTransaction();
    void commit();
    void rollback();
    bool inTransaction() const;

    // Called with true before and false after each command that touches the engine, so that the
    // user interface can show a wait cursor while the database works.
    void setCommandObserver(std::function<void(bool)> observer) { m_observer = std::move(observer); }

    // Called with a table's name each time the engine inserts, updates or deletes one of its rows,
    // also from a trigger, while the statement runs: the observer notes it and must not use the
    // connection. It stays in force across a reopening.
    using RowChangeObserver = std::function<void(const char *table)>;
    void setRowChangeObserver(RowChangeObserver observer);

    [[noreturn]] void raiseLastError() const;

    // Marks one engine command for the command observer (nesting allowed).
    class CommandScope {
    public:
        explicit CommandScope(const Database &db);
        ~CommandScope();
        CommandScope(const CommandScope &) = delete;
        CommandScope &operator=(const CommandScope &) = delete;

    private:
        const Database &m_db;
    };

private:
    void openFile(const QString &fileName, bool refuseLinks);
    void installRowChangeHook();

    std::unique_ptr<EngineConnection> m_engine;
    QString m_fileName;
    QString m_openError; // why the last opening failed, repeated to whoever uses the closed connection
    std::function<void(bool)> m_observer;
    RowChangeObserver m_rowObserver;
    mutable int m_commandDepth = 0;
};
