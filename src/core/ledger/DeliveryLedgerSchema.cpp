#include "ledger/DeliveryLedgerSchema.h"

#include "db/ColumnCatalogue.h"
#include "db/Database.h"

void DeliveryLedgerSchema::ensure(Database &db)
{
    // A register whose script stopped early has no ledger to extend.
    if (!db.catalogue().hasTable(QStringLiteral("BILDIRIMLER")))
        return;
    // SQLite has no ADD COLUMN IF NOT EXISTS; a second ALTER would fail with "duplicate column".
    if (!hasColumn(db, "BILDIRIMLER", kLateColumn))
        db.execute(QStringLiteral("ALTER TABLE BILDIRIMLER ADD COLUMN %1 INT DEFAULT 0").arg(QLatin1String(kLateColumn)));
}

bool DeliveryLedgerSchema::hasColumn(Database &db, const char *table, const char *column)
{
    return db.catalogue().column(QLatin1String(table), QLatin1String(column)).has_value();
}
