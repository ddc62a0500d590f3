#pragma once
#include <QString>

// What the register's catalogue says of one column of a table.
struct CatalogueColumn {
    QString table;
    QString name;
    // In the creation script's words ("INTEGER", "VARCHAR(50)"); empty when none was declared.
    QString declaredType;
    bool notNull = false;
    // The default's expression as written in the table's definition; null when there is none.
    QString defaultExpression;
    bool primaryKey = false;
    // The engine gives a new row its key in this column, never reusing one (SQLite's
    // AUTOINCREMENT row key, a server's identity column): a row of the table is one record.
    bool engineAssignedKey = false;
};
