/*
 * Reads the notify-after-save settings from settings row 1; a value that is NULL or negative, or a
 * missing row, leaves the struct's default in place.
 */
#include "pending/InstantSettings.h"

#include "db/Database.h"
#include "db/Statement.h"
#include "pending/InstantSchema.h"

InstantSettings InstantSettings::read(Database &db)
{
    InstantSettings settings;
    Statement row(db, QStringLiteral("SELECT %1,%2,%3 FROM AYAR WHERE IDAYAR=1")
                          .arg(QLatin1String(InstantSchema::kEnabledColumn), QLatin1String(InstantSchema::kDelayColumn),
                               QLatin1String(InstantSchema::kAlarmColumn)));
    // With no row 1, every field keeps its default: enabled, a 60-second delay, 30 minutes to the
    // alarm.
    if (!row.step())
        return settings;
    const QVariant enabled = row.columnValue(0);
    const QVariant delay = row.columnValue(1);
    const QVariant alarm = row.columnValue(2);
    if (!enabled.isNull())
        settings.enabled = enabled.toBool();
    if (!delay.isNull() && delay.toInt() >= 0)
        settings.delaySeconds = delay.toInt();
    if (!alarm.isNull() && alarm.toInt() >= 0)
        settings.alarmMinutes = alarm.toInt();
    return settings;
}
