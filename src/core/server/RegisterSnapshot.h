#pragma once
#include <QString>
#include <QTemporaryDir>

class Database;

// A private copy of the register file for a move to the server to read on its own thread. The
// running program holds its register file exclusively, and a copy read in one transaction is one
// consistent state of the register, taken in a moment, while qrt.db itself is only read. The copy
// lives in a folder of its own (mode 700) beside the register, so that it needs no room in a
// memory-backed /tmp, and goes with the object.
class RegisterSnapshot {
public:
    // Copies `registerFile`: through `program` when that is the program's connection open on this
    // very file (then on this thread, the connection's own), otherwise from the file itself (any
    // thread). Throws AppError (Turkish) or DatabaseError with the engine's text.
    RegisterSnapshot(const QString &registerFile, Database *program);

    // Whether the copy must be taken through the program's connection, on its thread.
    static bool heldByProgram(const QString &registerFile, Database *program);

    QString path() const { return m_path; }

private:
    QTemporaryDir m_dir;
    QString m_path;
};
