/*
 * Keeps the process's one register connection in a file-level pointer that set() replaces, find()
 * returns as is and database() requires.
 */
#include "data/ProcessRegister.h"

#include "db/AppError.h"

namespace {
Database *g_database = nullptr;
}

Database &ProcessRegister::database()
{
    if (!g_database)
        throw AppError(QStringLiteral("Database is not open"));
    return *g_database;
}

Database *ProcessRegister::find()
{
    return g_database;
}

void ProcessRegister::set(Database *database)
{
    g_database = database;
}
