#pragma once
#include "db/EngineStatement.h"
#include "postgres/PgResult.h"

#include <QList>
#include <QStringList>

class PgEngineConnection;

// One statement on the server register. Its ":name" parameters are numbered for the server
// (PgPlaceholders); the first step runs it with the values bound and the later steps walk the
// answer's rows; a read outside a transaction walks a cursor of the server in batches, so that a
// list of a million stays is never held whole. Result columns carry the names the statement text spells (the server answers in
// small letters) and the declared types of the columns they are read from.
class PgEngineStatement : public EngineStatement {
public:
    PgEngineStatement(PgEngineConnection &connection, const QString &sql);
    ~PgEngineStatement() override;
    PgEngineStatement(const PgEngineStatement &) = delete;
    PgEngineStatement &operator=(const PgEngineStatement &) = delete;

    void bind(const QString &name, const QVariant &storedValue) override;
    bool step() override;
    void reset() override;

    int columnCount() const override;
    QString columnName(int column) const override;
    QString declaredType(int column) const override;
    QString originTable(int column) const override;
    QString originColumn(int column) const override;
    QVariant columnValue(int column, RepeatedTextPool *sharedTexts) const override;

private:
    void run();
    void closeCursor();
    const PgResult &columns() const;
    // The name as the statement text writes it, when the server gave it in small letters.
    QString spelledAsWritten(const QString &serverName, bool fromTable) const;

    PgEngineConnection &m_connection;
    QString m_sql;
    QString m_numberedSql;
    QStringList m_names;
    QList<QVariant> m_values;
    mutable PgResult m_result;
    QString m_cursor; // the server's cursor of the rows, while one is open
    bool m_cursorAtEnd = false;
    bool m_ran = false;
    int m_row = -1;
};
