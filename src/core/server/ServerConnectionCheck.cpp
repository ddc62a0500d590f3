/*
 * Tries a desk's server setting with libpq and reports the outcome in Turkish. run refuses an
 * unset setting or a refused one before any connection is attempted. It then connects with a time
 * limit and the fallback application name "selvane", checks the server version through
 * versionRefusal, and on success describes the server, database, user and whether TLS is in use.
 * The connection is held by a unique_ptr whose deleter calls PQfinish, so every return path closes
 * it.
 */
#include "server/ServerConnectionCheck.h"

#include <libpq-fe.h>

#include <memory>

namespace {

// Deleter for the unique_ptr, so the connection is finished on every return and on a failed
// connect.
struct ConnectionFinish {
    void operator()(PGconn *connection) const { PQfinish(connection); }
};
using Connection = std::unique_ptr<PGconn, ConnectionFinish>;

QString parameter(PGconn *connection, const char *name)
{
    // PQparameterStatus gives null for a parameter the server did not report; that becomes an
    // empty text.
    const char *value = PQparameterStatus(connection, name);
    return value ? QString::fromUtf8(value) : QString();
}

QString text(const char *value)
{
    return value ? QString::fromUtf8(value) : QString();
}

// Where the connection went, as libpq resolved it: a socket folder or a host name.
QString serverPlace(PGconn *connection)
{
    const QString host = text(PQhost(connection));
    const QString port = text(PQport(connection));
    // A host that starts with '/' is a Unix socket folder, e.g. "/var/run/postgresql" gives "yerel
    // soket /var/run/postgresql". Host "db1" with port "5432" gives "db1:5432".
    if (host.startsWith(QLatin1Char('/')))
        return QStringLiteral("yerel soket %1").arg(host);
    return port.isEmpty() ? host : QStringLiteral("%1:%2").arg(host, port);
}

QString failureText(PGconn *connection)
{
    // PQconnectdbParams returns null only when libpq cannot allocate memory, hence the fixed text
    // for that case.
    const QString engineText = connection ? text(PQerrorMessage(connection)).trimmed() : QStringLiteral("bellek yetmedi");
    QString message = QStringLiteral("Sunucuya bağlanılamadı (%1).").arg(engineText);
    // libpq reports this when the server asked for a password and none was available, so the
    // ~/.pgpass hint is added.
    if (connection && PQconnectionNeedsPassword(connection))
        message += QStringLiteral(" Sunucu bu kullanıcı için parola istiyor, ancak parola bulunamadı: parolayı bu "
                                  "masanın kullanıcısının ~/.pgpass dosyasına \"sunucu:port:veritabanı:kullanıcı:parola\" "
                                  "biçiminde yazın ve dosyanın izinlerini 0600 yapın.");
    return message;
}

} // namespace

ServerConnectionCheck::Result ServerConnectionCheck::run(const ServerConnectionSetting &setting, int timeoutSeconds)
{
    Result result;
    if (!setting.isSet()) {
        result.text = QStringLiteral("Sunucu bağlantısı girilmedi.");
        return result;
    }
    if (const QString refusal = setting.refusal(); !refusal.isEmpty()) {
        result.text = refusal;
        return result;
    }
    // The desk's own connection comes last and overrides the defaults before it, its own
    // connect_timeout included.
    const QByteArray timeout = QByteArray::number(timeoutSeconds);
    const QByteArray info = setting.libpqConnectionInfo().toUtf8();
    const char *const keywords[] = {"connect_timeout", "fallback_application_name", "dbname", nullptr};
    const char *const values[] = {timeout.constData(), "selvane", info.constData(), nullptr};
    const Connection connection(PQconnectdbParams(keywords, values, 1));
    if (!connection || PQstatus(connection.get()) != CONNECTION_OK) {
        result.text = failureText(connection.get());
        return result;
    }
    // Recorded before the version check, so even a refused result carries the number the server
    // gave.
    result.serverVersion = PQserverVersion(connection.get());
    const QString versionText = parameter(connection.get(), "server_version");
    if (const QString refusal = versionRefusal(result.serverVersion, versionText); !refusal.isEmpty()) {
        result.text = refusal;
        return result;
    }
    result.usable = true;
    result.text = QStringLiteral("Bağlantı kuruldu: PostgreSQL %1, %2, veritabanı \"%3\", kullanıcı \"%4\", %5.")
                      .arg(versionText, serverPlace(connection.get()), text(PQdb(connection.get())),
                           text(PQuser(connection.get())),
                           PQsslInUse(connection.get()) ? QStringLiteral("bağlantı şifreli (TLS)")
                                                        : QStringLiteral("bağlantı şifresiz"));
    return result;
}

QString ServerConnectionCheck::versionRefusal(int serverVersion, const QString &versionText)
{
    // E.g. 150004 (15.4) passes. 140011 is refused, quoting the server's own text "14.11", or the
    // bare number when that text is missing.
    if (serverVersion >= kOldestServerVersion)
        return {};
    return QStringLiteral("Sunucu PostgreSQL %1; Selvane en az PostgreSQL 15 ile çalışır (Debian 12'nin sürümü). "
                          "Sunucuyu yükseltin ya da başka bir sunucu girin.")
        .arg(versionText.isEmpty() ? QString::number(serverVersion) : versionText);
}
