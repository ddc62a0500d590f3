#pragma once
#include <QDate>

// The days of one stay as the register counts them. A guest is present on a day that lies
// between the arrival day and the day before the departure day, on every day from the arrival
// on while no departure is entered, and always on the arrival day itself. A night runs from a
// day to the next: the guest spends it in the house when present on that day and not leaving
// on it, so arriving and leaving on the same day makes an arrival without a night.
class StayDays {
public:
    StayDays(const QDate &arrival, const QDate &departure) : m_arrival(arrival), m_departure(departure) {}

    const QDate &arrival() const { return m_arrival; }
    const QDate &departure() const { return m_departure; }
    bool hasDeparture() const { return m_departure.isValid(); }

    bool presentOn(const QDate &day) const;
    bool spendsNightOf(const QDate &day) const;
    // The first and last day in [from, to] whose night the guest spends; an invalid pair when
    // there is none. A stay without departure is counted up to `to`.
    QDate firstNightIn(const QDate &from, const QDate &to) const;
    QDate lastNightIn(const QDate &from, const QDate &to) const;
    int nightsIn(const QDate &from, const QDate &to) const;

private:
    QDate m_arrival;
    QDate m_departure;
};
