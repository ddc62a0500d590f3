/*
 * Moves the embedded register into an empty server register. The schema is ensured first, then the
 * embedded side is read inside one transaction, and every value is checked to be one the server
 * stores unchanged. In one server transaction the move then checks the server is empty, turns off
 * the user triggers, replaces the seeded rows, copies each table in batches, and sets the key
 * sequences. It then turns the triggers back on and compares each table's row count and checksum
 * on both sides before committing. Progress runs through advance(); a stop, or any failure,
 * unwinds through the two transaction guards, so nothing is committed.
 */
#include "postgres/ServerRegisterMove.h"

#include "db/AppError.h"
#include "db/Database.h"
#include "db/Statement.h"
#include "postgres/PgConnection.h"
#include "postgres/ServerCreationScript.h"
#include "postgres/ServerSchemaTranslation.h"

#include <QCryptographicHash>

namespace {

// Tables the creation script fills itself: an empty server register already has their seed
// rows, which the embedded register's own rows replace.
const QStringList kSeededTables = {QStringLiteral("AYAR"), QStringLiteral("KIMLIKTURU"), QStringLiteral("UYRUK")};

// Rows read or written at a time: keeps memory flat on a register of a million stays.
constexpr int kBatchRows = 2000;

// One value in the form both sides' checksums are taken over.
void addToChecksum(QCryptographicHash &hash, const QVariant &value)
{
    // Each value is tagged with its kind and followed by 0x1f, and each row ends with 0x1e. NULL
    // therefore differs from "", and integer 5 from text "5": the row (7, NULL, "ab") adds "I7",
    // 0x1f, "N", 0x1f, "Tab", 0x1f, 0x1e.
    if (value.isNull())
        hash.addData("N");
    else if (value.typeId() == QMetaType::LongLong)
        hash.addData("I" + QByteArray::number(value.toLongLong()));
    else
        hash.addData("T" + value.toString().toUtf8());
    hash.addData("\x1f");
}

// A server register in the making rolls back unless the move reaches its commit.
class ServerTransaction {
public:
    // BEGIN is sent as soon as the guard is made, so every statement after it runs in the move's
    // transaction.
    explicit ServerTransaction(const PgConnection &server) : m_server(server) { m_server.runScript(QStringLiteral("BEGIN")); }
    ~ServerTransaction()
    {
        // Rolls back only when commit() did not finish. An exception from ROLLBACK is swallowed
        // because the destructor may be running during another exception.
        if (!m_done) {
            try {
                m_server.runScript(QStringLiteral("ROLLBACK"));
            } catch (...) {
                // The connection is gone; the server rolls the transaction back by itself.
            }
        }
    }
    // m_done is set after COMMIT returns; if COMMIT throws, the destructor still tries ROLLBACK.
    void commit()
    {
        m_server.runScript(QStringLiteral("COMMIT"));
        m_done = true;
    }

private:
    const PgConnection &m_server;
    bool m_done = false;
};

// The embedded register is read in one transaction, so every pass sees the same rows.
class EmbeddedReadTransaction {
public:
    // The read transaction is never committed: the destructor always rolls back, because the move
    // only reads the embedded register.
    explicit EmbeddedReadTransaction(Database &db) : m_db(db) { m_db.beginTransaction(); }
    ~EmbeddedReadTransaction()
    {
        try {
            m_db.rollback();
        } catch (...) {
        }
    }

private:
    Database &m_db;
};

} // namespace

ServerRegisterMove::ServerRegisterMove(Database &embedded, const PgConnection &server)
    : m_embedded(embedded), m_server(server)
{
}

// Columns come in cid order, the order columnList and every value index rely on. A column counts
// as integer when its type translates to bigint. The column with pk 1 becomes the key used for
// ordering.
ServerRegisterMove::Table ServerRegisterMove::embeddedTable(const QString &name)
{
    Table table;
    table.name = name;
    Statement columns(m_embedded, QStringLiteral("SELECT name, type, pk FROM pragma_table_info(:t) ORDER BY cid"));
    columns.bind(QStringLiteral("t"), name);
    while (columns.step()) {
        Column column;
        column.name = columns.columnValue(0).toString();
        column.integer = ServerSchemaTranslation::serverType(columns.columnValue(1).toString()) == QLatin1String("bigint");
        if (columns.columnValue(2).toLongLong() == 1)
            table.key = column.name;
        table.columns << column;
    }
    // sqlite_sequence exists only once an AUTOINCREMENT table has been created, so its presence is
    // tested before it is read.
    const QVariant given = m_embedded.scalar(QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM sqlite_master WHERE "
                                                            "name='sqlite_sequence') THEN 1 END"));
    if (!given.isNull())
        table.highestKeyGiven = m_embedded.scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name=:t"),
                                                  {{QStringLiteral("t"), name}})
                                    .toLongLong();
    return table;
}

QList<ServerRegisterMove::Table> ServerRegisterMove::embeddedTables()
{
    QList<Table> tables;
    // The table names are all gathered, and the statement stepped to the end, before each table is
    // read with statements of its own.
    Statement names(m_embedded, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' "
                                               "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
    QStringList found;
    while (names.step())
        found << names.columnValue(0).toString();
    for (const QString &name : found)
        tables << embeddedTable(name);
    return tables;
}

QString ServerRegisterMove::columnList(const Table &table) const
{
    QStringList names;
    for (const Column &column : table.columns)
        names << column.name;
    // Names in table.columns order, the same positions copyTable and the figure functions read
    // values from.
    return names.join(u',');
}

QList<ServerRegisterMove::UnfitValue> ServerRegisterMove::unfitValuesOf(const Table &table)
{
    QList<UnfitValue> unfit;
    QStringList probes;
    for (const Column &column : table.columns)
        probes << QStringLiteral("typeof(%1), CAST(%1 AS BLOB)").arg(column.name);
    // Selects the key, then each column's typeof and raw bytes. For column i the type is at 1 + 2i
    // and the bytes at 2 + 2i, so column 2 uses positions 5 and 6.
    Statement rows(m_embedded, QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1")
                                   .arg(table.key, probes.join(u','), table.name));
    const QString step = QStringLiteral("%1 denetleniyor").arg(table.name);
    qint64 seen = 0;
    while (rows.step()) {
        // Progress is reported every 2000 rows and the remainder at the end: 4500 rows give 2000,
        // 2000, then 500.
        if (++seen % kBatchRows == 0)
            advance(step, kBatchRows);
        const qint64 key = rows.columnValue(0).toLongLong();
        for (int i = 0; i < table.columns.size(); ++i) {
            const Column &column = table.columns.at(i);
            const QString type = rows.columnValue(1 + 2 * i).toString();
            const QByteArray bytes = rows.columnValue(2 + 2 * i).toByteArray();
            QString reason;
            if (type == QLatin1String("null"))
                continue;
            // An integer column may hold only integers. Any other column must hold text without
            // NUL that comes back the same after a UTF-8 round trip. NULL is accepted everywhere.
            if (column.integer && type != QLatin1String("integer"))
                reason = QStringLiteral("tamsayı olması gereken sütunda \"%1\" yazılı").arg(QString::fromUtf8(bytes.left(40)));
            else if (!column.integer && type != QLatin1String("text"))
                reason = type == QLatin1String("blob")
                    ? QStringLiteral("metin yerine ikili veri var")
                    : QStringLiteral("metin yerine sayı (%1) yazılı").arg(QString::fromLatin1(bytes));
            else if (!column.integer && bytes.contains('\0'))
                reason = QStringLiteral("metnin içinde boş karakter (NUL) var");
            else if (!column.integer && QString::fromUtf8(bytes).toUtf8() != bytes)
                // Invalid bytes would come back from the server as replacement characters.
                reason = QStringLiteral("metin geçerli UTF-8 değil");
            if (!reason.isEmpty())
                unfit << UnfitValue{table.name, key, column.name, reason};
        }
    }
    advance(step, seen % kBatchRows);
    return unfit;
}

QList<ServerRegisterMove::UnfitValue> ServerRegisterMove::unfitValues()
{
    // Sets its own progress total to one pass over the rows, since only the check pass runs here.
    EmbeddedReadTransaction reading(m_embedded);
    m_done = 0;
    m_total = embeddedRows();
    QList<UnfitValue> unfit;
    for (const Table &table : embeddedTables())
        unfit << unfitValuesOf(table);
    return unfit;
}

void ServerRegisterMove::advance(const QString &step, qint64 rows)
{
    m_done += rows;
    // Stopped is thrown from inside whatever pass is running. In run() this unwinds through the
    // server transaction, so the copied rows are rolled back.
    if (m_hook && !m_hook(Progress{step, m_done, m_total}))
        throw Stopped(QStringLiteral("Taşıma durduruldu; sunucuya hiçbir kayıt yazılmadı."));
}

qint64 ServerRegisterMove::embeddedRows()
{
    qint64 rows = 0;
    for (const Table &table : embeddedTables())
        rows += m_embedded.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table.name)).toLongLong();
    return rows;
}

QStringList ServerRegisterMove::serverTablesWithRows()
{
    QStringList holding;
    for (const Table &table : embeddedTables()) {
        if (kSeededTables.contains(table.name))
            continue;
        // Table names are lowercased because the server stores unquoted names in lower case. A
        // table missing on the server is skipped here, unlike in requireEmptyServer.
        if (m_server.scalar(QStringLiteral("SELECT to_regclass(lower($1)) IS NULL"), {table.name}).toLongLong() != 0)
            continue;
        if (m_server.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1)").arg(table.name)).toLongLong() != 0)
            holding << table.name;
    }
    return holding;
}

void ServerRegisterMove::requireEmptyServer(const QList<Table> &tables)
{
    for (const Table &table : tables) {
        // A missing table is an error even for a seeded table. Only the emptiness test below skips
        // seeded tables, whose seed rows are expected.
        if (m_server.scalar(QStringLiteral("SELECT to_regclass(lower($1)) IS NULL"), {table.name}).toLongLong() != 0)
            throw AppError(QStringLiteral("Sunucudaki kayıt defterinde %1 tablosu yok; taşıma yapılmadı.").arg(table.name));
        if (kSeededTables.contains(table.name))
            continue;
        if (m_server.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1)").arg(table.name)).toLongLong() != 0)
            throw AppError(QStringLiteral("Sunucudaki kayıt defteri boş değil (%1 tablosunda kayıt var); "
                                          "taşıma yalnız boş bir veritabanına yapılır.")
                               .arg(table.name));
    }
}

void ServerRegisterMove::copyTable(const Table &table)
{
    QStringList names;
    for (const Column &column : table.columns)
        names << column.name;
    // Rows go out in key order as tab-separated lines, each value encoded by
    // PgConnection::copyText.
    Statement rows(m_embedded, QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(columnList(table), table.name, table.key));
    QByteArray lines;
    int pending = 0;
    const QString step = QStringLiteral("%1 kopyalanıyor").arg(table.name);
    while (rows.step()) {
        for (int column = 0; column < table.columns.size(); ++column) {
            if (column > 0)
                lines += '\t';
            lines += PgConnection::copyText(rows.columnValue(column));
        }
        lines += '\n';
        // A batch is sent every 20000 rows (ten times kBatchRows) and the rest after the loop:
        // 45000 rows go as 20000, 20000 and 5000.
        if (++pending == kBatchRows * 10) {
            m_server.copyIn(table.name, names, lines);
            advance(step, pending);
            lines.clear();
            pending = 0;
        }
    }
    if (pending > 0) {
        m_server.copyIn(table.name, names, lines);
        advance(step, pending);
    }
}

void ServerRegisterMove::setKeySequence(const Table &table)
{
    // A table without a serial sequence on its key keeps no counter, so it is left as it is.
    const QVariant sequence =
        m_server.scalar(QStringLiteral("SELECT pg_get_serial_sequence(lower($1), lower($2))"), {table.name, table.key});
    if (sequence.isNull())
        return;
    // Takes the larger of the embedded AUTOINCREMENT counter and the copied maximum key. With a
    // counter of 120 and a highest row of 100, the next key is 121, so keys of deleted rows are
    // not given out again.
    const qint64 highest = std::max(table.highestKeyGiven,
                                    m_server.scalar(QStringLiteral("SELECT coalesce(max(%1), 0) FROM %2").arg(table.key, table.name))
                                        .toLongLong());
    // setval with true makes the next value highest + 1. On an empty table, setval to 1 with false
    // makes the next value 1.
    if (highest > 0)
        m_server.run(QStringLiteral("SELECT setval($1::regclass, $2::bigint, true)"), {sequence, highest});
    else
        m_server.run(QStringLiteral("SELECT setval($1::regclass, 1, false)"), {sequence});
}

ServerRegisterMove::TableFigures ServerRegisterMove::embeddedFigures(const QString &name)
{
    // The columns are the embedded table's, so both sides hash the same columns in the same order.
    const Table table = embeddedTable(name);
    TableFigures figures{name, 0, {}};
    QCryptographicHash hash(QCryptographicHash::Md5);
    Statement rows(m_embedded, QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(columnList(table), name, table.key));
    const QString step = QStringLiteral("%1 karşılaştırılıyor").arg(name);
    while (rows.step()) {
        for (int column = 0; column < table.columns.size(); ++column)
            addToChecksum(hash, rows.columnValue(column));
        hash.addData("\x1e");
        if (++figures.rows % kBatchRows == 0)
            advance(step, kBatchRows);
    }
    advance(step, figures.rows % kBatchRows);
    figures.checksum = hash.result().toHex();
    return figures;
}

ServerRegisterMove::TableFigures ServerRegisterMove::serverFigures(const QString &name)
{
    const Table table = embeddedTable(name);
    TableFigures figures{name, 0, {}};
    QCryptographicHash hash(QCryptographicHash::Md5);
    // Read in key ranges: the whole table never sits in memory at once.
    QVariant after;
    for (;;) {
        // Keyset paging: $1 is NULL for the first page, then the last key seen. The key is
        // selected again after all the columns, so it sits at index columns.size().
        const PgResult rows = m_server.run(QStringLiteral("SELECT %1, %2 FROM %3 WHERE $1::bigint IS NULL OR %2 > $1::bigint "
                                                          "ORDER BY %2 LIMIT %4")
                                               .arg(columnList(table), table.key, name)
                                               .arg(kBatchRows),
                                           {after});
        for (int row = 0; row < rows.rowCount(); ++row) {
            for (int column = 0; column < table.columns.size(); ++column)
                addToChecksum(hash, rows.value(row, column));
            hash.addData("\x1e");
            ++figures.rows;
        }
        advance(QStringLiteral("%1 sunucuda karşılaştırılıyor").arg(name), rows.rowCount());
        // A page shorter than 2000 rows ends the loop. A table of exactly 4000 rows therefore
        // reads a third, empty page.
        if (rows.rowCount() < kBatchRows)
            break;
        after = rows.value(rows.rowCount() - 1, int(table.columns.size()));
    }
    figures.checksum = hash.result().toHex();
    return figures;
}

QList<ServerRegisterMove::TableFigures> ServerRegisterMove::run()
{
    // The schema is ensured in its own transaction, so it stays on the server even when the move
    // below is rolled back.
    ServerCreationScript::ensure(m_server);
    EmbeddedReadTransaction reading(m_embedded);
    const QList<Table> tables = embeddedTables();
    m_done = 0;
    // Four passes each report every row: the value check, the copy, the embedded comparison and
    // the server comparison.
    m_total = 4 * embeddedRows();
    QList<UnfitValue> unfit;
    for (const Table &table : tables)
        unfit << unfitValuesOf(table);
    if (!unfit.isEmpty()) {
        QStringList named;
        // At most 20 values are named, then a count of the rest: 23 unfit values give 20 lines and
        // "... ve 3 değer daha".
        for (const UnfitValue &value : unfit.mid(0, 20))
            named << QStringLiteral("%1 %2, %3: %4").arg(value.table).arg(value.key).arg(value.column, value.reason);
        if (unfit.size() > 20)
            named << QStringLiteral("... ve %1 değer daha").arg(unfit.size() - 20);
        throw AppError(QStringLiteral("Sunucunun olduğu gibi saklayamayacağı değerler var; hiçbir kayıt taşınmadı:\n%1")
                           .arg(named.join(u'\n')));
    }

    ServerTransaction transaction(m_server);
    // The emptiness check runs inside the move's transaction, after BEGIN and before any row is
    // written.
    requireEmptyServer(tables);
    // The stays' triggers would queue notifications and note save times for rows that are only
    // being moved; the moved register brings its own such rows.
    for (const Table &table : tables)
        m_server.run(QStringLiteral("ALTER TABLE %1 DISABLE TRIGGER USER").arg(table.name));
    // Seeded tables are emptied first, so the embedded rows replace the seed rows instead of
    // clashing with their keys.
    for (const Table &table : tables) {
        if (kSeededTables.contains(table.name))
            m_server.run(QStringLiteral("DELETE FROM %1").arg(table.name));
        copyTable(table);
        setKeySequence(table);
    }
    // The triggers are turned back on inside the same transaction, before the comparison and the
    // commit.
    for (const Table &table : tables)
        m_server.run(QStringLiteral("ALTER TABLE %1 ENABLE TRIGGER USER").arg(table.name));
    QList<TableFigures> agreed;
    for (const Table &table : tables) {
        const TableFigures embedded = embeddedFigures(table.name);
        const TableFigures server = serverFigures(table.name);
        // Both the row count and the checksum must match. A mismatch throws, and the transaction
        // guard rolls the whole move back.
        if (embedded.rows != server.rows || embedded.checksum != server.checksum)
            throw AppError(QStringLiteral("%1 tablosu sunucuda farklı çıktı (%2 kayıt yerine %3); taşıma geri alındı.")
                               .arg(table.name)
                               .arg(embedded.rows)
                               .arg(server.rows));
        agreed << embedded;
    }
    // Reached only after every table agreed, so the server keeps either the whole register or none
    // of it.
    transaction.commit();
    return agreed;
}
