#pragma once
#include <QHash>
#include <QString>

class Database;

// What the register's own table definitions say about a column a query reads: whether it is
// (part of) the table's key, whether the engine numbers it itself, whether it refuses NULL. Each
// table is looked up once per instance, in the engine's catalogue.
class TableColumnFacts {
public:
    struct Facts {
        bool key = false;
        bool autoIncrement = false;
        bool notNull = false;
    };

    explicit TableColumnFacts(const Database &db) : m_db(db) {}

    // Facts of an unknown table or column are all false.
    Facts of(const QString &table, const QString &column);

private:
    using TableFacts = QHash<QString, Facts>; // keyed by upper-case column name
    TableFacts readTable(const QString &table) const;

    const Database &m_db;
    QHash<QString, TableFacts> m_tables; // keyed by upper-case table name
};
