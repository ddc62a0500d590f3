#pragma once
#include "postgres/PgResult.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

struct pg_conn;

// One connection to a server register, in libpq's own conventions: a connection string
// ("host=... dbname=...") or a service name ("service=selvane") from pg_service.conf. No password
// passes through here: libpq takes it from ~/.pgpass, or the server trusts the account (peer,
// certificate). The connection is closed when the object goes.
// Every failure is a DatabaseError with the server's own text.
class PgConnection {
public:
    // Connects and sets what the program relies on: UTF-8 text, ISO dates, no notices on stderr.
    explicit PgConnection(const QString &connectionString);
    ~PgConnection();
    PgConnection(const PgConnection &) = delete;
    PgConnection &operator=(const PgConnection &) = delete;

    // Runs one statement with positional parameters ($1, $2...). A null QVariant is NULL; other
    // values are sent as text in the stored forms (dates yyyy-MM-dd, times HH:mm:ss.zzz, booleans
    // 1/0) and the server reads them as the type the statement gives them.
    PgResult run(const QString &sql, const QList<QVariant> &params = {}) const;
    // Runs a script of several statements without parameters, in one round trip; the server runs
    // them as one transaction unless the script says otherwise.
    void runScript(const QString &script) const;
    // The same, handing back the answer of the script's last statement.
    PgResult runScriptForResult(const QString &script) const;
    // Loads rows into a table with the server's COPY: `rows` is the text format's lines (values
    // escaped with copyText(), separated by tabs, each line ending in a newline).
    void copyIn(const QString &table, const QStringList &columns, const QByteArray &rows) const;
    // A value as COPY's text format writes it (\N for NULL, backslash escapes).
    static QByteArray copyText(const QVariant &value);

    // First column of the first row, or a null QVariant when there is no row.
    QVariant scalar(const QString &sql, const QList<QVariant> &params = {}) const;

    // The parameter's text as the server receives it.
    static QByteArray parameterText(const QVariant &value);

    pg_conn *handle() const { return m_conn.get(); }

private:
    [[noreturn]] void raise(const QString &what) const;

    struct Finish {
        void operator()(pg_conn *conn) const;
    };
    std::unique_ptr<pg_conn, Finish> m_conn;
};
