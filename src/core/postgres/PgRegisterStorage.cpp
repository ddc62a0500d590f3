#include "postgres/PgRegisterStorage.h"

#include "backup/ServerDump.h"
#include "db/AppError.h"
#include "db/DatabaseError.h"
#include "notice/OperatorQuestions.h"
#include "postgres/PgConnection.h"

#include <libpq-fe.h>

namespace {

// The table whose rows an erasure changes: the stays with the guests' identities.
const char *const kIdentityTable = "MISAFIR";

// How long the rebuild waits for another desk that is reading the stays before it gives up and
// removes the old rows without rebuilding; a longer wait would hold every other desk's reading
// of the stays up behind it.
const char *const kRebuildLockWait = "5s";

} // namespace

PgRegisterStorage::PgRegisterStorage(const PgConnection &connection, QString location)
    : m_connection(connection), m_location(std::move(location))
{
}

bool PgRegisterStorage::needsOneProgramPerRegister() const
{
    return false;
}

QString PgRegisterStorage::location() const
{
    return m_location;
}

// The server's own tool writes the copy, in one snapshot of the database while the desks keep
// working, and reads it back before it counts. The location is the connection as libpq reads it.
void PgRegisterStorage::copyTo(const QString &target, BackupProgress *)
{
    ServerDump::write(m_location, target);
    if (const QString problem = ServerDump::listProblem(target); !problem.isEmpty())
        throw AppError(QStringLiteral("Alınan kopya okunamadı (%1)").arg(problem));
}

// The server keeps every change as a new row version and writes it to its write-ahead log; a
// connection cannot turn either off. The old versions go with the rebuild after the erasure
// (compact); the log is the server's own (see README).
void PgRegisterStorage::beginScrubbing() {}

void PgRegisterStorage::endScrubbing() {}

// VACUUM FULL writes the stays table and its indexes anew, without the old versions of the
// erased rows, and drops the old files. It needs the table to itself: when another desk is
// reading it, a plain VACUUM removes the old versions from the table and its indexes instead
// (their bytes may stay in the freed space until it is used again) and false is returned.
bool PgRegisterStorage::compact()
{
    if (PQtransactionStatus(m_connection.handle()) != PQTRANS_IDLE)
        return false;
    requireOwnTable();
    m_connection.runScript(QStringLiteral("SET lock_timeout = '%1'").arg(QLatin1String(kRebuildLockWait)));
    bool rebuilt = true;
    try {
        m_connection.runScript(QStringLiteral("VACUUM (FULL, ANALYZE) %1").arg(QLatin1String(kIdentityTable)));
    } catch (const DatabaseError &) {
        rebuilt = false;
    }
    m_connection.runScript(QStringLiteral("RESET lock_timeout"));
    if (!rebuilt) {
        m_connection.runScript(QStringLiteral("VACUUM %1").arg(QLatin1String(kIdentityTable)));
        OperatorQuestions::current().warn(
            nullptr, QStringLiteral("Silinen kimlik bilgilerinin eski satırları kaldırıldı, ancak MISAFIR tablosu "
                                    "yeniden yazılamadı: başka bir masa o sırada tabloyu okuyordu. Eski baytlar "
                                    "sunucunun dosyalarında kalabilir; masalar kapalıyken sunucuda "
                                    "\"VACUUM FULL MISAFIR\" çalıştırın."));
    }
    return rebuilt;
}

// The server skips the table of another role with a mere warning; the operator must hear that
// the old versions of the erased rows are still there.
void PgRegisterStorage::requireOwnTable() const
{
    // The table's owner, the database's owner and a superuser may rebuild it.
    const QVariant owns = m_connection.scalar(
        QStringLiteral("SELECT CASE WHEN pg_has_role(relowner, 'USAGE') "
                       "OR pg_has_role((SELECT datdba FROM pg_database WHERE datname = current_database()), 'USAGE') "
                       "OR (SELECT rolsuper FROM pg_roles WHERE rolname = current_user) THEN 1 ELSE 0 END "
                       "FROM pg_class WHERE oid = to_regclass($1)"),
        {QString::fromLatin1(kIdentityTable).toLower()});
    if (!owns.isNull() && owns.toInt() == 0)
        throw AppError(QStringLiteral("Silinen kimlik bilgilerinin eski satırları sunucudan kaldırılamadı: bu masanın "
                                      "sunucu rolü MISAFIR tablosunun sahibi değil. Tablonun sahibi "
                                      "\"VACUUM FULL MISAFIR\" komutunu çalıştırmalı."));
}

// The server compacts by itself (autovacuum); a desk's start has nothing to add.
QString PgRegisterStorage::compactAtStart()
{
    return {};
}
