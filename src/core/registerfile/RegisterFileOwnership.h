#pragma once
#include <QString>

class Database;

// The register and its rollback journal must be plain files of the account running the program.
// A link would make the program write its tables into whatever file it points at (another
// account's, when the program runs as root), and a file of another account is not ours to fill
// with guests' identities, nor to change the mode of. Either is refused before anything opens,
// copies or narrows it.
class RegisterFileOwnership {
public:
    // The Turkish refusal for the register at fileName (or its journal beside it), or an empty
    // text when both are the user's own regular files or missing.
    static QString refusal(const QString &fileName);

    // Refuses the register on db (its connection then repeats the refusal to whoever uses it)
    // by throwing DatabaseError; returns when the files may be opened.
    static void require(Database &db, const QString &fileName);

private:
    static QString refusalFor(const QString &path, const QString &what);
    static QString accountName(unsigned userId);
};
