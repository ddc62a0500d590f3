#include "ledger/DeliveryLedgerSchema.h"

#include "db/Database.h"

void DeliveryLedgerSchema::ensure(Database &db)
{
    // A register whose script stopped early has no ledger to extend.
    if (db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name='BILDIRIMLER'")).toInt()
        == 0)
        return;
    // SQLite has no ADD COLUMN IF NOT EXISTS; a second ALTER would fail with "duplicate column".
    if (!hasColumn(db, "BILDIRIMLER", kLateColumn))
        db.execute(QStringLiteral("ALTER TABLE BILDIRIMLER ADD COLUMN %1 INT DEFAULT 0").arg(QLatin1String(kLateColumn)));
}

bool DeliveryLedgerSchema::hasColumn(Database &db, const char *table, const char *column)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM pragma_table_info(:t) WHERE name=:c"),
                     {{QStringLiteral("t"), QLatin1String(table)}, {QStringLiteral("c"), QLatin1String(column)}})
               .toInt()
           > 0;
}
