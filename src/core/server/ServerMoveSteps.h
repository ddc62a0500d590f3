#pragma once
#include "postgres/ServerRegisterMove.h"
#include "server/ServerConnectionSetting.h"

#include <QList>
#include <QString>
#include <QStringList>

// The steps of the windows "Sunucuya Taşı" and "Sunucudaki Kaydı Dosyaya Al", each opening its
// own connections so that it can run on a worker thread: the check of a move (can the server
// take this register?), the move itself and the way back to a new register file.
class ServerMoveSteps {
public:
    struct Inspection {
        QString serverText;             // where the connection went, as "Sunucu Bağlantısı" says it
        QStringList tablesWithRows;     // the server's tables of the register that hold rows
        QList<ServerRegisterMove::UnfitValue> unfit;
        qint64 stays = 0;               // MISAFIR rows of the register to move
        bool canMove() const { return tablesWithRows.isEmpty() && unfit.isEmpty(); }
    };

    // Connects (a refused setting or a server too old is an AppError with the reason), tells
    // whether the server's register is empty and names the values it could not hold. Changes
    // nothing on either side.
    static Inspection inspect(const QString &registerFile, const ServerConnectionSetting &setting,
                              const ServerRegisterMove::ProgressHook &progress);
    // Moves the register file into the server's empty register; see ServerRegisterMove::run().
    static QList<ServerRegisterMove::TableFigures> move(const QString &registerFile, const ServerConnectionSetting &setting,
                                                        const ServerRegisterMove::ProgressHook &progress);
    // Writes the server's register to the new file `fileName`; see RegisterFileFromServer.
    static QList<ServerRegisterMove::TableFigures> fetch(const ServerConnectionSetting &setting, const QString &fileName,
                                                         const ServerRegisterMove::ProgressHook &progress);

    // The operator's lines for values the server cannot hold: "MISAFIR 2, TCNO: ...".
    static QString unfitLine(const ServerRegisterMove::UnfitValue &value);

private:
    // Tries the connection as "Sunucu Bağlantısı" does; its text on success, AppError otherwise.
    static QString checkedConnection(const ServerConnectionSetting &setting);
};
