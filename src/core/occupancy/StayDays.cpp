#include "occupancy/StayDays.h"

#include <algorithm>

bool StayDays::presentOn(const QDate &day) const
{
    if (!m_arrival.isValid() || !day.isValid())
        return false;
    if (day == m_arrival)
        return true;
    if (!hasDeparture())
        return day > m_arrival;
    return day > m_arrival && day < m_departure;
}

bool StayDays::spendsNightOf(const QDate &day) const
{
    return presentOn(day) && day != m_departure;
}

QDate StayDays::firstNightIn(const QDate &from, const QDate &to) const
{
    const QDate first = std::max(from, m_arrival);
    return first <= lastNightIn(from, to) ? first : QDate();
}

// Present on the arrival day even with a departure entered before it (a mistyped row): that
// day's night counts unless the guest leaves on it.
QDate StayDays::lastNightIn(const QDate &from, const QDate &to) const
{
    if (!m_arrival.isValid() || !from.isValid() || !to.isValid())
        return {};
    QDate last = to;
    if (hasDeparture())
        last = std::min(to, std::max(m_departure.addDays(-1), m_departure < m_arrival ? m_arrival : QDate()));
    if (last < from || last < m_arrival)
        return {};
    return last;
}

int StayDays::nightsIn(const QDate &from, const QDate &to) const
{
    const QDate first = firstNightIn(from, to);
    if (!first.isValid())
        return 0;
    return int(first.daysTo(lastNightIn(from, to))) + 1;
}
