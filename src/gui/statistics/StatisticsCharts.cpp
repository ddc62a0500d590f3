/*
 * Builds the three statistics charts from a MonthFigures value as new QChart objects and can draw
 * any of them into an image. make dispatches by kind to one builder per chart. Every builder
 * starts from newChart, and the bar charts size their value axis through countAxis.
 * nationalityBars is the data step exposed on its own: it orders nationalities by nights and folds
 * the tail into one bar. render places a fresh chart in a temporary scene, so each image comes
 * from its own chart.
 */
#include "statistics/StatisticsCharts.h"

#include "occupancy/StatisticsTable.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsScene>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QValueAxis>

#include <algorithm>
#include <memory>

namespace {

// Shared look for every chart: a title, no legend because each chart has a single series, and no
// animation, so a chart drawn straight into an image shows its final state.
QChart *newChart(const QString &title)
{
    auto *chart = new QChart;
    chart->setTitle(title);
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setMargins(QMargins(4, 4, 4, 4));
    return chart;
}

// The value axis for counts starts at zero. The floor of 1 keeps the range non-empty when every
// value is zero, and applyNiceNumbers then rounds the top to a readable step.
QValueAxis *countAxis(double maximum)
{
    auto *axis = new QValueAxis;
    axis->setLabelFormat(QStringLiteral("%d"));
    axis->setRange(0, std::max(1.0, maximum));
    axis->applyNiceNumbers();
    return axis;
}

} // namespace

QString StatisticsCharts::title(Kind kind)
{
    switch (kind) {
    case Kind::NightsByNationality:
        return QStringLiteral("Uyruklara göre geceleme");
    case Kind::DailyOccupancy:
        return QStringLiteral("Günlük oda doluluğu (%)");
    case Kind::ArrivalsPerMonth:
        return QStringLiteral("Aylara göre geliş");
    }
    return {};
}

QString StatisticsCharts::fileName(Kind kind)
{
    switch (kind) {
    case Kind::NightsByNationality:
        return QStringLiteral("geceleme-uyruk.png");
    case Kind::DailyOccupancy:
        return QStringLiteral("gunluk-doluluk.png");
    case Kind::ArrivalsPerMonth:
        return QStringLiteral("aylik-gelis.png");
    }
    return {};
}

QChart *StatisticsCharts::make(Kind kind, const MonthFigures &figures)
{
    switch (kind) {
    case Kind::NightsByNationality:
        return nightsByNationality(figures);
    case Kind::DailyOccupancy:
        return dailyOccupancy(figures);
    case Kind::ArrivalsPerMonth:
        return arrivalsPerMonth(figures);
    }
    return nullptr;
}

QList<StatisticsCharts::Bar> StatisticsCharts::nationalityBars(const MonthFigures &figures)
{
    QList<MonthFigures::Nationality> byNights = figures.nationalities;
    // The stable sort orders by nights, largest first, and keeps the incoming order among equal
    // counts.
    std::stable_sort(byNights.begin(), byNights.end(),
                     [](const MonthFigures::Nationality &a, const MonthFigures::Nationality &b) { return a.nights > b.nights; });
    QList<Bar> bars;
    qint64 rest = 0;
    for (int i = 0; i < byNights.size(); ++i) {
        // The first kLargestNationalities entries become bars, and the nights of the rest are
        // summed. With 12 nationalities there are ten bars, and a final bar holds the nights of
        // the two smallest.
        if (i < kLargestNationalities)
            bars.append({byNights.at(i).code, byNights.at(i).nights});
        else
            rest += byNights.at(i).nights;
    }
    // The extra bar appears only when something was folded, so exactly ten nationalities give no
    // "Diğer" bar.
    if (byNights.size() > kLargestNationalities)
        bars.append({QStringLiteral("Diğer"), rest});
    return bars;
}

QChart *StatisticsCharts::nightsByNationality(const MonthFigures &figures)
{
    QChart *chart = newChart(title(Kind::NightsByNationality));
    auto *set = new QBarSet(QStringLiteral("Geceleme"));
    set->setColor(QColor(70, 130, 180));
    QStringList labels;
    qint64 maximum = 0;
    for (const Bar &bar : nationalityBars(figures)) {
        *set << double(bar.nights);
        labels << bar.label;
        maximum = std::max(maximum, bar.nights);
    }
    auto *series = new QBarSeries;
    series->append(set);
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    chart->addSeries(series);
    auto *categories = new QBarCategoryAxis;
    // An empty month gets a single dash category, so the axis still has something to draw.
    categories->append(labels.isEmpty() ? QStringList{QStringLiteral("—")} : labels);
    chart->addAxis(categories, Qt::AlignBottom);
    series->attachAxis(categories);
    // The 15% headroom leaves space for the value labels outside the bar ends: a top bar of 200
    // asks for an axis up to 230 before rounding.
    QValueAxis *values = countAxis(double(maximum) * 1.15);
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(values);
    return chart;
}

QChart *StatisticsCharts::dailyOccupancy(const MonthFigures &figures)
{
    QChart *chart = newChart(title(Kind::DailyOccupancy));
    auto *series = new QLineSeries;
    series->setColor(QColor(200, 80, 40));
    // Days are plotted from 1, and occupancyOn is scaled by 100 onto the 0–100 axis.
    for (int day = 0; day < figures.occupiedRoomsPerDay.size(); ++day)
        series->append(day + 1, figures.occupancyOn(day) * 100.0);
    chart->addSeries(series);
    auto *days = new QValueAxis;
    // The upper bound of at least 2 keeps a valid range for an empty or one-day month.
    days->setRange(1, std::max(2, int(figures.occupiedRoomsPerDay.size())));
    days->setLabelFormat(QStringLiteral("%d"));
    // This gives roughly one tick per three days: 31 days give (31 + 2) / 3 = 11 ticks, and never
    // fewer than 2.
    days->setTickCount(std::max(2, int(figures.occupiedRoomsPerDay.size() + 2) / 3));
    days->setTitleText(QStringLiteral("Gün"));
    chart->addAxis(days, Qt::AlignBottom);
    series->attachAxis(days);
    auto *percent = new QValueAxis;
    percent->setRange(0, 100);
    percent->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(percent, Qt::AlignLeft);
    series->attachAxis(percent);
    return chart;
}

QChart *StatisticsCharts::arrivalsPerMonth(const MonthFigures &figures)
{
    QChart *chart = newChart(QStringLiteral("%1 (%2)").arg(title(Kind::ArrivalsPerMonth)).arg(figures.year));
    auto *set = new QBarSet(QStringLiteral("Geliş"));
    set->setColor(QColor(60, 150, 90));
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    QStringList months;
    qint64 maximum = 0;
    for (int month = 0; month < 12; ++month) {
        // value returns 0 for a month past the end of the list, so a shorter list still yields
        // twelve bars.
        const qint64 arrivals = figures.arrivalsPerMonth.value(month);
        *set << double(arrivals);
        months << turkish.standaloneMonthName(month + 1, QLocale::ShortFormat);
        maximum = std::max(maximum, arrivals);
    }
    auto *series = new QBarSeries;
    series->append(set);
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    chart->addSeries(series);
    auto *axis = new QBarCategoryAxis;
    axis->append(months);
    chart->addAxis(axis, Qt::AlignBottom);
    series->attachAxis(axis);
    QValueAxis *values = countAxis(double(maximum) * 1.15);
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(values);
    return chart;
}

QImage StatisticsCharts::render(Kind kind, const MonthFigures &figures, const QSize &size)
{
    QGraphicsScene scene;
    QChart *chart = make(kind, figures);
    scene.addItem(chart); // the scene owns it from here
    chart->resize(size);
    scene.setSceneRect(QRectF(QPointF(0, 0), size));
    // A new QImage's pixels are not initialized, so the white fill gives the chart its ground.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Source and target rectangles match, so the scene is drawn one to one. When render returns,
    // the scene is destroyed and the chart with it.
    scene.render(&painter, QRectF(QPointF(0, 0), size), QRectF(QPointF(0, 0), size));
    return image;
}
