/*
 * Builds the warning bar's text line by line: one line naming the guests who are late past the
 * alarm minutes, if there are any, then one line per failing facility, using the facility name
 * when the failure has no reason.
 */
#include "instant/InstantNotice.h"

#include "pending/InstantSettings.h"
#include "pending/LateGuests.h"
#include "pending/PendingNotifications.h"

#include <QStringList>

QString InstantNotice::text(Database &db, const QDateTime &now)
{
    QStringList lines;
    const InstantSettings settings = InstantSettings::read(db);
    const QList<LateGuests::Guest> late = LateGuests::find(db, now, settings.alarmMinutes);
    if (!late.isEmpty())
        lines << QStringLiteral("%1 dakikadan uzun süredir bildirilmeyen misafir: %2")
                     .arg(settings.alarmMinutes)
                     .arg(LateGuests::describe(late, now));
    for (const PendingNotifications::Failure &failure : PendingNotifications::failures(db))
        lines << QStringLiteral("Otomatik bildirim yazılamadı, her dakika yeniden deneniyor: %1")
                     .arg(failure.reason.isEmpty() ? failure.facilityName : failure.reason);
    // With no late guests and no failures, the result is an empty string.
    return lines.join(QLatin1Char('\n'));
}
