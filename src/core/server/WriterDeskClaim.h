#pragma once
#include <QString>

class Database;

// With the register on a server the files of a day come from one desk. Two desks both set to
// write them would hand the same guests to the official clients twice, or into a folder that
// nobody watches. The writing desk therefore holds a lock on the server for as long as it runs;
// a second desk set to write finds it held, writes nothing for the rest of its run and says why.
// The lock belongs to the connection, so a desk that ends or crashes frees it at once.
class WriterDeskClaim {
public:
    // Claims the writing for this process when this desk writes and its register is shared.
    // Returns the Turkish warning when another desk holds it (this desk then writes no file, see
    // NotificationWriterDesk), and an empty text otherwise.
    static QString claim(Database &db);

    static QString anotherWriterText();

    // The key of the lock held by the running writing desk, the same in every database on the
    // server, since a lock of another register's desk is another key's business only by name.
    static constexpr qint64 kLockKey = 0x53454c5657; // "SELVW"
};
