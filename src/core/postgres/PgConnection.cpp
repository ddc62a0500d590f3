/*
 * Wraps one libpq connection and turns every failure into a DatabaseError whose kind is chosen
 * from the server's SQLSTATE. The constructor connects, silences notices and fixes the session's
 * encoding, date style and time zone before anything else runs. Statements go through run (one
 * statement with text parameters from parameterText), runScript or runScriptForResult (several
 * statements in one PQexec), or copyIn, which streams rows escaped by copyText. scalar is run
 * reduced to its first value.
 */
#include "postgres/PgConnection.h"

#include "db/DatabaseError.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QStringList>
#include <QTimeZone>

#include <libpq-fe.h>

#include <vector>

namespace {

// The server's notices ("relation already exists, skipping") are not the operator's business.
void ignoreNotice(void *, const char *) {}

// The server's error classes (SQLSTATE) as the kinds the program's rules look at.
DatabaseErrorKind kindOfState(const char *state)
{
    // A missing state is read as empty, so it falls through to Other.
    const QByteArray code(state ? state : "");
    // Class 23 holds the integrity constraint violations.
    if (code.startsWith("23"))
        return DatabaseErrorKind::Constraint;
    // Undefined table, column, function or object, or a database that does not exist.
    if (code == "42P01" || code == "42703" || code == "42883" || code == "42704" || code == "3D000")
        return DatabaseErrorKind::MissingObject;
    // Lock not available, deadlock, serialization failure and a cancelled statement: worth another
    // try later.
    if (code == "55P03" || code == "40P01" || code == "40001" || code == "57014")
        return DatabaseErrorKind::InUse;
    // Classes 08 (connection) and 28 (authorization).
    if (code.startsWith("08") || code.startsWith("28"))
        return DatabaseErrorKind::CannotOpen;
    // A write in a read-only transaction, or class 53 (insufficient resources).
    if (code == "25006" || code.startsWith("53"))
        return DatabaseErrorKind::CannotWrite;
    if (code.startsWith("XX"))
        return DatabaseErrorKind::Corrupt;
    return DatabaseErrorKind::Other;
}

[[noreturn]] void raiseResultError(const pg_result *result)
{
    const QString primary = QString::fromUtf8(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY));
    const char *state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    // The register's own triggers raise Turkish sentences for the operator; they go as they are.
    if (state && qstrcmp(state, "P0001") == 0)
        throw DatabaseError(primary, kindOfState(state));
    // The severity goes first, as the server writes its messages ("ERROR:  ..."): the operator's
    // Turkish sentence is chosen by it for any other message of the server.
    throw DatabaseError(QString::fromUtf8(PQresultErrorField(result, PG_DIAG_SEVERITY_NONLOCALIZED)) + QStringLiteral(":  ") + primary,
                        kindOfState(state));
}

} // namespace

void PgConnection::Finish::operator()(pg_conn *conn) const
{
    PQfinish(conn);
}

PgConnection::PgConnection(const QString &connectionString)
    : m_conn(PQconnectdb(connectionString.toUtf8().constData()))
{
    // PQconnectdb gives no connection object only when it cannot allocate one.
    if (!m_conn)
        throw DatabaseError(QStringLiteral("out of memory"), DatabaseErrorKind::CannotOpen);
    // libpq's message ends in a newline, which trimmed() takes off.
    if (PQstatus(m_conn.get()) != CONNECTION_OK)
        throw DatabaseError(QString::fromUtf8(PQerrorMessage(m_conn.get())).trimmed(), DatabaseErrorKind::CannotOpen);
    // Installed before the settings below run, so that their notices are dropped as well.
    PQsetNoticeProcessor(m_conn.get(), ignoreNotice, nullptr);
    runScript(QStringLiteral("SET client_encoding TO 'UTF8'; SET DateStyle TO 'ISO, YMD'; "
                             "SET standard_conforming_strings TO on; SET client_min_messages TO warning"));
    // "Today" and "now" in statements are the desk's local day and time, as with the embedded
    // register, whatever zone the server runs in.
    const QByteArray zone = QTimeZone::systemTimeZoneId();
    // An empty or unknown zone id leaves the server's own zone; false keeps the setting for the
    // whole session rather than one transaction.
    if (!zone.isEmpty() && QTimeZone(zone).isValid())
        run(QStringLiteral("SELECT set_config('TimeZone', $1, false)"), {QString::fromLatin1(zone)});
}

PgConnection::~PgConnection() = default;

void PgConnection::raise(const QString &what) const
{
    // A connection that has gone bad is reported as CannotOpen rather than Other.
    throw DatabaseError(what, PQstatus(m_conn.get()) == CONNECTION_OK ? DatabaseErrorKind::Other
                                                                       : DatabaseErrorKind::CannotOpen);
}

QByteArray PgConnection::parameterText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QByteArrayLiteral("1") : QByteArrayLiteral("0");
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1();
    case QMetaType::QDateTime:
        // The format writes no zone offset, so the server reads the value in the session zone set
        // by the constructor.
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1();
    case QMetaType::Double:
    case QMetaType::Float:
        // 17 significant digits give back exactly the same double when read, for example 0.1 is
        // sent as 0.10000000000000001.
        return QByteArray::number(value.toDouble(), 'g', 17);
    default:
        return value.toString().toUtf8();
    }
}

PgResult PgConnection::run(const QString &sql, const QList<QVariant> &params) const
{
    // texts holds the bytes that values points into, and is reserved to the parameter count so
    // that no push_back reallocates it; nulls add no text.
    std::vector<QByteArray> texts;
    std::vector<const char *> values;
    texts.reserve(params.size());
    for (const QVariant &param : params) {
        if (param.isNull()) {
            // A null pointer is how PQexecParams receives SQL NULL.
            values.push_back(nullptr);
            continue;
        }
        texts.push_back(parameterText(param));
        values.push_back(texts.back().constData());
    }
    // No parameter types, so the server infers each one from the statement; null lengths and
    // formats mean text parameters, and the final 0 asks for text results.
    PgResult result(PQexecParams(m_conn.get(), sql.toUtf8().constData(), int(values.size()), nullptr,
                                 values.data(), nullptr, nullptr, 0));
    // No result object at all means libpq itself failed (memory or a lost connection).
    if (!result.isValid())
        raise(QString::fromUtf8(PQerrorMessage(m_conn.get())).trimmed());
    const ExecStatusType status = PQresultStatus(result.handle());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        raiseResultError(result.handle());
    return result;
}

void PgConnection::runScript(const QString &script) const
{
    runScriptForResult(script);
}

PgResult PgConnection::runScriptForResult(const QString &script) const
{
    // PQexec takes several statements separated by semicolons and hands back the result of the
    // last one.
    PgResult result(PQexec(m_conn.get(), script.toUtf8().constData()));
    if (!result.isValid())
        raise(QString::fromUtf8(PQerrorMessage(m_conn.get())).trimmed());
    const ExecStatusType status = PQresultStatus(result.handle());
    // A script that is empty or holds only comments gives an empty-query status, which is not an
    // error.
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_EMPTY_QUERY)
        raiseResultError(result.handle());
    return result;
}

QVariant PgConnection::scalar(const QString &sql, const QList<QVariant> &params) const
{
    const PgResult result = run(sql, params);
    if (result.rowCount() == 0 || result.columnCount() == 0)
        return {};
    return result.value(0, 0);
}

QByteArray PgConnection::copyText(const QVariant &value)
{
    if (value.isNull())
        return QByteArrayLiteral("\\N");
    const QByteArray text = parameterText(value);
    QByteArray escaped;
    escaped.reserve(text.size());
    // Each byte is escaped on its own, so a value "a<tab>b" becomes "a\tb" and a backslash becomes
    // two.
    for (const char c : text) {
        switch (c) {
        case '\\':
            escaped += "\\\\";
            break;
        case '\t':
            escaped += "\\t";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\r':
            escaped += "\\r";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

void PgConnection::copyIn(const QString &table, const QStringList &columns, const QByteArray &rows) const
{
    // The table and column names are put into the command as given, unquoted.
    PgResult start(PQexec(m_conn.get(), QStringLiteral("COPY %1 (%2) FROM STDIN").arg(table, columns.join(u',')).toUtf8().constData()));
    if (!start.isValid())
        raise(QString::fromUtf8(PQerrorMessage(m_conn.get())).trimmed());
    if (PQresultStatus(start.handle()) != PGRES_COPY_IN)
        raiseResultError(start.handle());
    // All rows go in one call; 1 means libpq accepted the data or the end marker.
    if (PQputCopyData(m_conn.get(), rows.constData(), int(rows.size())) != 1 || PQputCopyEnd(m_conn.get(), nullptr) != 1)
        raise(QString::fromUtf8(PQerrorMessage(m_conn.get())).trimmed());
    // The answer of the COPY, then the end of the command.
    bool failed = false;
    QString failure;
    DatabaseErrorKind kind = DatabaseErrorKind::Other;
    // The connection is not usable for another command until every pending result has been read,
    // so the loop drains them all even after a failure.
    while (pg_result *raw = PQgetResult(m_conn.get())) {
        PgResult result(raw);
        // Only the first failure is kept, because later results only follow from it.
        if (PQresultStatus(raw) != PGRES_COMMAND_OK && !failed) {
            failed = true;
            failure = QString::fromUtf8(PQresultErrorField(raw, PG_DIAG_MESSAGE_PRIMARY));
            kind = kindOfState(PQresultErrorField(raw, PG_DIAG_SQLSTATE));
        }
    }
    if (failed)
        throw DatabaseError(failure, kind);
}
