/*
 * Converts moments to and from the register's local-clock texts; parse trims the text, tries the
 * longest format first and returns the first valid reading, or an invalid moment.
 */
#include "pending/RegisterMoment.h"

QString RegisterMoment::text(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

QDateTime RegisterMoment::parse(const QString &text)
{
    for (const char *format : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        const QDateTime moment = QDateTime::fromString(text.trimmed(), QLatin1String(format));
        if (moment.isValid())
            return moment;
    }
    return {};
}

QString RegisterMoment::day(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}
