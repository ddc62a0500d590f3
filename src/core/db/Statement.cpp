/*
 * Wraps an engine statement prepared on the database's connection. Parameters are converted to
 * their stored forms before binding, stepping and column metadata go straight to the engine, and
 * column values are read through an optional text pool.
 */
#include "db/Statement.h"

#include "db/Database.h"
#include "db/EngineConnection.h"
#include "db/EngineStatement.h"
#include "db/RepeatedTextPool.h"
#include "db/StoredValue.h"

Statement::Statement(const Database &db, const QString &sql) : m_engine(db.engine().prepare(sql)) {}

Statement::~Statement() = default;

void Statement::bind(const QString &name, const QVariant &value)
{
    m_engine->bind(name, StoredValue::toStored(value));
}

void Statement::bindAll(const QVariantMap &params)
{
    // Each entry goes through bind, so it is converted to its stored form like a single bind.
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        bind(it.key(), it.value());
}

bool Statement::step()
{
    return m_engine->step();
}

void Statement::reset()
{
    m_engine->reset();
}

int Statement::columnCount() const
{
    return m_engine->columnCount();
}

QString Statement::columnName(int column) const
{
    return m_engine->columnName(column);
}

QString Statement::declaredType(int column) const
{
    return m_engine->declaredType(column);
}

QString Statement::originTable(int column) const
{
    return m_engine->originTable(column);
}

QString Statement::originColumn(int column) const
{
    return m_engine->originColumn(column);
}

QVariant Statement::columnValue(int column) const
{
    // A null pool is passed until shareRepeatedTexts has been called.
    return m_engine->columnValue(column, m_textPool.get());
}

void Statement::shareRepeatedTexts()
{
    // Calling it again keeps the existing pool along with its columns' statistics.
    if (!m_textPool)
        m_textPool = std::make_unique<RepeatedTextPool>();
}
