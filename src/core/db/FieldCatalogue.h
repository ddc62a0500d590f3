#pragma once
#include <QString>
#include <memory>
#include <vector>

class Database;
class Field;
class Query;
class Statement;

// The fields of a query, one per result column, made when a statement's columns are first seen
// and kept across every re-open, so that settings made on them once stay in force.
class FieldCatalogue {
public:
    // One term of an ordering by fields, "NAME:A,OTHER:D".
    struct SortTerm {
        const Field *field;
        bool descending;
    };

    explicit FieldCatalogue(Query *owner);
    ~FieldCatalogue();

    int count() const { return int(m_fields.size()); }
    Field *at(int index) const { return m_fields.at(size_t(index)).get(); }
    const std::vector<std::unique_ptr<Field>> &all() const { return m_fields; }
    // Found ignoring case; null when there is none.
    Field *find(const QString &name) const;
    // Throws "Field '%s' not found".
    Field &byName(const QString &name) const;
    int columnOf(const QString &name) const;

    // Gives every column of the statement its field, typed from the column's declared type, with
    // what the table definitions say about its origin; a repeated name is given a "_1" suffix.
    void bind(const Statement &statement, const Database &db);
    // The table of the first column that has one.
    QString firstOriginTable() const;
    // The column of the table's key among the result columns; null when it is not among them.
    Field *keyOf(const QString &table) const;
    // Gives each bound field with a default expression the engine's value of it, through the
    // field (the query must be in insert state).
    void applyDefaults(Database &db) const;
    // The terms of an ordering whose field is a column of the result; others are left out.
    std::vector<SortTerm> sortTerms(const QString &order) const;

private:
    Query *m_owner;
    std::vector<std::unique_ptr<Field>> m_fields;
};
