#pragma once
#include "occupancy/MonthFigures.h"

#include <QList>
#include <QString>
#include <QStringList>

// The month's figures as the one table that the window shows, prints and exports: a line per
// nationality, Turkish citizens first, then the totals; below it the rooms and the occupancy.
class StatisticsTable {
public:
    enum class Kind { Nationality, Total };
    struct Line {
        Kind kind = Kind::Nationality;
        QString code;
        QString label;
        qint64 arrivals = 0;
        qint64 nights = 0;
        double averageStay = 0.0;
    };
    struct Summary {
        QString label;
        double value = 0.0;
        bool fraction = false; // shown as a percentage
    };

    explicit StatisticsTable(const MonthFigures &figures);

    static QStringList headers();
    // "Konaklama İstatistiği – Kasım 2026 – Otel Güneş"
    QString title() const;
    const QList<Line> &lines() const { return m_lines; }
    const QList<Summary> &summary() const { return m_summary; }
    const MonthFigures &figures() const { return m_figures; }
    // "Kasım 2026"
    static QString monthName(int year, int month);

private:
    MonthFigures m_figures;
    QList<Line> m_lines;
    QList<Summary> m_summary;
};
