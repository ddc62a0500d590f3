#pragma once
#include <QObject>

class Database;
class IconList;
class QAction;
class QWidget;

// The main window's commands "Sunucuya Taşı" and "Sunucudaki Kaydı Dosyaya Al", beside
// "Sunucu Bağlantısı". Each opens its window afresh over the working folder.
class ServerMoveCommands : public QObject {
    Q_OBJECT
public:
    // `program` is the program's connection to its register (it may hold qrt.db open).
    ServerMoveCommands(Database *program, IconList *icons, QWidget *mainWindow);

    QAction *moveAction() const { return m_move; }
    QAction *fetchAction() const { return m_fetch; }

    // The register file "Sunucuya Taşı" moves: the program's open file, or qrt.db in the folder.
    QString registerFile() const;

private:
    void openMoveWindow();
    void openFetchWindow();

    Database *m_program;
    IconList *m_icons;
    QWidget *m_mainWindow;
    QAction *m_move;
    QAction *m_fetch;
};
