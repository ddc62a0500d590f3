#include "db/RecordWriter.h"

#include "db/AppError.h"
#include "db/Database.h"
#include "db/EditBuffer.h"
#include "db/Field.h"
#include "db/FieldCatalogue.h"
#include "db/SqlName.h"
#include "db/Statement.h"

#include <QStringList>

RecordWriter::RecordWriter(Database &db, const FieldCatalogue &fields, QString table)
    : m_db(db), m_fields(fields), m_table(std::move(table))
{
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
        if (!buffer.wasChanged(column))
            continue;
        const QString param = QStringLiteral("p%1").arg(column);
        columns << SqlName::quoted(field->originColumn());
        values << QLatin1Char(':') + param;
        params.insert(param, buffer.value(column));
    }
    const QString table = SqlName::quoted(m_table);
    const QString sql = columns.isEmpty()
        ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
              .arg(table, columns.join(QLatin1Char(',')), values.join(QLatin1Char(',')));
    m_db.execute(sql, params);
    reload(buffer, m_db.lastInsertRowId());
}

void RecordWriter::reload(EditBuffer &buffer, const QVariant &key)
{
    const Field &keyColumn = keyField();
    const std::vector<const Field *> fields = tableFields();
    QStringList names;
    for (const Field *field : fields)
        names << SqlName::quoted(field->originColumn());
    Statement statement(m_db, QStringLiteral("SELECT %1 FROM %2 WHERE %3=:key")
                                  .arg(names.join(QLatin1Char(',')), SqlName::quoted(m_table),
                                       SqlName::quoted(keyColumn.originColumn())));
    statement.bind(QStringLiteral("key"), key);
    if (!statement.step())
        return;
    for (size_t i = 0; i < fields.size(); ++i)
        buffer.takeStored(fields[i]->columnIndex(), statement.columnValue(int(i)));
}

void RecordWriter::update(const EditBuffer &buffer, const DatasetRow &stored)
{
    const Field &keyColumn = keyField();
    QStringList assignments;
    QVariantMap params;
    for (const Field *field : tableFields()) {
        const int column = field->columnIndex();
        if (!buffer.wasChanged(column))
            continue;
        const QString param = QStringLiteral("p%1").arg(column);
        assignments << SqlName::quoted(field->originColumn()) + QStringLiteral("=:") + param;
        params.insert(param, buffer.value(column));
    }
    if (assignments.isEmpty())
        return;
    params.insert(QStringLiteral("oldkey"), stored.value(keyColumn.columnIndex()));
    m_db.execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3=:oldkey")
                     .arg(SqlName::quoted(m_table), assignments.join(QLatin1Char(',')),
                          SqlName::quoted(keyColumn.originColumn())),
                 params);
}

void RecordWriter::remove(const DatasetRow &stored)
{
    const Field &keyColumn = keyField();
    m_db.execute(QStringLiteral("DELETE FROM %1 WHERE %2=:key")
                     .arg(SqlName::quoted(m_table), SqlName::quoted(keyColumn.originColumn())),
                 {{QStringLiteral("key"), stored.value(keyColumn.columnIndex())}});
}
