/*
 * Owns the main window's action. Triggering it runs execute inside ErrorSink::guard, which reloads
 * the stored setting into the window and shows it modally. The window is created on first use,
 * with the working directory as its folder and the main window as parent. It is held in a
 * QPointer, so it is made again if it has been deleted.
 */
#include "server/ServerConnectionCommand.h"

#include "db/ErrorSink.h"
#include "server/ServerConnectionWindow.h"

#include <QAction>
#include <QDir>
#include <QStyle>
#include <QWidget>

ServerConnectionCommand::ServerConnectionCommand(IconList *icons, QWidget *mainWindow)
    : QObject(mainWindow), m_icons(icons), m_mainWindow(mainWindow)
{
    m_action = new QAction(mainWindow->style()->standardIcon(QStyle::SP_DriveNetIcon),
                           QStringLiteral("Sunucu Bağlantısı"), this);
    m_action->setObjectName(QStringLiteral("actsunucubaglantisi"));
    m_action->setToolTip(QStringLiteral("Sunucu Bağlantısı"));
    m_action->setStatusTip(QStringLiteral("Birden çok masanın kullandığı PostgreSQL sunucusunu ve bildirim "
                                          "dosyalarını yazan masayı ayarlar"));
    connect(m_action, &QAction::triggered, this, [this] { ErrorSink::guard([this] { execute(); }); });
}

ServerConnectionWindow *ServerConnectionCommand::window()
{
    if (!m_window)
        m_window = new ServerConnectionWindow(QDir::currentPath(), m_icons, m_mainWindow);
    return m_window;
}

void ServerConnectionCommand::execute()
{
    // Reloads before every opening, so edits left behind by Vazgeç do not show the next time. On
    // first use this reads the setting a second time, after the constructor's own read.
    window()->readStored();
    window()->exec();
}
