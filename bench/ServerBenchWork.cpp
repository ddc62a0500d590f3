/*
 * Times the opening of a list, a sorted title click and the day's export against a register chosen
 * by a "sqlite:" or "pg:" prefix, and builds the psql scripts for the same work. Each timed entry
 * opens its own Database through openRegister and drives a Query prepared from one of two text
 * sets: the program's statements from ListStatements, or those of ServerListStatements. On a pg:
 * register a failing Query first retries with the server's texts, then falls back to a bare
 * Statement stepped over the first kFirstRows rows. The note of each Measurement records which
 * path ran. The psql helpers expand the macros and put :tarih in as a literal themselves, because
 * psql gets plain text.
 */
#include "ServerBenchWork.h"

#include "PeakMemory.h"
#include "TurkishLocaleScope.h"
#include "WorkClock.h"

#include "data/ListStatements.h"
#include "db/AppError.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Statement.h"
#include "db/StoredValue.h"
#include "notice/TransientMessage.h"
#include "notify/XmlKaydet.h"
#include "postgres/PgEngineConnection.h"
#include "postgres/ServerListStatements.h"

#include <QDateTime>
#include <QDir>

namespace {

// One list's statement, the text for its staticfilter macro and the value for :tarih; programTexts
// and serverTexts accept the same list names, so either set can stand in for the other.
struct ListTexts {
    QString sql;
    QString staticFilter;
    QVariant tarih; // null when the list has no :tarih
};

// The texts the program's windows give the list on this register.
ListTexts programTexts(Database &db, const QString &list, const QDateTime &moment)
{
    // The program's texts are read through the open database, while serverTexts needs none.
    const ListStatements statements(&db);
    // "all" puts "1" in the static filter, a condition every row meets.
    if (list == QLatin1String("all"))
        return {statements.guestList(), QStringLiteral("1"), {}};
    if (list == QLatin1String("present"))
        return {statements.guestList(), statements.presentToday(), {}};
    // checkout binds the full date-time text of the moment, while exportday below binds only its
    // date.
    if (list == QLatin1String("checkout"))
        return {statements.checkOutList(), statements.checkOutMoment(),
                StoredValue::dateTimeText(moment)};
    if (list == QLatin1String("exportday"))
        return {statements.exportDayList(), statements.exportDay(), StoredValue::dateText(moment.date())};
    // An unknown name throws before any SQL is set, so a mistyped list argument fails the measure
    // instead of opening some other list.
    throw AppError(QStringLiteral("Unknown list '%1'").arg(list));
}

// The server's texts of the same lists, kept side by side with the embedded ones.
ListTexts serverTexts(const QString &list, const QDateTime &moment)
{
    if (list == QLatin1String("all"))
        return {ServerListStatements::guestList(), QStringLiteral("1"), {}};
    if (list == QLatin1String("present"))
        return {ServerListStatements::guestList(), ServerListStatements::presentToday(), {}};
    if (list == QLatin1String("checkout"))
        return {ServerListStatements::checkOutList(), ServerListStatements::checkOutMoment(),
                StoredValue::dateTimeText(moment)};
    if (list == QLatin1String("exportday"))
        return {ServerListStatements::exportDayList(), ServerListStatements::exportDay(),
                StoredValue::dateText(moment.date())};
    throw AppError(QStringLiteral("Unknown list '%1'").arg(list));
}

// The filter and having macros get "1", which filters nothing, so staticfilter alone narrows the
// rows. tarih is bound only when it is set, because a list without :tarih has no parameter to take
// it.
void prepareList(Query &query, const ListTexts &texts)
{
    query.setRowWindow(true); // as the list windows read their rows
    query.setSql(texts.sql);
    query.setMacro(QStringLiteral("staticfilter"), texts.staticFilter);
    query.setMacro(QStringLiteral("filter"), QStringLiteral("1"));
    query.setMacro(QStringLiteral("having"), QStringLiteral("1"));
    if (!texts.tarih.isNull())
        query.setParam(QStringLiteral("tarih"), texts.tarih);
}

// Asks for as many more rows as make up kFirstRows (50) and reads column 0 of each, so the time
// includes reading values and not only fetching. With 30 rows loaded it asks for 20 more; a
// register with only 12 rows returns 12.
int readFirstScreen(Query &query)
{
    query.fetchMore(ServerBenchWork::kFirstRows - query.loadedCount());
    const int rows = std::min(query.loadedCount(), ServerBenchWork::kFirstRows);
    for (int row = 0; row < rows; ++row)
        query.rawValue(row, 0);
    return rows;
}

// This prefix alone decides the engine here and in openRegister.
bool onServer(const QString &target)
{
    return target.startsWith(QLatin1String("pg:"));
}

// Opens the list with the program's texts; on the server, when they fail, with the server's
// texts (noted), so that the figure is there while the program's choice is being wired.
QString openList(Query &query, Database &db, const QString &target, const QString &list, const QDateTime &moment)
{
    // The program's texts are tried first on both engines.
    prepareList(query, programTexts(db, list, moment));
    try {
        query.open();
        return {};
    } catch (const AppError &error) {
        // On SQLite the error is rethrown unchanged, so both fallbacks apply only to the server.
        if (!onServer(target))
            throw;
        // The failed query is closed before its SQL, macros and parameter are replaced for the
        // second attempt; if that open also fails, the error goes to the caller.
        query.close();
        prepareList(query, serverTexts(list, moment));
        query.open();
        // The note keeps the first 80 characters of the original error; the empty string returned
        // above means the program's texts opened.
        return QStringLiteral(", server text (program's failed: %1)").arg(error.originalText().left(80));
    }
}

// Makes a SQL string literal by doubling each single quote: O'Brien becomes 'O''Brien'.
QString quoted(const QString &text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// Here a Query without a database serves only to expand macros. The conditions are "true" rather
// than "1" because PostgreSQL does not take an integer as a WHERE or HAVING condition. For the
// same reason the last step turns every "(1)" left in the text into "(true)".
QString expandedForPsql(const ListTexts &texts)
{
    Query query(nullptr);
    query.setSql(texts.sql);
    query.setMacro(QStringLiteral("staticfilter"), texts.staticFilter);
    query.setMacro(QStringLiteral("filter"), QStringLiteral("true"));
    query.setMacro(QStringLiteral("having"), QStringLiteral("true"));
    QString sql = query.expandedSql();
    if (!texts.tarih.isNull())
        sql.replace(QStringLiteral(":tarih"), quoted(texts.tarih.toString()));
    return sql.replace(QStringLiteral("(1)"), QStringLiteral("(true)"));
}

// Unlike expandedForPsql this keeps "1" and leaves :tarih as a named parameter, for a Statement to
// bind.
QString expandedForStatement(const ListTexts &texts)
{
    Query query(nullptr);
    query.setSql(texts.sql);
    query.setMacro(QStringLiteral("staticfilter"), texts.staticFilter);
    query.setMacro(QStringLiteral("filter"), QStringLiteral("1"));
    query.setMacro(QStringLiteral("having"), QStringLiteral("1"));
    return query.expandedSql();
}

// The list's statement alone, prepared and stepped through its first screen: the path left when
// the list windows' keyed reading fails on the server.
int stepFirstRows(Database &db, const ListTexts &texts)
{
    Statement statement(db, expandedForStatement(texts));
    if (!texts.tarih.isNull())
        statement.bind(QStringLiteral("tarih"), texts.tarih);
    int rows = 0;
    // The count is tested first, so step is not called again once 50 rows have been read.
    while (rows < ServerBenchWork::kFirstRows && statement.step())
        ++rows;
    return rows;
}

// simplified folds a multi-line server error into single spaces, so the note stays on one line; 70
// characters are kept.
QString shortError(const AppError &error)
{
    return error.originalText().simplified().left(70);
}

} // namespace

// The four names that programTexts and serverTexts accept.
QStringList ServerBenchWork::lists()
{
    return {QStringLiteral("all"), QStringLiteral("present"), QStringLiteral("checkout"), QStringLiteral("exportday")};
}

// "pg:" is followed by a connection string, from the fourth character on; "sqlite:" is followed by
// a file path, from the eighth. Any other target throws and names itself in the message.
std::unique_ptr<Database> ServerBenchWork::openRegister(const QString &target)
{
    auto db = std::make_unique<Database>();
    if (onServer(target))
        db->open(std::make_unique<PgEngineConnection>(target.mid(3)), QStringLiteral("sunucu"));
    else if (target.startsWith(QLatin1String("sqlite:")))
        db->open(target.mid(7));
    else
        throw AppError(QStringLiteral("A register is sqlite:FILE or pg:CONNECTION, not '%1'").arg(target));
    return db;
}

// The register is opened and the moment taken before the clock starts, so only opening the list
// and reading its first screen are timed, fallbacks included.
Measurement ServerBenchWork::firstScreen(const QString &target, const QString &list)
{
    const TurkishLocaleScope collation;
    const auto db = openRegister(target);
    const QDateTime moment = QDateTime::currentDateTime();
    PeakMemory::restart();
    const WorkClock clock;
    QString note;
    int rows = 0;
    try {
        Query query(db.get());
        // On a pg: register, a failure of both text sets in openList, or of readFirstScreen, lands
        // in the catch below.
        note = openList(query, *db, target, list, moment);
        rows = readFirstScreen(query);
    } catch (const AppError &error) {
        if (!onServer(target))
            throw;
        // The windows' keyed reading failed on the server: the list's statement alone instead.
        note = QStringLiteral(", Statement path (Query failed: %1)").arg(shortError(error));
        try {
            // Program texts first, then the server's; if the server's texts fail as well, the
            // error leaves the measure.
            rows = stepFirstRows(*db, programTexts(*db, list, moment));
        } catch (const AppError &) {
            rows = stepFirstRows(*db, serverTexts(list, moment));
            note += QStringLiteral(", server text");
        }
    }
    // The clock stops before the note is built. A note reads, for example, "50 rows" or "50 rows,
    // server text (program's failed: …)".
    Measurement result = clock.stop();
    result.note = QStringLiteral("%1 rows%2").arg(rows).arg(note);
    return result;
}

// Opens "all" and reads its first screen untimed, then times only the sort and the re-read of the
// first screen. The note gives the sorted column's value in the first row, which shows whether the
// order took effect.
Measurement ServerBenchWork::titleClick(const QString &target, const QString &column)
{
    const TurkishLocaleScope collation;
    const auto db = openRegister(target);
    try {
        Query query(db.get());
        const QString textNote = openList(query, *db, target, QStringLiteral("all"), QDateTime::currentDateTime());
        readFirstScreen(query); // the list is on the screen before the title is clicked
        const WorkClock clock;
        query.setSortOrder(column + QStringLiteral(":A"));
        const int rows = readFirstScreen(query);
        Measurement result = clock.stop();
        result.note = QStringLiteral("%1 rows, first %2 %3%4")
                          .arg(rows)
                          .arg(column, query.rawValue(0, query.columnOf(column)).toString(), textNote);
        return result;
    } catch (const AppError &error) {
        if (!onServer(target))
            throw;
        // What the keyed reading does, by hand: every key in the clicked order (Turkish, case
        // ignored, ties in the list's order), then the first screen's rows by key.
        const WorkClock clock;
        QStringList firstKeys;
        qint64 keys = 0;
        {
            // The column name is pasted into the SQL as it is. Ties are broken by IDMISAFIR DESC,
            // and every key is read, because this full pass is the part that grows.
            Statement ordered(*db, QStringLiteral("SELECT IDMISAFIR FROM MISAFIR ORDER BY %1 COLLATE turkce, "
                                                  "IDMISAFIR DESC").arg(column));
            while (ordered.step()) {
                // keys counts every row while only the first 50 are kept: a register of 1200
                // guests gives keys 1200 and 50 in firstKeys.
                if (keys++ < kFirstRows)
                    firstKeys << QString::number(ordered.columnValue(0).toLongLong());
            }
        }
        // The server's "all" text is cut before its "\nGROUP BY", and an IN list of the kept keys
        // is appended, so only the first screen's rows are read.
        const QString list = expandedForStatement(serverTexts(QStringLiteral("all"), QDateTime::currentDateTime()));
        Statement rows(*db, QStringLiteral("%1 AND IDMISAFIR IN (%2)").arg(list.left(list.indexOf(QStringLiteral("\nGROUP BY"))),
                                                                         firstKeys.join(QLatin1Char(','))));
        int read = 0;
        while (rows.step())
            ++read;
        Measurement result = clock.stop();
        result.note = QStringLiteral("%1 keys, %2 rows, Statement path (Query failed: %3)").arg(keys).arg(read).arg(shortError(error));
        return result;
    }
}

// Creates akbs and jkbs under the current folder, points the two folder columns of AYAR row 1 at
// them, then times XmlDosyalariKaydet alone. Afterwards it counts the files in both folders and
// the messages caught by the hook.
Measurement ServerBenchWork::exportDay(const QString &target)
{
    const auto db = openRegister(target);
    QDir here;
    // mkpath also succeeds when a folder already exists, so a rerun does not stop here.
    if (!here.mkpath(QStringLiteral("akbs")) || !here.mkpath(QStringLiteral("jkbs")))
        throw AppError(QStringLiteral("Cannot create the export folders"));
    db->execute(QStringLiteral("UPDATE AYAR SET AKBXMLDIZIN=:police, JKBXMLDIZIN=:gendarmerie WHERE IDAYAR=1"),
                {{QStringLiteral("police"), here.absoluteFilePath(QStringLiteral("akbs"))},
                 {QStringLiteral("gendarmerie"), here.absoluteFilePath(QStringLiteral("jkbs"))}});
    int messages = 0;
    QString firstMessage;
    // Counts every message and keeps the first one's text; the second argument is ignored.
    const ScopedMesajGosterHook hook([&](const QString &text, const QString &) {
        if (messages++ == 0)
            firstMessage = text;
    });
    const WorkClock clock;
    XmlDosyalariKaydet(*db, QDateTime::currentDateTime());
    Measurement result = clock.stop();
    const int files = int(QDir(QStringLiteral("akbs")).entryList(QDir::Files).size()
                          + QDir(QStringLiteral("jkbs")).entryList(QDir::Files).size());
    result.note = QStringLiteral("%1 files, %2 messages").arg(files).arg(messages);
    if (messages > 0)
        result.note += QStringLiteral(" (first: %1)").arg(firstMessage.left(80));
    return result;
}

// The moment pairs the given day with the current time, so checkout binds that day's date and time
// and exportday binds the day; LIMIT 50 stands for the first screen.
QString ServerBenchWork::psqlFirstScreen(const QString &list, const QDate &day)
{
    const QDateTime moment(day, QTime::currentTime());
    return expandedForPsql(serverTexts(list, moment)) + QStringLiteral(" LIMIT %1;\n").arg(kFirstRows);
}

// This is the same key pass as titleClick's fallback, so the two figures can be compared.
QString ServerBenchWork::psqlTitleClick(const QString &column)
{
    // Every key in the clicked order (Turkish, case ignored; ties in the list's own order): the
    // part of the click that grows with the register.
    return QStringLiteral("SELECT IDMISAFIR FROM MISAFIR ORDER BY %1 COLLATE turkce, IDMISAFIR DESC;\n").arg(column);
}

// Three statements: row 1 of AYAR, the present-guests text, and the guests' joined rows. The
// present-guests text is used twice, once alone and once as the subquery p that picks the
// IDMISAFIR values for the last statement, which is ordered by TESISKODU and then IDMISAFIR.
QString ServerBenchWork::psqlExport(const QDate &day)
{
    QString present = ServerListStatements::presentGuests();
    // Every :tarih becomes the day as a quoted ISO date, because psql binds no parameters.
    present.replace(QStringLiteral(":tarih"), quoted(day.toString(Qt::ISODate)));
    // The settings, the pass over the day's present guests, then their rows with the arrival's
    // date and time, as the export reads them for its files.
    return QStringLiteral("SELECT * FROM AYAR WHERE IDAYAR=1;\n") + present + QStringLiteral(";\n")
        + QStringLiteral("SELECT *, SELVANE_DATETIME_TEXT(SELVANE_DATE_TEXT(GELISTARIH) || ' ' || "
                         "SELVANE_TIME_TEXT(GELISSAAT)) FROM MISAFIR JOIN ODAEV ON IDODAEV=_IDODAEV JOIN TESISLER "
                         "ON IDTESISLER=_IDTESISLER WHERE IDMISAFIR IN (SELECT IDMISAFIR FROM (%1) p) "
                         "ORDER BY TESISKODU, IDMISAFIR;\n")
              .arg(present);
}
