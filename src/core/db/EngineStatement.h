#pragma once
#include <QString>
#include <QVariant>

class RepeatedTextPool;

// One prepared statement of an engine, the cursor over its rows. Parameters are written ":name"
// in the statement text whatever the engine's own notation is; values go in and come out in the
// register's stored forms: qint64, double, QString (dates "YYYY-MM-DD", times "HH:MM:SS.mmm"),
// QByteArray, or a null QVariant. Every failure throws DatabaseError with the engine's own text.
// A statement text that holds no statement (blanks, a comment) prepares into one without rows.
class EngineStatement {
public:
    virtual ~EngineStatement();

    // Binds ":name" (name without the colon) to a value already in its stored form; a name the
    // statement does not use is ignored.
    virtual void bind(const QString &name, const QVariant &storedValue) = 0;
    // Advances to the next row: true when there is one, false when the statement is done.
    virtual bool step() = 0;
    // Back to before the first row; the bound values stay.
    virtual void reset() = 0;

    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    // The type the column was declared with in its table ("VARCHAR(50)", "DATE"), in the
    // creation script's words; empty for an expression.
    virtual QString declaredType(int column) const = 0;
    // The table and column a result column is read from; empty for an expression.
    virtual QString originTable(int column) const = 0;
    virtual QString originColumn(int column) const = 0;
    // The value of the current row, in its stored form. With a pool, equal texts read from a
    // column share one copy.
    virtual QVariant columnValue(int column, RepeatedTextPool *sharedTexts) const = 0;
};
