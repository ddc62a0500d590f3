#include "presence/PresentOnDay.h"

QString PresentOnDay::condition(const QString &day, const QString &stay)
{
    const QString prefix = stay.isEmpty() ? QString() : stay + QLatin1Char('.');
    const QString arrival = prefix + QStringLiteral("GELISTARIH");
    // The arrival day is named on its own for a stay that leaves on the day it arrives: its
    // last day is then the day before its arrival.
    return QStringLiteral("((%1 BETWEEN %2 AND COALESCE(%3,%1)) OR %2=%1)")
        .arg(day, arrival, lastDay(prefix + QStringLiteral("AYRILISTARIH")));
}

QString PresentOnDay::lastDay(const QString &departure)
{
    return QStringLiteral("DATE(%1,'-1 day')").arg(departure);
}
