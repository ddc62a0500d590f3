#pragma once
#include "windowbase/TFrameBase.h"
#include "occupancy/TodayFigures.h"
#include "roomplan/TodayPanel.h"

#include <QDate>

class Database;
class QComboBox;
class QDateEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class RoomPlanModel;
class RoomPlanView;

// "Oda Planı": per facility, the rooms down and the days of a week or a month across, each stay
// a bar with its guest's name, today marked, with the day's figures ("Bugün") on top. The
// frame only shows; what the operator does with a stay goes out as a request that the main
// window hands to the guest list, whose save rules apply.
class RoomPlanFrame : public TFrameBase {
    Q_OBJECT
public:
    enum class Span { Week, Month };

    explicit RoomPlanFrame(Database *db, QWidget *parent = nullptr);

    void doshow() override;
    void dohide() override;
    // Reads the plan and the day's figures again (after an entry was saved, say).
    void refresh();

    // The day the frame takes for today; the system date unless set (tests set it).
    void setToday(const QDate &today);
    QDate today() const;
    void setSpan(Span span);
    Span span() const { return m_span; }
    // The first day shown; a week starts on Monday, a month on its first day.
    QDate firstDay() const { return m_first; }
    void showDay(const QDate &day);
    void previousPeriod();
    void nextPeriod();
    void chooseFacility(qint64 facilityId);
    qint64 facilityId() const;

    // Acts on a cell as a double-click or Enter does.
    void activateCell(int row, int column);
    void showFigure(TodayPanel::Figure figure);
    void print();

    RoomPlanView *view() const { return m_view; }
    RoomPlanModel *model() const { return m_model; }
    TodayPanel *todayPanel() const { return m_today; }
    QComboBox *facilityBox() const { return m_facilityBox; }
    QDateEdit *dateEdit() const { return m_dateEdit; }
    QPushButton *statisticsButton() const { return m_statistics; }

signals:
    void stayOpenRequested(qint64 stayKey);
    void newStayRequested(qint64 roomId, const QDate &arrival);
    void statisticsRequested();

private:
    QWidget *buildBar();
    void readFacilities();
    void reload();
    void showTodayFigures();
    QString title() const;

    Database *m_db;
    QDate m_fixedToday;
    QDate m_first;
    Span m_span = Span::Week;
    QList<TodayFigures::Facility> m_todayFigures;
    TodayPanel *m_today = nullptr;
    QComboBox *m_facilityBox = nullptr;
    QRadioButton *m_week = nullptr;
    QRadioButton *m_month = nullptr;
    QDateEdit *m_dateEdit = nullptr;
    QPushButton *m_statistics = nullptr;
    RoomPlanView *m_view = nullptr;
    RoomPlanModel *m_model = nullptr;
    bool m_loading = false;
    bool m_shownBefore = false;
};
