#pragma once
#include "server/ServerMoveSteps.h"

#include <QDialog>

#include <memory>

class BackgroundJob;
class IconList;
class QLineEdit;
class QPushButton;
class ServerJobPanel;

// "Sunucudaki Kaydı Dosyaya Al": the way back from "Sunucuya Taşı". The whole register on the
// server is written into a new register file the operator names (a copy to take home, or the
// way back to one computer); an existing file is never written over. The copy runs on a worker
// thread with its own connections while the desks go on working.
class ServerFetchWindow : public QDialog {
    Q_OBJECT
public:
    // `folder` keeps this desk's server setting and is where the new file goes by default.
    ServerFetchWindow(const QString &folder, IconList *icons, QWidget *parent = nullptr);

    QLineEdit *connectionEdit() const { return m_connection; }
    QLineEdit *fileEdit() const { return m_file; }
    QPushButton *writeButton() const { return m_write; }
    QPushButton *stopButton() const { return m_stop; }
    QPushButton *closeButton() const { return m_close; }
    ServerJobPanel *panel() const { return m_panel; }
    bool isWorking() const;

    // The file offered at first: beside the register, named after the day.
    static QString defaultFileName(const QString &folder);

public slots:
    void writeFile();
    void browse();
    void reject() override;

private:
    void buildControls(IconList *icons);
    void stepEnded(const QString &failure);
    void followState();

    QString m_folder;
    BackgroundJob *m_job = nullptr;
    std::shared_ptr<QList<ServerRegisterMove::TableFigures>> m_written;
    QString m_writing; // the file the running step writes

    QLineEdit *m_connection = nullptr;
    QLineEdit *m_file = nullptr;
    QPushButton *m_browse = nullptr;
    QPushButton *m_write = nullptr;
    QPushButton *m_stop = nullptr;
    ServerJobPanel *m_panel = nullptr;
    QPushButton *m_close = nullptr;
};
