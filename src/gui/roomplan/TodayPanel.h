#pragma once
#include "occupancy/TodayFigures.h"

#include <QWidget>

class QLabel;
class QToolButton;

// "Bugün" at the top of the room plan: for the facility shown, today's arrivals, the stays
// whose departure day is today, the guests in the house and the rooms free tonight. Each
// figure is a button that lists what it counts.
class TodayPanel : public QWidget {
    Q_OBJECT
public:
    enum class Figure { Arrivals, Departures, InHouse, FreeRooms };

    explicit TodayPanel(QWidget *parent = nullptr);
    void setFigures(const QDate &today, const TodayFigures::Facility &facility);
    QToolButton *button(Figure figure) const;

signals:
    void figureChosen(TodayPanel::Figure figure);

private:
    QToolButton *addFigure(Figure figure);

    QLabel *m_title;
    QList<QToolButton *> m_buttons;
};
