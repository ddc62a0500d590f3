#pragma once
#include <QDialog>

class IconList;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Sunucu Bağlantısı": where this desk's register lives when several desks share one on a
// PostgreSQL server, and whether this desk writes the notification files. It edits the setting
// of the register in `folder` (the working folder, beside qrt.db) and tries the connection on
// request. What it saves takes effect at the next start: a running program keeps its register.
class ServerConnectionWindow : public QDialog {
    Q_OBJECT
public:
    ServerConnectionWindow(const QString &folder, IconList *icons, QWidget *parent = nullptr);

    QLineEdit *connectionEdit() const { return m_connection; }
    QCheckBox *writerBox() const { return m_writer; }
    QPushButton *tryButton() const { return m_try; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }
    // The last try's or refusal's text.
    QLabel *resultLabel() const { return m_result; }

public slots:
    // Reads the stored setting into the editors again.
    void readStored();
    void tryConnection();
    void saveSetting();

private:
    void buildControls(IconList *icons);
    void showResult(const QString &text, bool good);
    void followTyping();
    void fitHeight();

    QString m_folder;
    QLineEdit *m_connection = nullptr;
    QCheckBox *m_writer = nullptr;
    QPushButton *m_try = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
    QLabel *m_result = nullptr;
};
