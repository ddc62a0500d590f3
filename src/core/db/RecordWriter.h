#pragma once
#include "db/RowStore.h"

#include <QString>
#include <vector>

class Database;
class EditBuffer;
class Field;
class FieldCatalogue;

// Writes an edited row to the query's base table: only that table's columns, the record
// addressed by the table's key, every table and column name quoted.
class RecordWriter {
public:
    RecordWriter(Database &db, const FieldCatalogue &fields, QString table);

    // Throws when a required column of the table is empty.
    void requireValues(const EditBuffer &buffer) const;
    // Writes the changed columns as a new record and takes back into the buffer what the engine
    // stored for it: its key and the columns' defaults.
    void insert(EditBuffer &buffer);
    // Writes the changed columns to the record the stored row was read from.
    void update(const EditBuffer &buffer, const DatasetRow &stored);
    void remove(const DatasetRow &stored);

private:
    // Throws when the table's key is not among the query's columns.
    const Field &keyField() const;
    std::vector<const Field *> tableFields() const;
    void reload(EditBuffer &buffer, const QVariant &key);

    Database &m_db;
    const FieldCatalogue &m_fields;
    QString m_table;
};
