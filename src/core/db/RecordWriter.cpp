/*
 * Builds INSERT, UPDATE and DELETE statements for one table of a query's fields, quoting names
 * through the database's dialect and passing every value as a named parameter. tableFields picks
 * the fields that have a result column and come from m_table, ignoring case; keyField finds the
 * table's key or throws. Update and remove find the record through recordCondition. In Compared
 * mode this also matches every other column against the stored row, so when no row is affected,
 * RecordChangedElsewhere is thrown. After an insert, the new record is read back by its key into
 * the edit buffer.
 */
#include "db/RecordWriter.h"

#include "db/AppError.h"
#include "db/Database.h"
#include "db/EditBuffer.h"
#include "db/Field.h"
#include "db/FieldCatalogue.h"
#include "db/RecordChangedElsewhere.h"
#include "db/RegisterStorage.h"
#include "db/SqlDialect.h"
#include "db/Statement.h"

#include <QStringList>

RecordWriter::RecordWriter(Database &db, const FieldCatalogue &fields, QString table, ReadValues readValues)
    : m_db(db), m_fields(fields), m_table(std::move(table)), m_readValues(readValues)
{
}

RecordWriter::ReadValues RecordWriter::readValuesFor(Database &db)
{
    // A closed database gives Trusted, as does storage that needs one program per register.
    return db.isOpen() && !db.storage().needsOneProgramPerRegister() ? ReadValues::Compared : ReadValues::Trusted;
}

// The key alone, or the key and every column of the table as the row holds it. Values compare
// exactly (a real number is sent with all its digits, a text as it was read); a column the engine
// fills by itself would have to stay out, but no trigger of the register writes to the row it
// fires on (they write the waiting notifications and the history to tables of their own).
QString RecordWriter::recordCondition(const DatasetRow &stored, QVariantMap &params) const
{
    const Field &keyColumn = keyField();
    // The key's value as it was read, so a record whose key was edited is still found.
    params.insert(QStringLiteral("oldkey"), stored.value(keyColumn.columnIndex()));
    QStringList terms{m_db.dialect().quotedName(keyColumn.originColumn()) + QStringLiteral("=:oldkey")};
    if (m_readValues == ReadValues::Compared) {
        for (const Field *field : tableFields()) {
            if (field == &keyColumn)
                continue;
            // Names such as :o3 for column 3 stay apart from the :p3 that update uses for the new
            // value, so both fit in one map.
            const QString param = QStringLiteral("o%1").arg(field->columnIndex());
            // Uses the dialect's nullSafeEquals rather than "=", which in SQL is never true
            // against NULL.
            terms << m_db.dialect().nullSafeEquals(m_db.dialect().quotedName(field->originColumn()), QLatin1Char(':') + param);
            params.insert(param, stored.value(field->columnIndex()));
        }
    }
    // For example: "ID"=:oldkey AND <each other column matched to its :oN>.
    return terms.join(QStringLiteral(" AND "));
}

std::vector<const Field *> RecordWriter::tableFields() const
{
    std::vector<const Field *> fields;
    for (const auto &field : m_fields.all()) {
        if (field->columnIndex() >= 0 && field->originTable().compare(m_table, Qt::CaseInsensitive) == 0)
            fields.push_back(field.get());
    }
    return fields;
}

const Field &RecordWriter::keyField() const
{
    if (const Field *key = m_fields.keyOf(m_table))
        return *key;
    throw AppError(QStringLiteral("Unable to find the key of table %1").arg(m_table));
}

void RecordWriter::requireValues(const EditBuffer &buffer) const
{
    for (const Field *field : tableFields()) {
        // A null buffer value counts as missing.
        if (field->isRequired() && buffer.value(field->columnIndex()).isNull())
            throw AppError(QStringLiteral("Field '%1' must have a value").arg(field->displayLabel()));
    }
}

void RecordWriter::insert(EditBuffer &buffer)
{
    QStringList columns;
    QStringList values;
    QVariantMap params;
    for (const Field *field : tableFields()) {
        const int column = field->columnIndex();
        // Only columns changed in the buffer are sent. The rest are left for the engine to fill.
        if (!buffer.wasChanged(column))
            continue;
        const QString param = QStringLiteral("p%1").arg(column);
        columns << m_db.dialect().quotedName(field->originColumn());
        values << QLatin1Char(':') + param;
        params.insert(param, buffer.value(column));
    }
    const QString table = m_db.dialect().quotedName(m_table);
    // When nothing was changed, the record is made from the table's defaults alone.
    const QString sql = columns.isEmpty()
        ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
              .arg(table, columns.join(QLatin1Char(',')), values.join(QLatin1Char(',')));
    // The server hands the new key back only when the statement asks for it.
    const QString newKey = m_db.dialect().newKeyClause(m_db.dialect().quotedName(keyField().originColumn()));
    // The clause is appended only when the dialect gives one.
    m_db.execute(newKey.isEmpty() ? sql : sql + u' ' + newKey, params);
    reload(buffer, m_db.lastInsertRowId());
}

void RecordWriter::reload(EditBuffer &buffer, const QVariant &key)
{
    const Field &keyColumn = keyField();
    const std::vector<const Field *> fields = tableFields();
    QStringList names;
    for (const Field *field : fields)
        names << m_db.dialect().quotedName(field->originColumn());
    Statement statement(m_db, QStringLiteral("SELECT %1 FROM %2 WHERE %3=:key")
                                  .arg(names.join(QLatin1Char(',')), m_db.dialect().quotedName(m_table),
                                       m_db.dialect().quotedName(keyColumn.originColumn())));
    statement.bind(QStringLiteral("key"), key);
    // When no record has that key, the buffer is left as it was.
    if (!statement.step())
        return;
    for (size_t i = 0; i < fields.size(); ++i)
        buffer.takeStored(fields[i]->columnIndex(), statement.columnValue(int(i)));
}

void RecordWriter::update(const EditBuffer &buffer, const DatasetRow &stored)
{
    QStringList assignments;
    QVariantMap params;
    for (const Field *field : tableFields()) {
        const int column = field->columnIndex();
        if (!buffer.wasChanged(column))
            continue;
        const QString param = QStringLiteral("p%1").arg(column);
        assignments << m_db.dialect().quotedName(field->originColumn()) + QStringLiteral("=:") + param;
        params.insert(param, buffer.value(column));
    }
    // With nothing changed, no statement runs, and so there is no check against other desks
    // either.
    if (assignments.isEmpty())
        return;
    // The condition's parameters join the same map after the new values.
    const QString condition = recordCondition(stored, params);
    const int changed = m_db.execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                         .arg(m_db.dialect().quotedName(m_table), assignments.join(QLatin1Char(',')), condition),
                                     params);
    // In Trusted mode, an update that changed no row passes without error.
    if (changed == 0 && m_readValues == ReadValues::Compared)
        throw RecordChangedElsewhere();
}

void RecordWriter::remove(const DatasetRow &stored)
{
    QVariantMap params;
    const QString condition = recordCondition(stored, params);
    const int deleted = m_db.execute(QStringLiteral("DELETE FROM %1 WHERE %2").arg(m_db.dialect().quotedName(m_table), condition), params);
    // As with update, a deletion that removed no row is refused only in Compared mode.
    if (deleted == 0 && m_readValues == ReadValues::Compared)
        throw RecordChangedElsewhere();
}
