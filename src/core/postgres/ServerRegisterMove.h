#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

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

    ServerRegisterMove(Database &embedded, const PgConnection &server);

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

    Database &m_embedded;
    const PgConnection &m_server;
};
