#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "db/AppError.h"

#include <functional>

class Database;
class PgConnection;

// Moves an embedded register (qrt.db) into an empty server register: every row of every table,
// keys kept, the server's key sequences set past the highest key the embedded register ever gave
// (so that a deleted stay's number is not given again), and per table the row count and a
// checksum of every value compared between both sides before the move is committed. Rows the
// server cannot hold as they are are named before anything is copied, and nothing is copied then.
// The embedded register is only read, in one read transaction.
class ServerRegisterMove {
public:
    // A value the server would not give back as the embedded register holds it.
    struct UnfitValue {
        QString table;
        qint64 key = 0;
        QString column;
        QString reason; // Turkish, for the operator
    };
    struct TableFigures {
        QString table;
        qint64 rows = 0;
        QByteArray checksum; // hex MD5 over every value of every row in key order
    };

    // How far a long pass has come: `done` of `total` row visits (every row is visited once to
    // check it, once to copy it and once on each side to compare it).
    struct Progress {
        QString step; // Turkish, for the operator ("MISAFIR kopyalanıyor")
        qint64 done = 0;
        qint64 total = 0;
    };
    // Told between batches of rows; returns false to stop the move, which then throws Stopped.
    using ProgressHook = std::function<bool(const Progress &)>;
    // Thrown when the hook stopped a pass; the server keeps no row of it.
    class Stopped : public AppError {
    public:
        explicit Stopped(const QString &text) : AppError(text) {}
    };

    ServerRegisterMove(Database &embedded, const PgConnection &server);

    void setProgressHook(ProgressHook hook) { m_hook = std::move(hook); }

    // The server's tables of the register that already hold rows (the tables the creation script
    // seeds do not count); empty for a new database and for a created but unused register.
    // Changes nothing on the server.
    QStringList serverTablesWithRows();
    // The rows of every table of the embedded register together.
    qint64 embeddedRows();

    // The values the server cannot hold, in table and key order; empty when the move can run.
    QList<UnfitValue> unfitValues();
    // Runs the move in one server transaction and returns both sides' agreed figures. Throws
    // AppError (Turkish) when the server register is not empty, a value does not fit, or the
    // figures differ; DatabaseError with an engine's text. On any failure the server keeps no row
    // of the move.
    QList<TableFigures> run();

    // The figures of one table of each side, as run() compares them.
    TableFigures embeddedFigures(const QString &table);
    TableFigures serverFigures(const QString &table);

private:
    struct Column {
        QString name;
        bool integer = false; // held as bigint on the server
    };
    struct Table {
        QString name;
        QString key;
        QList<Column> columns;
        qint64 highestKeyGiven = 0; // the embedded engine's counter of given keys
    };

    QList<Table> embeddedTables();
    Table embeddedTable(const QString &name);
    QString columnList(const Table &table) const;
    void requireEmptyServer(const QList<Table> &tables);
    void copyTable(const Table &table);
    void setKeySequence(const Table &table);
    QList<UnfitValue> unfitValuesOf(const Table &table);
    void advance(const QString &step, qint64 rows);

    Database &m_embedded;
    const PgConnection &m_server;
    ProgressHook m_hook;
    qint64 m_done = 0;
    qint64 m_total = 0;
};
