/*
 * Writes a new embedded register file from the server register. It claims the file name
 * exclusively, builds the schema in the file, and copies every table the file defines from one
 * read-only server snapshot in key-ordered batches. Each key counter is carried on, and
 * ServerRegisterMove's row counts and checksums must match on both sides before the commit. Any
 * failure or stop removes the file and its journal.
 */
#include "postgres/RegisterFileFromServer.h"

#include "backup/ExclusiveFileOps.h"
#include "data/CreationScript.h"
#include "db/AppError.h"
#include "db/Database.h"
#include "db/Statement.h"
#include "pending/InstantSchema.h"
#include "ledger/DeliveryLedgerSchema.h"
#include "postgres/PgConnection.h"
#include "privacy/PrivacySchema.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>

namespace {

// Rows per server query; a batch shorter than this ends a table's copy.
constexpr int kBatchRows = 2000;

// A table of the file: its columns in declared order and the column first in its primary key, or
// an empty key when it has none.
struct Table {
    QString name;
    QString key;
    QStringList columns;
};

// The list comes from the file's freshly built schema, not from the server, and leaves out the
// engine's own "sqlite_" tables. The names are gathered and that statement closed before the
// per-table queries run.
QList<Table> registerTables(Database &db)
{
    QStringList names;
    {
        Statement tables(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' "
                                            "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
        while (tables.step())
            names << tables.columnValue(0).toString();
    }
    QList<Table> result;
    for (const QString &name : names) {
        Table table{name, {}, {}};
        Statement columns(db, QStringLiteral("SELECT name, pk FROM pragma_table_info(:t) ORDER BY cid"));
        columns.bind(QStringLiteral("t"), name);
        while (columns.step()) {
            table.columns << columns.columnValue(0).toString();
            // pk is the column's place in the primary key, starting at 1, and 0 for a column
            // outside it.
            if (columns.columnValue(1).toLongLong() == 1)
                table.key = table.columns.last();
        }
        result << table;
    }
    return result;
}

// The stays' triggers would add notification rows of their own while the stays are copied; they
// are made again, as at every start, once the rows are in.
void dropTriggers(Database &db)
{
    QStringList triggers;
    {
        Statement names(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type='trigger'"));
        while (names.step())
            triggers << names.columnValue(0).toString();
    }
    for (const QString &trigger : triggers)
        db.execute(QStringLiteral("DROP TRIGGER \"%1\"").arg(trigger));
}

// Pages through the server table by key. The first query binds NULL, so its condition admits every
// row, and each later one asks for keys past the last key of the previous batch. For example, 4500
// rows come as 2000, 2000 and 500, and the copy stops at the 500. With exactly 4000 rows, a third
// query returns 0 rows and ends it.
void copyRows(const PgConnection &server, Database &db, const Table &table, const std::function<void(qint64)> &copied)
{
    QStringList placeholders;
    for (int column = 0; column < table.columns.size(); ++column)
        placeholders << QStringLiteral(":c%1").arg(column);
    Statement insert(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(table.name, table.columns.join(u','), placeholders.join(u',')));
    QVariant after;
    for (;;) {
        const PgResult rows = server.run(QStringLiteral("SELECT %1 FROM %2 WHERE $1::bigint IS NULL OR %3 > $1::bigint "
                                                        "ORDER BY %3 LIMIT %4")
                                             .arg(table.columns.join(u','), table.name, table.key)
                                             .arg(kBatchRows),
                                         {after});
        for (int row = 0; row < rows.rowCount(); ++row) {
            // The prepared insert is reset before each row, so it runs again with the new
            // bindings.
            insert.reset();
            for (int column = 0; column < table.columns.size(); ++column)
                insert.bind(QStringLiteral("c%1").arg(column), rows.value(row, column));
            insert.step();
        }
        // Reported once per batch, an empty batch included, with that batch's row count.
        copied(rows.rowCount());
        if (rows.rowCount() < kBatchRows)
            return;
        // The last row holds the batch's highest key, because the query orders by the key.
        after = rows.value(rows.rowCount() - 1, int(table.columns.indexOf(table.key)));
    }
}

// The file's key counter goes on from the server's sequence, which may stand past the highest
// key left (a deleted last stay), so a number the server gave is not given again.
void continueKeyCounter(const PgConnection &server, Database &db, const Table &table)
{
    // The last value of the sequence behind the server's key column, or NULL when that column has
    // no sequence or it has never given a value; either way there is nothing to carry on.
    const QVariant last = server.scalar(
        QStringLiteral("SELECT s.last_value FROM pg_sequences s WHERE (quote_ident(s.schemaname) || '.' || "
                       "quote_ident(s.sequencename))::regclass = pg_get_serial_sequence(lower($1), lower($2))::regclass"),
        {table.name, table.key});
    if (last.isNull())
        return;
    // A starting row of 0 is added for the table, and only when the file has a sequence table, so
    // the update below has a row to raise.
    db.execute(QStringLiteral("INSERT OR IGNORE INTO sqlite_sequence (name, seq) SELECT :t, 0 WHERE EXISTS "
                              "(SELECT 1 FROM sqlite_master WHERE name='sqlite_sequence')"),
               {{QStringLiteral("t"), table.name}});
    // max keeps the higher of the two. For example, if the file's counter is 120 after the copy
    // and the server's sequence is at 125, the counter becomes 125 and the next key is 126.
    db.execute(QStringLiteral("UPDATE sqlite_sequence SET seq=max(seq, :v) WHERE name=:t"),
               {{QStringLiteral("v"), last}, {QStringLiteral("t"), table.name}});
}

} // namespace

RegisterFileFromServer::RegisterFileFromServer(const PgConnection &server, QString fileName)
    : m_server(server), m_fileName(std::move(fileName))
{
}

QList<ServerRegisterMove::TableFigures> RegisterFileFromServer::run()
{
    // The same refusal is used for a file that is already there and for one that appears while
    // this one is being created.
    const QString refusal = QStringLiteral("%1 zaten var; sunucudaki kayıt defteri yalnız yeni bir dosyaya yazılır.")
                                .arg(QDir::toNativeSeparators(m_fileName));
    if (ExclusiveFileOps::inspect(m_fileName).exists)
        throw AppError(refusal);
    // Taken exclusively and owner-only before the engine opens it: from here on the name is ours,
    // so a failure may remove it without touching anyone else's file.
    try {
        ExclusiveFileOps::createWith(m_fileName, {});
    } catch (const AppError &) {
        // If the creation failed because the file now exists, it was made after the check above,
        // so the refusal applies; any other failure keeps its own error.
        if (ExclusiveFileOps::inspect(m_fileName).exists)
            throw AppError(refusal);
        throw;
    }
    try {
        return write();
    } catch (const ServerRegisterMove::Stopped &) {
        // A stop leaves no partial file: the journal and the file are removed before the stop is
        // passed on with a fixed text.
        ExclusiveFileOps::removeIfPresent(m_fileName + QStringLiteral("-journal"));
        ExclusiveFileOps::removeIfPresent(m_fileName);
        throw ServerRegisterMove::Stopped(QStringLiteral("Durduruldu; dosya yazılmadı."));
    } catch (...) {
        ExclusiveFileOps::removeIfPresent(m_fileName + QStringLiteral("-journal"));
        ExclusiveFileOps::removeIfPresent(m_fileName);
        throw;
    }
}

void RegisterFileFromServer::advance(const QString &step, qint64 rows)
{
    m_done += rows;
    // A hook that answers false stops the copy; run() turns the throw into removing the file.
    if (m_hook && !m_hook(ServerRegisterMove::Progress{step, m_done, m_total}))
        throw ServerRegisterMove::Stopped(QStringLiteral("Durduruldu; dosya yazılmadı."));
}

QList<ServerRegisterMove::TableFigures> RegisterFileFromServer::write()
{
    Database db;
    db.openRefusingLinks(m_fileName);
    db.executeScript(creationScriptText());
    PrivacySchema::ensure(db);
    DeliveryLedgerSchema::ensure(db);
    InstantSchema::ensure(db);
    dropTriggers(db);

    // One snapshot of the server: the desks' saves during the copy belong to the next copy.
    m_server.runScript(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"));
    // This guard ends the read-only snapshot on every way out, a throw included. An error from the
    // rollback is swallowed, because a destructor must not throw.
    struct EndSnapshot {
        const PgConnection &server;
        ~EndSnapshot()
        {
            try {
                server.runScript(QStringLiteral("ROLLBACK"));
            } catch (...) {
            }
        }
    } endSnapshot{m_server};

    const QList<Table> tables = registerTables(db);
    m_done = 0;
    m_total = 0;
    for (const Table &table : tables) {
        // A table missing on the server adds nothing to the total. Each server row counts three
        // units: one for the copy and the rest left to the comparison's own progress.
        if (m_server.scalar(QStringLiteral("SELECT to_regclass(lower($1)) IS NOT NULL"), {table.name}).toLongLong() != 0)
            m_total += 3 * m_server.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table.name)).toLongLong();
    }
    db.beginTransaction();
    QList<ServerRegisterMove::TableFigures> agreed;
    try {
        for (const Table &table : tables) {
            if (m_server.scalar(QStringLiteral("SELECT to_regclass(lower($1)) IS NULL"), {table.name}).toLongLong() != 0)
                continue; // a table the server register does not have yet stays empty, as in a new register
            // The table is emptied first so it holds only the server's rows, whatever the schema
            // steps put in.
            db.execute(QStringLiteral("DELETE FROM %1").arg(table.name));
            copyRows(m_server, db, table, [&](qint64 rows) { advance(QStringLiteral("%1 dosyaya yazılıyor").arg(table.name), rows); });
            continueKeyCounter(m_server, db, table);
        }
        ServerRegisterMove figures(db, m_server);
        qint64 compared = 0; // the figures' own count, carried on from where the copy stands
        // The figures report a running total, so only the increase is passed on. For example,
        // reports of 300 and then 700 advance by 300 and then by 400.
        figures.setProgressHook([&](const ServerRegisterMove::Progress &progress) {
            advance(progress.step, progress.done - compared);
            compared = progress.done;
            return true;
        });
        for (const Table &table : tables) {
            if (m_server.scalar(QStringLiteral("SELECT to_regclass(lower($1)) IS NULL"), {table.name}).toLongLong() != 0)
                continue;
            const auto file = figures.embeddedFigures(table.name);
            const auto server = figures.serverFigures(table.name);
            // A mismatch throws before the commit, so the transaction rolls back and run() deletes
            // the file.
            if (file.rows != server.rows || file.checksum != server.checksum)
                throw AppError(QStringLiteral("%1 tablosu dosyada farklı çıktı (%2 kayıt yerine %3); dosya silindi.")
                                   .arg(table.name)
                                   .arg(server.rows)
                                   .arg(file.rows));
            agreed << file;
        }
        // The commit comes only after every present table has matched.
        db.commit();
    } catch (...) {
        db.rollback();
        throw;
    }
    InstantSchema::ensure(db);
    db.close();
    return agreed;
}
