/*
 * Ties the engine's run lock to this object's scope. The constructor takes the lock or throws an
 * AppError, and the destructor releases it through ErrorSink::guard.
 */
#include "delivery/ExportRunLock.h"

#include "db/AppError.h"
#include "db/Database.h"
#include "db/EngineConnection.h"
#include "db/ErrorSink.h"

ExportRunLock::ExportRunLock(Database &db, int waitMs) : m_db(db)
{
    if (!m_db.engine().takeRunLock(kKey, waitMs))
        throw AppError(busyMessage(waitMs));
}

ExportRunLock::~ExportRunLock()
{
    ErrorSink::guard([this] { m_db.engine().releaseRunLock(kKey); });
}

QString ExportRunLock::busyMessage(int waitMs)
{
    return QStringLiteral("Başka bir masa bildirim dosyalarını yazıyor; %1 saniye beklendi, bu çalıştırma yapılmadı. "
                          "Biraz sonra yeniden deneyin.")
        .arg(waitMs / 1000);
}
