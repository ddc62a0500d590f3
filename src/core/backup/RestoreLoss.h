#pragma once
#include <QString>

class Database;

// What a restore loses: the stays saved in the register after the copy was taken. A stay counts
// as added when the copy has no stay with its key, and as changed when the copy holds it with
// another value in any column both have; a stay erased since the copy does not count, because
// the restore erases it in the copy too. Stays deleted since the copy come back and are not
// counted.
class RestoreLoss {
public:
    struct Count {
        qint64 added = 0;
        qint64 changed = 0;
        bool known = false; // false when either file has no stays table

        qint64 total() const { return added + changed; }
    };

    // The register is the program's open connection (or any connection to it); the copy is
    // attached to it for the count and detached again. Throws the engine's error.
    static Count between(Database &registerDb, const QString &copyPath);
    // The same with the register opened for the count; no register counts nothing.
    static Count between(const QString &registerPath, const QString &copyPath);

    // The sentence of the restore question that tells the count.
    static QString sentence(const Count &count);
};
