#pragma once
#include <QString>
#include <functional>
#include <memory>

class Database;
class Field;
class FieldCatalogue;
class RowStore;
class StatementTemplate;

// Starts the statement of a query that opens and gives the store of its rows: a key window when
// one is wanted and the query can be read by key, every row held otherwise. The fields are bound
// to the statement's columns on the way. A statement the engine refuses, the key statement
// included, is raised with the engine's text.
class RowStoreStart {
public:
    struct Wish {
        bool keyWindow = false;
        // The key of the table edits are written to, asked once the fields are bound.
        std::function<const Field *()> keyField;
        // The title-click ordering, "NAME:A,OTHER:D", that a key window has the engine apply.
        QString sortOrder;
    };

    static std::unique_ptr<RowStore> start(const Database &db, const StatementTemplate &statement,
                                           FieldCatalogue &fields, const Wish &wish);

private:
    static std::unique_ptr<RowStore> startKeyWindow(const Database &db, const StatementTemplate &statement,
                                                    const QString &sql, const FieldCatalogue &fields,
                                                    const Wish &wish, int columns);
};
