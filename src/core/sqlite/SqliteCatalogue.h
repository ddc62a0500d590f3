#pragma once
#include "db/ColumnCatalogue.h"

#include <QHash>
#include <memory>

class Database;
struct sqlite3;

// The catalogue read from sqlite_master and the table_xinfo pragma. A table's columns are read
// once and kept until the schema changes (any CREATE, ALTER or DROP, from any connection, moves
// the schema version), because a list's fields ask for their columns every time it opens.
// With a schema name it reads that database of the connection only (an attached copy); without
// one it finds a table as a statement would.
class SqliteCatalogue final : public ColumnCatalogue {
public:
    explicit SqliteCatalogue(sqlite3 *db, const QString &schema = QString());
    // The catalogue of one database of a register's connection ("main", or the name a copy was
    // attached under). Throws DatabaseError when the register is not a SQLite file.
    static std::unique_ptr<ColumnCatalogue> ofSchema(const Database &db, const QString &schema);

    bool hasTable(const QString &table) const override;
    QStringList tables() const override;
    QList<CatalogueColumn> columns(const QString &table) const override;
    std::optional<CatalogueColumn> column(const QString &table, const QString &column) const override;
    bool hasIndex(const QString &table, const QString &index) const override;

private:
    QStringList names(const char *type, const QString &table) const;
    QList<CatalogueColumn> readColumns(const QString &table) const;
    bool engineAssignsKey(const QString &table, const QString &column) const;
    void forgetIfSchemaChanged() const;
    QString masterTable() const;

    sqlite3 *m_db;
    QString m_schema;
    mutable qint64 m_schemaVersion = -1;
    mutable QHash<QString, QList<CatalogueColumn>> m_columns; // by the table's name in upper case
};
