#pragma once
#include "server/ServerMoveSteps.h"

#include <QDialog>

#include <memory>

class BackgroundJob;
class Database;
class IconList;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QWidget;
class ServerJobPanel;

// "Sunucuya Taşı": copies this desk's register file into an empty register on a PostgreSQL
// server. The operator checks the target first ("Denetle": is the server's register empty, which
// values could it not hold), then moves; the move runs on a worker thread with its own
// connections, from a copy of the register taken at that moment, so the window keeps answering
// and qrt.db is only read. Afterwards the connection can be kept as this desk's setting.
class ServerMoveWindow : public QDialog {
    Q_OBJECT
public:
    // `registerFile` is the register to move; `program` the program's connection, which holds
    // that file open (or null). `folder` keeps this desk's server setting.
    ServerMoveWindow(const QString &folder, const QString &registerFile, Database *program, IconList *icons,
                     QWidget *parent = nullptr);
    ~ServerMoveWindow() override;

    QLineEdit *connectionEdit() const { return m_connection; }
    QPushButton *checkButton() const { return m_check; }
    QPushButton *moveButton() const { return m_move; }
    QPushButton *stopButton() const { return m_stop; }
    QPushButton *saveButton() const { return m_save; }
    QCheckBox *writerBox() const { return m_writer; }
    QPushButton *closeButton() const { return m_close; }
    ServerJobPanel *panel() const { return m_panel; }
    bool isWorking() const;

public slots:
    void checkTarget();
    void moveRegister();
    void saveSetting();
    // While a step runs the window stays: Escape and the close box ask the step to stop.
    void reject() override;

private:
    void buildControls(IconList *icons);
    void readStored();
    void connectionTyped();
    void startStep(const std::function<void(BackgroundJob &, const QString &snapshotPath)> &step);
    void stepEnded(const QString &failure);
    void showInspection();
    void showMoved();
    void followState();
    ServerConnectionSetting typedSetting() const;

    QString m_folder;
    QString m_registerFile;
    Database *m_program;
    BackgroundJob *m_job = nullptr;
    // What the worker thread hands back; read once it has ended.
    std::shared_ptr<ServerMoveSteps::Inspection> m_inspection;
    std::shared_ptr<QList<ServerRegisterMove::TableFigures>> m_moved;
    bool m_ready = false;      // the typed connection passed the check
    bool m_done = false;       // the register is on the server
    bool m_moving = false;     // the running step is the move

    QLineEdit *m_connection = nullptr;
    QPushButton *m_check = nullptr;
    QPushButton *m_move = nullptr;
    QPushButton *m_stop = nullptr;
    ServerJobPanel *m_panel = nullptr;
    QWidget *m_saveRow = nullptr;
    QCheckBox *m_writer = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_close = nullptr;
};
