#pragma once
#include <QString>

// Where this desk finds its register when the register is on a PostgreSQL server, and whether
// this desk is the one that writes the notification files. Without a setting the register is
// qrt.db in the working folder, as always.
//
// The setting lives in the file kFileName beside qrt.db, in the working folder. Both starts of a
// desk run there: the window from the menu, and the scheduled run, which its timer or crontab
// line starts in that very folder. So they find the same register without anyone typing it
// twice, and a second register in another folder (a test copy, a second business) keeps a
// setting of its own, which a per-account setting could not.
//
// The connection is written the way libpq reads it: a connection string ("host=... dbname=...",
// or a postgresql:// address) or the name of a service in pg_service.conf. A password is never
// kept here: it comes from ~/.pgpass, or the server trusts the account (peer) or its certificate.
// The file is the user's own and owner-only; one that is a link or another account's is refused
// like such a qrt.db, since it would send the guests' identities to whatever server it names.
class ServerConnectionSetting {
public:
    enum class Kind { None, ConnectionString, ServiceName };

    static constexpr const char *kFileName = "qrt-sunucu.conf";

    // No server: the embedded register.
    ServerConnectionSetting() = default;
    // A connection written by the operator: a service name when it is a single word, otherwise a
    // connection string. Surrounding white space is dropped.
    static ServerConnectionSetting fromTyped(const QString &connection, bool writesNotificationFiles);
    static ServerConnectionSetting connectionString(const QString &text, bool writesNotificationFiles);
    static ServerConnectionSetting serviceName(const QString &name, bool writesNotificationFiles);

    bool isSet() const { return m_kind != Kind::None; }
    Kind kind() const { return m_kind; }
    // The connection string or the service name, as written.
    QString text() const { return m_text; }
    // The choice "Bildirim dosyalarını bu masa yazar" as stored.
    bool writesNotificationFiles() const { return m_writesNotificationFiles; }
    // Whether this desk writes the notification files: always with the embedded register,
    // otherwise when it is the chosen desk.
    bool thisDeskWrites() const { return !isSet() || m_writesNotificationFiles; }

    // What libpq is given: the connection string, or "service=<name>".
    QString libpqConnectionInfo() const;

    // The Turkish reason this setting cannot be kept (a password in it, a string libpq cannot
    // read, an empty or malformed service name), or an empty text.
    QString refusal() const;

    // The setting file of the register in `folder`.
    static QString filePath(const QString &folder);

    // Reads the setting of the register in `folder`; no file means no server. Throws AppError
    // for a file that is refused or cannot be read, and for a setting that is refused: a desk
    // meant for the server must never fall back to a register of its own without a word.
    static ServerConnectionSetting load(const QString &folder);
    // Writes the setting (refused settings are not written), replacing the previous one in one
    // step. Throws AppError with the reason.
    void save(const QString &folder) const;
    // Removes the setting: the next start uses qrt.db again. A missing file is no error.
    static void clear(const QString &folder);

    bool operator==(const ServerConnectionSetting &) const = default;

private:
    ServerConnectionSetting(Kind kind, const QString &text, bool writes);

    static ServerConnectionSetting parse(const QByteArray &content, const QString &fileName);
    static QString connectionStringRefusal(const QString &text);
    static QString serviceNameRefusal(const QString &name);
    static QString fileRefusal(const QString &path);
    QByteArray content() const;

    Kind m_kind = Kind::None;
    QString m_text;
    bool m_writesNotificationFiles = false;
};
