#pragma once
#include <QString>
#include <memory>

class EngineConnection;
class SqlDialect;

// The engine of a register kept in a file, the program's embedded default. Declared here so that the
// connection's facade opens a file without knowing which engine reads it; the engine's own folder
// defines it.
namespace FileRegisterEngine {

// Opens (creating when missing) the file with the connection settings applied; throws DatabaseError.
// With refuseLinks a file name that is a symbolic link is refused as the file is opened.
std::unique_ptr<EngineConnection> open(const QString &fileName, bool refuseLinks);

// The statement pieces of the file engine, for a connection that is not open yet.
const SqlDialect &dialect();

} // namespace FileRegisterEngine
