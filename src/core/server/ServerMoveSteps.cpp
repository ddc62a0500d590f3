/*
 * Runs the server windows' steps, each opening its own connections so that the whole step can run
 * on a worker thread. Every step first runs the same connection check as "Sunucu Bağlantısı" and
 * throws its text as an AppError when the server is unusable. It then opens a PgConnection and,
 * for inspect and move, a Database on the register file. inspect only reads both sides, while move
 * and fetch hand the work to ServerRegisterMove::run and RegisterFileFromServer::run.
 */
#include "server/ServerMoveSteps.h"

#include "db/AppError.h"
#include "db/Database.h"
#include "postgres/PgConnection.h"
#include "postgres/RegisterFileFromServer.h"
#include "server/ServerConnectionCheck.h"

QString ServerMoveSteps::checkedConnection(const ServerConnectionSetting &setting)
{
    // A refused setting or a server that is too old stops here with the check's Turkish text,
    // before PgConnection is attempted.
    const ServerConnectionCheck::Result result = ServerConnectionCheck::run(setting);
    if (!result.usable)
        throw AppError(result.text);
    return result.text;
}

ServerMoveSteps::Inspection ServerMoveSteps::inspect(const QString &registerFile, const ServerConnectionSetting &setting,
                                                     const ServerRegisterMove::ProgressHook &progress)
{
    Inspection inspection;
    inspection.serverText = checkedConnection(setting);
    const PgConnection server(setting.libpqConnectionInfo());
    Database embedded;
    embedded.openRefusingLinks(registerFile);
    ServerRegisterMove move(embedded, server);
    move.setProgressHook(progress);
    inspection.tablesWithRows = move.serverTablesWithRows();
    // Counts the MISAFIR rows on the file side, which are the stays the window reports as moving.
    inspection.stays = embedded.scalar(QStringLiteral("SELECT count(*) FROM MISAFIR")).toLongLong();
    // The server-side tables are read before the unfit values, and both are reported together;
    // neither call changes data.
    inspection.unfit = move.unfitValues();
    return inspection;
}

QList<ServerRegisterMove::TableFigures> ServerMoveSteps::move(const QString &registerFile,
                                                              const ServerConnectionSetting &setting,
                                                              const ServerRegisterMove::ProgressHook &progress)
{
    checkedConnection(setting);
    const PgConnection server(setting.libpqConnectionInfo());
    Database embedded;
    embedded.openRefusingLinks(registerFile);
    ServerRegisterMove move(embedded, server);
    move.setProgressHook(progress);
    return move.run();
}

QList<ServerRegisterMove::TableFigures> ServerMoveSteps::fetch(const ServerConnectionSetting &setting,
                                                               const QString &fileName,
                                                               const ServerRegisterMove::ProgressHook &progress)
{
    checkedConnection(setting);
    const PgConnection server(setting.libpqConnectionInfo());
    RegisterFileFromServer copy(server, fileName);
    copy.setProgressHook(progress);
    return copy.run();
}

QString ServerMoveSteps::unfitLine(const ServerRegisterMove::UnfitValue &value)
{
    // E.g. table "MISAFIR", key 2 and column "TCNO" give "MISAFIR 2, TCNO: " followed by the
    // reason.
    return QStringLiteral("%1 %2, %3: %4").arg(value.table).arg(value.key).arg(value.column, value.reason);
}
