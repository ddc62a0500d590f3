/*
 * Adds the late-guest check to the end of an unattended run. It reads the settings and the guests
 * left out longer than the alarm minutes, traces them, and changes only an all-delivered status.
 */
#include "pending/InstantNightlyCheck.h"

#include "db/AppError.h"
#include "db/Database.h"
#include "notify/ExportOutcome.h"
#include "pending/InstantSettings.h"
#include "pending/LateGuests.h"

int InstantNightlyCheck::finish(Database *db, int status, const QDateTime &now,
                                const std::function<void(const QString &line)> &trace)
{
    // With no open register nothing can be checked, so the status passes through unchanged.
    if (!db || !db->isOpen())
        return status;
    try {
        const InstantSettings settings = InstantSettings::read(*db);
        const QList<LateGuests::Guest> late = LateGuests::find(*db, now, settings.alarmMinutes);
        if (late.isEmpty())
            return status;
        trace(QStringLiteral("Selvane: %1 misafir %2 dakikadan uzun süredir hiçbir dosyada yok: %3")
                  .arg(late.size())
                  .arg(settings.alarmMinutes)
                  .arg(LateGuests::describe(late, now)));
        // Any other status is kept as it is.
        return status == ExportOutcome::kAllDelivered ? ExportOutcome::kPartlyDelivered : status;
    } catch (const AppError &error) {
        trace(QStringLiteral("Selvane: geç kalan misafirler okunamadı: %1").arg(error.message()));
        return status;
    }
}
