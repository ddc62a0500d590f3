#pragma once
#include <QString>
#include <QStringList>

// The folder where this user's programs find each other: the runtime folder the session gives the
// user ($XDG_RUNTIME_DIR, or /run/user/<uid> where a session made it) or, without one, a folder of
// our own below /tmp. It never depends on $TMPDIR, so a window and a scheduled run started with
// different temporary folders still meet. A folder is used only when it is a real directory
// owned by this user that no other account can enter: nobody else can then create, replace or
// listen on the names inside it.
class RuntimeFolder {
public:
    struct Folders {
        QString answering;    // where this program answers; empty when no folder could be trusted
        QStringList searched; // where a running program is looked for: `answering` first, then the
                              // user's other runtime folders (a window started in another session)
        QString refusal;      // Turkish: why no folder could be trusted, when `answering` is empty
    };

    // The folders of the user running this program; our own folder is created when it is needed.
    static Folders forThisUser();

    // The same choice from its inputs: the session's folder (may be empty), the system's runtime
    // folder of this user and the folder in which our own is made.
    static Folders choose(const QString &sessionFolder, const QString &systemFolder, const QString &ownFolderParent);

    // Why `folder` must not be used (Turkish), or nothing when it is a real directory of this user
    // with mode 700. Links are not followed.
    static QString refusalOf(const QString &folder);

    // Our own folder below `parent` ("selvane-<uid>"), made with mode 700 when missing. The result
    // is the folder, or the Turkish reason in `refusal`.
    static QString ownFolderIn(const QString &parent, QString *refusal);

    // A socket's whole path must fit in the system's 108 bytes; a name below the folder takes 41.
    static constexpr qsizetype kLongestFolderBytes = 64;
};
