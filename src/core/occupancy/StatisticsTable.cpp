/*
 * Turns MonthFigures into the rows that every export reads: a line per nationality in the figures'
 * order, three total lines, and five summary entries. The figures are kept so that the title and
 * the exporters can reach the month and the per-day data.
 */
#include "occupancy/StatisticsTable.h"

#include <QLocale>

StatisticsTable::StatisticsTable(const MonthFigures &figures) : m_figures(figures)
{
    for (const MonthFigures::Nationality &nationality : figures.nationalities)
        m_lines.append({Kind::Nationality, nationality.code, nationality.name, nationality.arrivals, nationality.nights,
                        MonthFigures::averageStay(nationality.arrivals, nationality.nights)});
    // Each total has no code, so the exporters leave that cell empty. Its average stay is worked
    // out the same way as a nationality line's.
    const auto total = [this](const QString &label, qint64 arrivals, qint64 nights) {
        m_lines.append({Kind::Total, QString(), label, arrivals, nights, MonthFigures::averageStay(arrivals, nights)});
    };
    total(QStringLiteral("Türk vatandaşları toplamı"), figures.citizenArrivals, figures.citizenNights);
    total(QStringLiteral("Yabancılar toplamı"), figures.foreignArrivals, figures.foreignNights);
    total(QStringLiteral("Genel toplam"), figures.arrivals(), figures.nights());

    // Only the occupancy is a fraction. The exporters write the others whole when they have no
    // fractional part.
    m_summary = {
        {QStringLiteral("Oda sayısı"), double(figures.rooms), false},
        {QStringLiteral("Ayın gece sayısı"), double(figures.daysInMonth()), false},
        {QStringLiteral("Dolu oda-gece"), double(figures.occupiedRoomNights), false},
        {QStringLiteral("Oda doluluğu"), figures.occupancy(), true},
        {QStringLiteral("Ortalama kalış süresi (gece)"), figures.averageStay(), false},
    };
}

QStringList StatisticsTable::headers()
{
    return {QStringLiteral("Kod"), QStringLiteral("Uyruk"), QStringLiteral("Geliş"), QStringLiteral("Geceleme"),
            QStringLiteral("Ort. kalış (gece)")};
}

QString StatisticsTable::monthName(int year, int month)
{
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    // The standalone form is the month's name used on its own, without a day beside it.
    return QStringLiteral("%1 %2").arg(turkish.standaloneMonthName(month, QLocale::LongFormat)).arg(year);
}

QString StatisticsTable::title() const
{
    // A facility id of zero or below means the figures cover all active facilities.
    const QString where = m_figures.facilityId > 0 ? m_figures.facilityName : QStringLiteral("Tüm etkin tesisler");
    return QStringLiteral("Konaklama İstatistiği – %1 – %2").arg(monthName(m_figures.year, m_figures.month), where);
}
