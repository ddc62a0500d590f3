#pragma once
#include <QString>

#include <memory>

class Database;
class PgEngineConnection;
class ServerConnectionSetting;

// Which engine holds the register of a working folder, decided at start-up the same way for the
// window and the scheduled run: with no server setting beside qrt.db (ServerConnectionSetting),
// the register is qrt.db in that folder exactly as always, with its exclusive lock and the one
// program per register; with a setting, it is the server register it names, shared by the desks
// (no exclusive lock, no one-program socket for it).
class RegisterEngineChoice {
public:
    enum class Engine { EmbeddedFile, Server };

    // Throws AppError when the setting file is refused or unreadable: a desk meant for the server
    // never falls back to a register of its own without a word.
    static Engine forFolder(const QString &folder);

    // Connects to the setting's server register and brings its schema up to date. Throws AppError
    // in Turkish with the server's own text in parentheses.
    static std::unique_ptr<PgEngineConnection> openServer(const ServerConnectionSetting &setting);

    // Opens the setting's server register as db's connection, its schema, seed rows and server
    // functions brought up to date first (desks starting together take turns). Throws AppError
    // in Turkish with the server's own text in parentheses; db is then left closed.
    static void openServerRegister(Database &db, const ServerConnectionSetting &setting);
};
