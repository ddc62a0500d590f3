#pragma once
#include "db/EngineStatement.h"

struct sqlite3;
struct sqlite3_stmt;

// A statement prepared by sqlite3. Parameters keep the ":name" notation, which SQLite reads
// itself; a statement text holding only blanks or a comment prepares into no statement at all
// and then has neither columns nor rows.
class SqliteStatement final : public EngineStatement {
public:
    SqliteStatement(sqlite3 *db, const QString &sql);
    ~SqliteStatement() override;
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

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
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};
