#include "postgres/PgEngineStatement.h"

#include "db/RepeatedTextPool.h"
#include "postgres/PgColumnCatalogue.h"
#include "postgres/PgConditionLiterals.h"
#include "postgres/PgEngineConnection.h"
#include "postgres/PgPlaceholders.h"

#include <QRegularExpression>

PgEngineStatement::PgEngineStatement(PgEngineConnection &connection, const QString &sql)
    : m_connection(connection), m_sql(sql)
{
    const PgPlaceholders::Numbered numbered = PgPlaceholders::number(PgConditionLiterals::asBooleans(sql));
    m_numberedSql = numbered.sql;
    m_names = numbered.names;
    m_values.resize(m_names.size());
}

void PgEngineStatement::bind(const QString &name, const QVariant &storedValue)
{
    const qsizetype index = m_names.indexOf(name);
    if (index >= 0)
        m_values[index] = storedValue;
}

void PgEngineStatement::run()
{
    m_ran = true;
    m_row = -1;
    if (m_numberedSql.trimmed().isEmpty())
        return;
    m_result = m_connection.runStatement(m_sql, m_numberedSql, m_values);
}

bool PgEngineStatement::step()
{
    if (!m_ran)
        run();
    if (m_row + 1 >= m_result.rowCount()) {
        m_row = m_result.rowCount();
        return false;
    }
    ++m_row;
    return true;
}

void PgEngineStatement::reset()
{
    m_ran = false;
    m_row = -1;
    m_result = PgResult();
}

// Before the first step the columns come from the server's description of the statement.
const PgResult &PgEngineStatement::columns() const
{
    if (!m_ran && !m_result.isValid() && !m_numberedSql.trimmed().isEmpty())
        m_result = m_connection.describe(m_numberedSql, int(m_values.size()));
    return m_result;
}

int PgEngineStatement::columnCount() const
{
    return columns().columnCount();
}

QString PgEngineStatement::spelledAsWritten(const QString &serverName, bool fromTable) const
{
    if (serverName != serverName.toLower())
        return serverName;
    const QRegularExpression word(QStringLiteral("(?<![\\w\":$])%1(?![\\w\"])").arg(QRegularExpression::escape(serverName)),
                                  QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch match = word.match(m_sql);
    if (match.hasMatch())
        return match.captured(0);
    // A column of "SELECT *": the creation script names every column in capitals.
    return fromTable ? serverName.toUpper() : serverName;
}

QString PgEngineStatement::columnName(int column) const
{
    return spelledAsWritten(columns().columnName(column), columns().sourceTable(column) != 0);
}

QString PgEngineStatement::declaredType(int column) const
{
    const auto origin = m_connection.pgCatalogue().columnOf(columns().sourceTable(column), columns().sourceColumn(column));
    return origin ? origin->declaredType : QString();
}

QString PgEngineStatement::originTable(int column) const
{
    const auto origin = m_connection.pgCatalogue().columnOf(columns().sourceTable(column), columns().sourceColumn(column));
    return origin ? origin->table : QString();
}

QString PgEngineStatement::originColumn(int column) const
{
    const auto origin = m_connection.pgCatalogue().columnOf(columns().sourceTable(column), columns().sourceColumn(column));
    return origin ? origin->name : QString();
}

QVariant PgEngineStatement::columnValue(int column, RepeatedTextPool *sharedTexts) const
{
    if (m_row < 0 || m_row >= m_result.rowCount())
        return {};
    if (sharedTexts && !m_result.isNull(m_row, column) && m_result.isText(column)) {
        int length = 0;
        const char *text = m_result.rawText(m_row, column, &length);
        return sharedTexts->text(column, text, length);
    }
    return m_result.value(m_row, column);
}
