/*
 * Prepares a query's statement and binds its parameters and fields, then picks the row store: a
 * key window when the wish asks for one and a keyed statement pair can be built, otherwise a store
 * that holds every row. All of this runs inside one Database::CommandScope.
 */
#include "db/RowStoreStart.h"

#include "db/Database.h"
#include "db/Field.h"
#include "db/FieldCatalogue.h"
#include "db/HeldRowStore.h"
#include "db/KeyWindowRowStore.h"
#include "db/KeyedSelectBuilder.h"
#include "db/Statement.h"
#include "db/StatementTemplate.h"

std::unique_ptr<RowStore> RowStoreStart::start(const Database &db, const StatementTemplate &statement,
                                               FieldCatalogue &fields, const Wish &wish)
{
    Database::CommandScope scope(db);
    const QString sql = statement.expandedSql();
    auto rows = std::make_unique<Statement>(db, sql);
    rows->bindAll(statement.params());
    fields.bind(*rows, db);
    const int columns = rows->columnCount();
    // When the builder gives nothing, the full statement already prepared is used instead. When a
    // window is built, that statement is dropped unread on return.
    if (wish.keyWindow) {
        if (auto window = startKeyWindow(db, statement, sql, fields, wish, columns))
            return window;
    }
    // A list keeps every row it reads; equal texts down a column are kept once.
    rows->shareRepeatedTexts();
    // The same rows statement is handed over, so the text pool enabled just above serves every
    // value this store reads.
    return std::make_unique<HeldRowStore>(std::move(rows), columns);
}

std::unique_ptr<RowStore> RowStoreStart::startKeyWindow(const Database &db, const StatementTemplate &statement,
                                                        const QString &sql, const FieldCatalogue &fields,
                                                        const Wish &wish, int columns)
{
    // keyField is called only here, after fields.bind has run in start.
    const Field *key = wish.keyField();
    auto statements = KeyedSelectBuilder::forQuery(sql, fields, key, wish.sortOrder, db.dialect());
    if (!statements)
        return nullptr;
    auto keys = std::make_unique<Statement>(db, statements->keyStatement());
    keys->bindAll(statement.params());
    return std::make_unique<KeyWindowRowStore>(db, std::move(*statements), statement.params(), std::move(keys),
                                               columns, key->columnIndex());
}
