// The file register's engine is SQLite.
#include "db/FileRegisterEngine.h"

#include "sqlite/SqliteConnection.h"
#include "sqlite/SqliteDialect.h"

namespace FileRegisterEngine {

// Opens the register file through SqliteConnection; refuseLinks picks Links::Refuse, otherwise
// Links::Follow.
std::unique_ptr<EngineConnection> open(const QString &fileName, bool refuseLinks)
{
    return SqliteConnection::open(fileName, refuseLinks ? SqliteConnection::Links::Refuse
                                                        : SqliteConnection::Links::Follow);
}

const SqlDialect &dialect()
{
    // Made on the first call and then shared by every caller, so the returned reference stays
    // valid for the program's life.
    static const SqliteDialect embedded;
    return embedded;
}

} // namespace FileRegisterEngine
