#pragma once
#include "occupancy/CountryNames.h"
#include "occupancy/MonthFigures.h"

#include <QDate>
#include <QDialog>

#include <functional>

class Database;
class QChartView;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;

// "Konaklama İstatistiği": a month's arrivals and nights for one facility or all active ones,
// by nationality, with the average stay, the room occupancy and the definitions under the
// table, the three charts beside it. It prints and saves as PDF, XLSX, CSV and the charts as PNG.
class StatisticsWindow : public QDialog {
    Q_OBJECT
public:
    // Asks where to save: (parent, caption, suggested path, name filter) -> path, empty when the
    // operator cancels. Tests give a path instead of the file dialog.
    using SaveFileChooser = std::function<QString(QWidget *, const QString &, const QString &, const QString &)>;
    static void setSaveFileChooser(SaveFileChooser chooser);

    explicit StatisticsWindow(Database *db, QWidget *parent = nullptr);

    // The day the window takes for today; the system date unless set (tests set it).
    void setToday(const QDate &today);
    QDate today() const;
    // Shows a month for a facility (0: all active ones); the window opens on last month.
    void showMonth(int year, int month, qint64 facilityId = 0);
    void recompute();
    const MonthFigures &figures() const { return m_figures; }

    void print();
    // Each writes the file and says where; an error is shown with the system's text.
    void savePdf(const QString &path);
    void saveXlsx(const QString &path);
    void saveCsv(const QString &path);
    // Writes the three charts as PNG files into the folder; returns the paths written.
    QStringList saveCharts(const QString &folder);

    QTableWidget *table() const { return m_table; }
    QDateEdit *monthEdit() const { return m_month; }
    QComboBox *facilityBox() const { return m_facilityBox; }
    QTabWidget *chartTabs() const { return m_charts; }
    QLabel *summaryLabel() const { return m_summary; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildButtons();
    void readFacilities();
    void fillTable();
    void fillCharts();
    QString askPath(const QString &caption, const QString &suffix, const QString &filter);
    QString suggestedName(const QString &suffix) const;

    Database *m_db;
    CountryNames m_countries;
    MonthFigures m_figures;
    QDate m_fixedToday;
    bool m_loading = false;
    QDateEdit *m_month = nullptr;
    QComboBox *m_facilityBox = nullptr;
    QTableWidget *m_table = nullptr;
    QLabel *m_summary = nullptr;
    QLabel *m_definitions = nullptr;
    QTabWidget *m_charts = nullptr;
};
