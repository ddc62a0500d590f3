#include "postgres/PgRegisterStorage.h"

#include "db/AppError.h"
#include "postgres/PgConnection.h"

#include <libpq-fe.h>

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

void PgRegisterStorage::copyTo(const QString &, BackupProgress *)
{
    // A server register is copied by the server's own tool (pg_dump), not into a register file.
    throw AppError(QStringLiteral("Sunucudaki kayıt defterinin kopyası bu yoldan alınamaz; "
                                  "sunucunun yedeği pg_dump ile alınır."));
}

// The server writes changes as new row versions; the old ones go with VACUUM after the erasure.
void PgRegisterStorage::beginScrubbing() {}

void PgRegisterStorage::endScrubbing() {}

bool PgRegisterStorage::compact()
{
    if (PQtransactionStatus(m_connection.handle()) != PQTRANS_IDLE)
        return false;
    m_connection.runScript(QStringLiteral("VACUUM"));
    return true;
}

// The server compacts by itself (autovacuum); a desk's start has nothing to add.
QString PgRegisterStorage::compactAtStart()
{
    return {};
}
