/*
 * Creates the main window's two actions, one to move the register to the server and one to fetch
 * it back, and opens the matching dialog modally on each trigger. Each opening runs inside
 * ErrorSink::guard. Each dialog is built on the stack over the current directory, so it reads the
 * stored setting again every time and is destroyed when exec returns.
 */
#include "server/ServerMoveCommands.h"

#include "db/Database.h"
#include "db/ErrorSink.h"
#include "db/RegisterStorage.h"
#include "server/ServerFetchWindow.h"
#include "server/ServerMoveWindow.h"

#include <QAction>
#include <QDir>
#include <QStyle>
#include <QWidget>

ServerMoveCommands::ServerMoveCommands(Database *program, IconList *icons, QWidget *mainWindow)
    : QObject(mainWindow), m_program(program), m_icons(icons), m_mainWindow(mainWindow)
{
    m_move = new QAction(mainWindow->style()->standardIcon(QStyle::SP_ArrowUp), QStringLiteral("Sunucuya Taşı"), this);
    m_move->setObjectName(QStringLiteral("actsunucuyatasi"));
    m_move->setStatusTip(QStringLiteral("Bu masanın kayıt dosyasını boş bir PostgreSQL veritabanına kopyalar"));
    m_fetch = new QAction(mainWindow->style()->standardIcon(QStyle::SP_ArrowDown),
                          QStringLiteral("Sunucudaki Kaydı Dosyaya Al"), this);
    m_fetch->setObjectName(QStringLiteral("actsunucudandosyaya"));
    m_fetch->setStatusTip(QStringLiteral("Sunucudaki kayıt defterinin tamamını yeni bir kayıt dosyasına yazar"));
    connect(m_move, &QAction::triggered, this, [this] { ErrorSink::guard([this] { openMoveWindow(); }); });
    connect(m_fetch, &QAction::triggered, this, [this] { ErrorSink::guard([this] { openFetchWindow(); }); });
}

QString ServerMoveCommands::registerFile() const
{
    // The program's own file is used only when its connection is open and its storage needs one
    // program per register; in every other case, including a null program, the result is qrt.db in
    // the current directory.
    if (m_program && m_program->isOpen() && m_program->storage().needsOneProgramPerRegister())
        return m_program->fileName();
    return QDir::current().absoluteFilePath(QStringLiteral("qrt.db"));
}

void ServerMoveCommands::openMoveWindow()
{
    ServerMoveWindow window(QDir::currentPath(), registerFile(), m_program, m_icons, m_mainWindow);
    window.exec();
}

void ServerMoveCommands::openFetchWindow()
{
    ServerFetchWindow window(QDir::currentPath(), m_icons, m_mainWindow);
    window.exec();
}
