#pragma once
#include <QString>

// The pieces of statement text that differ between engines. Every method returns text to be put
// into a statement; its arguments are statement text as well (a column, a ":name" parameter, an
// expression), never values. Stored dates are texts "YYYY-MM-DD" on every engine, so date
// arithmetic gives such a text, and NULL for a date that cannot be read as one.
class SqlDialect {
public:
    virtual ~SqlDialect();

    // The engine's name for messages and traces ("SQLite").
    virtual QString engineName() const = 0;

    // Date arithmetic: the day `days` away from the date (negative: before it).
    virtual QString dayShifted(const QString &dateExpression, int days) const = 0;
    // Today's date and the present moment ("YYYY-MM-DD HH:MM:SS.mmm") in the desk's local time.
    virtual QString localToday() const = 0;
    virtual QString localNow() const = 0;
    // The minutes from one stored moment to a later one, as a real number.
    virtual QString minutesBetween(const QString &fromMoment, const QString &toMoment) const = 0;
    // True for a text that begins with a digit 0-9 (a departure that can be read as a date).
    virtual QString startsWithDigit(const QString &textExpression) const = 0;

    // "Insert unless present": a row that would break a UNIQUE or PRIMARY KEY rule is skipped
    // quietly. columns and values are the parenthesised lists' contents.
    virtual QString insertUnlessPresent(const QString &table, const QString &columns,
                                        const QString &values) const = 0;
    // What follows an INSERT so that the engine hands over the new record's key; empty where the
    // connection's lastNewRowKey() reads it after the statement.
    virtual QString newKeyClause(const QString &keyColumn) const = 0;

    // The clause that orders texts the Turkish way, ignoring case (Ç after C, ı before i):
    // "ORDER BY ADI " + turkishCollation().
    virtual QString turkishCollation() const = 0;
    // A LIKE that folds case by Turkish and by general rules ("YIL" finds "Yıldırım", "william"
    // finds "WILLIAM"); escape is an expression or empty. NULL on either side gives NULL.
    virtual QString turkishLike(const QString &textExpression, const QString &patternExpression,
                                const QString &escapeExpression = QString()) const = 0;

    // The table in a FROM clause, read through the named index where the engine takes such a
    // hint; the table alone where it chooses its indexes itself.
    virtual QString tableThroughIndex(const QString &table, const QString &index) const = 0;
    // A statement with the parameter ":name" giving one row whose one column counts the tables
    // of that name (0 or 1).
    virtual QString tablePresenceQuery() const = 0;

    // Whether the register is on the server: the statements written differently for it
    // (ListStatements and the others that keep a server text beside the embedded one) choose
    // the server's text by this.
    virtual bool runsServerTexts() const;
    // What follows an ordering term so that NULL sorts as the smallest value, before every other
    // in ascending and after every other in descending order, as the embedded engine sorts it.
    virtual QString nullsAsSmallest(bool descending) const;
    // What follows a derived table "(SELECT ...)" in FROM: the server requires it to be named.
    virtual QString derivedTableName() const;
    // A table or column name as a quoted identifier that names what the unquoted name names
    // (the server folds unquoted names to lower case; the embedded engine ignores case).
    virtual QString quotedName(const QString &name) const = 0;
    // True when both sides are equal or both are NULL.
    virtual QString nullSafeEquals(const QString &left, const QString &right) const = 0;
    // What ends a SELECT so that the rows it reads stay locked against other connections' changes
    // and deletions until the transaction ends; empty where one program holds the whole register.
    virtual QString rowLockForUpdate() const = 0;
};
