#include "privacy/PrivacySchema.h"

#include "db/ColumnCatalogue.h"
#include "db/Database.h"

void PrivacySchema::ensure(Database &db)
{
    // A register whose script stopped early has no settings table to extend.
    if (!db.catalogue().hasTable(QStringLiteral("AYAR")))
        return;
    // SQLite has no ADD COLUMN IF NOT EXISTS; a second ALTER would fail with "duplicate column".
    if (!hasColumn(db, "AYAR", kKeepingYearsColumn))
        db.execute(QStringLiteral("ALTER TABLE AYAR ADD COLUMN %1 INT").arg(QLatin1String(kKeepingYearsColumn)));
    if (!hasColumn(db, "AYAR", kLastCheckColumn))
        db.execute(QStringLiteral("ALTER TABLE AYAR ADD COLUMN %1 DATE").arg(QLatin1String(kLastCheckColumn)));
}

bool PrivacySchema::hasColumn(Database &db, const char *table, const char *column)
{
    return db.catalogue().column(QLatin1String(table), QLatin1String(column)).has_value();
}
