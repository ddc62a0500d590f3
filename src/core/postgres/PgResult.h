#pragma once
#include <QString>
#include <QVariant>

#include <memory>

struct pg_result;

// One answer of the server, freed when the object goes. Values come back in the forms the program
// reads from the embedded register: integers and booleans as qint64 (booleans 1/0), floating
// numbers as double, everything else as the stored text.
class PgResult {
public:
    PgResult() = default;
    explicit PgResult(pg_result *result);

    bool isValid() const { return m_result != nullptr; }
    int rowCount() const;
    int columnCount() const;
    QString columnName(int column) const;
    bool isNull(int row, int column) const;
    QVariant value(int row, int column) const;
    // True for a column whose values are texts (not read as numbers).
    bool isText(int column) const;
    // The value's UTF-8 bytes as the server sent them, valid while the result lives.
    const char *rawText(int row, int column, int *length) const;
    // The server's type of a result column (its oid).
    unsigned columnType(int column) const;
    // The table and the column number a result column is read from; 0 for an expression.
    unsigned sourceTable(int column) const;
    int sourceColumn(int column) const;
    // The rows an INSERT, UPDATE or DELETE changed.
    qint64 changedRows() const;

    pg_result *handle() const { return m_result.get(); }

private:
    struct Release {
        void operator()(pg_result *result) const;
    };
    std::unique_ptr<pg_result, Release> m_result;
};
