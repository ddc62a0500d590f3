#pragma once
#include <QObject>
#include <QPointer>

class IconList;
class QAction;
class QWidget;
class ServerConnectionWindow;

// The main window's command "Sunucu Bağlantısı" beside the settings; its window is made on first
// use and edits the setting of the register in the working folder.
class ServerConnectionCommand : public QObject {
    Q_OBJECT
public:
    ServerConnectionCommand(IconList *icons, QWidget *mainWindow);

    QAction *action() const { return m_action; }
    ServerConnectionWindow *window();

private:
    void execute();

    IconList *m_icons;
    QWidget *m_mainWindow;
    QAction *m_action;
    QPointer<ServerConnectionWindow> m_window;
};
