#include "postgres/RegisterEngineChoice.h"

#include "db/AppError.h"
#include "db/DatabaseError.h"
#include "postgres/PgEngineConnection.h"
#include "server/ServerConnectionSetting.h"

RegisterEngineChoice::Engine RegisterEngineChoice::forFolder(const QString &folder)
{
    return ServerConnectionSetting::load(folder).isSet() ? Engine::Server : Engine::EmbeddedFile;
}

std::unique_ptr<PgEngineConnection> RegisterEngineChoice::openServer(const ServerConnectionSetting &setting)
{
    if (!setting.isSet())
        throw AppError(QStringLiteral("Sunucu bağlantısı ayarlanmamış."));
    try {
        return std::make_unique<PgEngineConnection>(setting.libpqConnectionInfo());
    } catch (const DatabaseError &error) {
        throw AppError(QStringLiteral("Sunucudaki kayıt defterine bağlanılamadı (%1)").arg(error.originalText()));
    }
}
