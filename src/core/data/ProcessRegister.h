#pragma once

class Database;

// The register the process works on, for the callers that are not handed a connection (the
// export window's run, the scheduled run). The register module sets it while it lives.
class ProcessRegister {
public:
    // The open register's connection; throws AppError "Database is not open" without one.
    static Database &database();
    // Null when no register module lives.
    static Database *find();
    static void set(Database *database);
};
