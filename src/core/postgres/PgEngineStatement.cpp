#include "postgres/PgEngineStatement.h"

#include "db/RepeatedTextPool.h"
#include "postgres/PgColumnCatalogue.h"
#include "postgres/PgConditionLiterals.h"
#include "postgres/PgEngineConnection.h"
#include "postgres/PgPlaceholders.h"

#include <QRegularExpression>

namespace {

// Rows fetched from a cursor at a time: a list of a million stays holds one batch, not all.
constexpr int kBatchRows = 2000;

// A statement that only reads rows, and may hand over a cursor: "SELECT ..." without a lock on
// the rows it reads (a cursor kept past its transaction cannot hold one).
bool readsRowsOnly(const QString &sql)
{
    static const QRegularExpression select(QStringLiteral(R"(^\s*SELECT\b)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression locking(QStringLiteral(R"(\bFOR\s+(UPDATE|SHARE|NO\s+KEY|KEY)\b)"),
                                            QRegularExpression::CaseInsensitiveOption);
    return select.match(sql).hasMatch() && !locking.match(sql).hasMatch() && !sql.contains(u';');
}

} // namespace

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

PgEngineStatement::~PgEngineStatement()
{
    closeCursor();
}

// A read outside a transaction walks a cursor kept past the read's own transaction (WITH HOLD),
// so that neither the program's later transactions nor its other statements disturb it; inside
// a transaction of the program the whole answer is read at once, as a rollback would take such a
// cursor away.
void PgEngineStatement::run()
{
    closeCursor();
    m_ran = true;
    m_row = -1;
    if (m_numberedSql.trimmed().isEmpty())
        return;
    if (readsRowsOnly(m_numberedSql) && !m_connection.inTransaction()) {
        // Joined, not formatted: the statement's own texts may hold "%1". The values go as
        // parameters, so that the server reads them as it reads those of any statement.
        const QString cursor = m_connection.newCursorName();
        m_connection.runStatement(m_sql, QStringLiteral("DECLARE ") + cursor + QStringLiteral(" NO SCROLL CURSOR WITH HOLD FOR ")
                                             + m_numberedSql, m_values);
        // Only a cursor the server opened is closed later.
        m_cursor = cursor;
        m_result = m_connection.fetchFromCursor(QStringLiteral("FETCH FORWARD ") + QString::number(kBatchRows)
                                                + QStringLiteral(" FROM ") + m_cursor);
        m_cursorAtEnd = m_result.rowCount() < kBatchRows;
        return;
    }
    m_result = m_connection.runStatement(m_sql, m_numberedSql, m_values);
}

bool PgEngineStatement::step()
{
    if (!m_ran)
        run();
    if (m_row + 1 >= m_result.rowCount() && !m_cursor.isEmpty() && !m_cursorAtEnd) {
        m_result = m_connection.fetchFromCursor(QStringLiteral("FETCH FORWARD ") + QString::number(kBatchRows)
                                                + QStringLiteral(" FROM ") + m_cursor);
        m_cursorAtEnd = m_result.rowCount() < kBatchRows;
        m_row = -1;
    }
    if (m_row + 1 >= m_result.rowCount()) {
        m_row = m_result.rowCount();
        return false;
    }
    ++m_row;
    return true;
}

void PgEngineStatement::reset()
{
    closeCursor();
    m_ran = false;
    m_row = -1;
    m_result = PgResult();
}

void PgEngineStatement::closeCursor()
{
    if (m_cursor.isEmpty())
        return;
    m_connection.closeCursorLater(m_cursor);
    m_cursor.clear();
    m_cursorAtEnd = false;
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
