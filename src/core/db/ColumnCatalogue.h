#pragma once
#include "db/CatalogueColumn.h"

#include <QList>
#include <QStringList>
#include <optional>

// The tables, columns and indexes a register holds, read from the engine's own catalogue.
// Table and column names are matched as the engine matches them in statements (without regard
// to the case of ASCII letters). A catalogue that cannot be read throws DatabaseError.
class ColumnCatalogue {
public:
    virtual ~ColumnCatalogue();

    virtual bool hasTable(const QString &table) const = 0;
    virtual QStringList tables() const = 0;
    // The columns of a table in their order of definition; empty when there is no such table.
    virtual QList<CatalogueColumn> columns(const QString &table) const = 0;
    // One column; nothing when the table or the column is not there.
    virtual std::optional<CatalogueColumn> column(const QString &table, const QString &column) const = 0;
    virtual bool hasIndex(const QString &table, const QString &index) const = 0;
};
