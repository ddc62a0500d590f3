#pragma once
#include "db/Query.h"

#include <QDialog>

class Database;
class FilterGrid;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;

// "Bildirim Denetim Raporu": for a chosen facility and period, every stay with arrival, saved,
// notified and delay, every run that failed and why, and the stretches in which the program was
// not running; printed and exported through the program's table print.
class AuditReportWindow : public QDialog {
    Q_OBJECT
public:
    explicit AuditReportWindow(Database *db, QWidget *parent = nullptr);

    QComboBox *facility() const { return m_facility; }
    QDateEdit *fromDate() const { return m_from; }
    QDateEdit *toDate() const { return m_to; }
    QPushButton *showButton() const { return m_show; }
    QPushButton *printButton() const { return m_print; }
    FilterGrid *grid() const { return m_grid; }
    Query *rows() { return &m_rows; }
    QLabel *summary() const { return m_summary; }
    // The print's title for what is shown.
    QString title() const;

public slots:
    void showReport();
    void printReport();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void loadFacilities();

    Database *m_db;
    Query m_rows;
    QComboBox *m_facility;
    QDateEdit *m_from;
    QDateEdit *m_to;
    QPushButton *m_show;
    QPushButton *m_print;
    QPushButton *m_close;
    QLabel *m_summary;
    FilterGrid *m_grid;
    bool m_columnsReady = false;
};
