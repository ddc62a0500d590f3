/*
 * Decides for each working folder whether its register is the embedded file or the server. It also
 * opens the server register, turning the server's DatabaseError into a Turkish AppError that
 * carries the server's text.
 */
#include "postgres/RegisterEngineChoice.h"

#include "db/AppError.h"
#include "db/Database.h"
#include "db/DatabaseError.h"
#include "postgres/PgEngineConnection.h"
#include "postgres/ServerCreationScript.h"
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

void RegisterEngineChoice::openServerRegister(Database &db, const ServerConnectionSetting &setting)
{
    // db is closed before anything can fail, so a throw below leaves it closed.
    db.close();
    std::unique_ptr<PgEngineConnection> engine = openServer(setting);
    try {
        // The schema is brought up to date on the new connection before db takes it; if this
        // throws, the unique_ptr frees the connection.
        ServerCreationScript::ensure(engine->connection());
    } catch (const DatabaseError &error) {
        throw AppError(QStringLiteral("Sunucudaki kayıt defteri hazırlanamadı (%1)").arg(error.originalText()));
    }
    // db takes ownership of the engine, together with the setting's text.
    db.open(std::move(engine), setting.text());
}
