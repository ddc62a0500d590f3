#pragma once
#include "db/ColumnCatalogue.h"

#include <QHash>

class PgConnection;

// The server register's tables and columns, read from the server's catalogue in the current
// schema. Names come back in capitals, as the creation script writes them (the server keeps
// unquoted names in small letters); each column's declared type is the comment the server script
// gives it (ServerSchemaTranslation).
class PgColumnCatalogue : public ColumnCatalogue {
public:
    explicit PgColumnCatalogue(const PgConnection &connection);

    bool hasTable(const QString &table) const override;
    QStringList tables() const override;
    QList<CatalogueColumn> columns(const QString &table) const override;
    std::optional<CatalogueColumn> column(const QString &table, const QString &column) const override;
    bool hasIndex(const QString &table, const QString &index) const override;

    // The column a result column is read from (the table's oid and the column's number, as the
    // server reports them for a result); nothing for an expression.
    std::optional<CatalogueColumn> columnOf(unsigned tableOid, int columnNumber) const;

private:
    const PgConnection &m_connection;
    mutable QHash<QPair<unsigned, int>, CatalogueColumn> m_byNumber;
};
