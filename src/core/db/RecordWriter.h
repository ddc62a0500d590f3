#pragma once
#include "db/RowStore.h"

#include <QString>
#include <QVariantMap>
#include <vector>

class Database;
class EditBuffer;
class Field;
class FieldCatalogue;

// Writes an edited row to the query's base table: only that table's columns, the record
// addressed by the table's key, every table and column name quoted.
class RecordWriter {
public:
    // Whether an update or deletion addresses the record by its key alone, or also by every
    // value of the table's columns as they were read: then a record another connection changed
    // or deleted since matches no row, and the write is refused instead of undoing that change.
    // Registers shared by several desks compare; a register held by one program needs not.
    enum class ReadValues { Trusted, Compared };

    RecordWriter(Database &db, const FieldCatalogue &fields, QString table,
                 ReadValues readValues = ReadValues::Trusted);
    // Compared where the register is shared by desks.
    static ReadValues readValuesFor(Database &db);

    // Throws when a required column of the table is empty.
    void requireValues(const EditBuffer &buffer) const;
    // Writes the changed columns as a new record and takes back into the buffer what the engine
    // stored for it: its key and the columns' defaults.
    void insert(EditBuffer &buffer);
    // Writes the changed columns to the record the stored row was read from. Throws
    // RecordChangedElsewhere when read values are compared and the record changed or went.
    void update(const EditBuffer &buffer, const DatasetRow &stored);
    // Deletes the record; throws RecordChangedElsewhere as update does.
    void remove(const DatasetRow &stored);

private:
    // Throws when the table's key is not among the query's columns.
    const Field &keyField() const;
    std::vector<const Field *> tableFields() const;
    void reload(EditBuffer &buffer, const QVariant &key);
    // The condition that finds the record the stored row was read from, with its parameters.
    QString recordCondition(const DatasetRow &stored, QVariantMap &params) const;

    Database &m_db;
    const FieldCatalogue &m_fields;
    QString m_table;
    ReadValues m_readValues;
};
