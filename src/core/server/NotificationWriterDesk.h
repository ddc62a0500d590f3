#pragma once
#include <QString>

class ServerConnectionSetting;

// With the register on a server, one desk writes the notification files: the one that holds the
// official clients' folders ("Bildirim dosyalarını bu masa yazar"). Every other desk writes none,
// by the window, after a save, late at start or on schedule, so that no official client receives
// a day twice or a file in a folder nobody watches. With the embedded register the desk always
// writes, as before.
//
// The choice is read once per process, at start: a setting saved in the window takes effect at
// the next start, for the writing rule as for the register itself.
class NotificationWriterDesk {
public:
    // Reads the setting of the register in `folder` for the rest of the process. A setting file
    // that is refused writes nothing either: its owner meant this desk for the server.
    static void readAtStart(const QString &folder);
    // Takes this setting for the rest of the process.
    static void use(const ServerConnectionSetting &setting);
    // This desk writes no file for the rest of the process, for the reason given (another desk
    // writes them already).
    static void standDown(const QString &reason);
    // Forgets what was read; the next question reads the working folder.
    static void forget();

    // The Turkish reason this desk writes no notification file, or an empty text when it writes
    // them. Reads the working folder when nothing was read yet.
    static QString refusal();
    static bool writes() { return refusal().isEmpty(); }
    // Throws AppError with the refusal when this desk writes no files.
    static void require();

    static QString notWriterText();
    // What the main window keeps in view while this desk writes no file, or an empty text when
    // it writes them.
    static QString standingNote();
};
