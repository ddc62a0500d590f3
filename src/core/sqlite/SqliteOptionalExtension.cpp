/*
 * Loads at most one optional extension into a SQLite register's connection: the fuzzy library when
 * its file exists in the working folder, otherwise the ICU library, each under its own entry
 * point.
 */
#include "sqlite/SqliteOptionalExtension.h"

#include "db/Database.h"
#include "sqlite/SqliteConnection.h"

#include <QFileInfo>

void SqliteOptionalExtension::loadFirstPresent(Database &db, const char *fuzzyLibrary, const char *icuLibrary)
{
    if (!SqliteConnection::handleOf(db))
        return;
    if (QFileInfo::exists(QLatin1String(fuzzyLibrary)))
        db.loadExtension(QStringLiteral("./") + QLatin1String(fuzzyLibrary), QStringLiteral("sqlite3_extension_init"));
    else if (QFileInfo::exists(QLatin1String(icuLibrary)))
        db.loadExtension(QStringLiteral("./") + QLatin1String(icuLibrary), QStringLiteral("sqlite3_icu_init"));
}
