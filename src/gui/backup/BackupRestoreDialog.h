#pragma once
#include <QDialog>
#include <QString>
#include <functional>

struct BackupCopy;
class Database;
class IconList;
class QLabel;
class QPushButton;
class QTreeWidget;

// "Yedekten Geri Yükle": lists the daily copies and the registers earlier restores put aside,
// with their day, time, size and kind (a copy that fails its glance is marked broken); the chosen
// copy is checked, the operator is told how many stays the restore loses, the copy is put in
// place of the register (the register in use is kept in the backup folder, and so listed here
// to undo the restore) and the program starts again on it. With the register on a server the
// list holds the server's pg_dump copies and the restore is ServerBackupRestore's (every other
// desk closed, the state of the moment kept first, one transaction).
class BackupRestoreDialog : public QDialog {
    Q_OBJECT
public:
    BackupRestoreDialog(const QString &registerPath, IconList *icons, QWidget *parent = nullptr);

    // Closes every connection to the register before it is replaced.
    void setReleaseRegister(std::function<void()> release) { m_releaseRegister = std::move(release); }
    // The program's open connection to the register, for counting what a restore loses; without
    // one the register is opened for the count.
    void setRegisterConnection(Database *db) { m_registerDb = db; }
    // Starts the program again after a restore; by default the real restart.
    void setRestart(std::function<void()> restart) { m_restart = std::move(restart); }

    QTreeWidget *copyList() const { return m_list; }
    QPushButton *restoreButton() const { return m_restoreButton; }

    // Reads the copies in the backup folder again.
    void reload();

public slots:
    void restoreChosenCopy();

private:
    void buildControls(IconList *icons);
    void addCopy(const BackupCopy &copy);
    QString chosenCopyPath() const;
    QString question(const QString &copyPath) const;
    void updateButtons();

    bool onServer() const { return !m_serverConnection.isEmpty(); }
    void restoreOnServer(const QString &copyPath);

    QString m_registerPath;
    QString m_serverConnection; // libpq's connection when the register is on a server
    QTreeWidget *m_list = nullptr;
    QLabel *m_emptyNote = nullptr;
    QPushButton *m_restoreButton = nullptr;
    Database *m_registerDb = nullptr;
    std::function<void()> m_releaseRegister;
    std::function<void()> m_restart;
};
