#pragma once
#include "occupancy/MonthFigures.h"

#include <QImage>
#include <QList>
#include <QString>

class QChart;

// The three charts of the month's statistics: nights by nationality (bars, the ten largest and
// the rest together), the occupancy per day of the month (line) and the arrivals per month of
// the year (bars). Each chart is made anew from the figures; the caller owns it.
class StatisticsCharts {
public:
    static constexpr int kLargestNationalities = 10;

    enum class Kind { NightsByNationality, DailyOccupancy, ArrivalsPerMonth };
    static QList<Kind> kinds() { return {Kind::NightsByNationality, Kind::DailyOccupancy, Kind::ArrivalsPerMonth}; }

    static QChart *make(Kind kind, const MonthFigures &figures);
    static QString title(Kind kind);
    // The file name a chart is saved under beside the others ("geceleme-uyruk.png").
    static QString fileName(Kind kind);
    // The chart drawn into an image of the given size (for print, PDF and PNG).
    static QImage render(Kind kind, const MonthFigures &figures, const QSize &size);

    // The bars of the first chart: up to ten nationalities by nights, then "Diğer".
    struct Bar {
        QString label;
        qint64 nights = 0;
    };
    static QList<Bar> nationalityBars(const MonthFigures &figures);

private:
    static QChart *nightsByNationality(const MonthFigures &figures);
    static QChart *dailyOccupancy(const MonthFigures &figures);
    static QChart *arrivalsPerMonth(const MonthFigures &figures);
};
