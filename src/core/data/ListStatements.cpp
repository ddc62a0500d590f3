#include "data/ListStatements.h"

#include "db/ColumnCatalogue.h"
#include "db/Database.h"
#include "db/SqlDialect.h"
#include "presence/PresentOnDay.h"

#include <exception>

namespace {

// Sorting every stay by a term that is 0 for each of them only delays the first row: when no
// stay can be without a room, the newest-first order alone is the same order, and the engine
// walks the table backwards by key.
const char *const kGuestListByKey =
    "SELECT * FROM MISAFIR LEFT JOIN ODAEV ON ODAEV.IDODAEV=MISAFIR._IDODAEV LEFT JOIN TESISLER ON "
    "TESISLER.IDTESISLER=ODAEV._IDTESISLER\n"
    "WHERE (&staticfilter) AND (&filter)\n"
    "GROUP BY IDMISAFIR\n"
    "HAVING (&having)\n"
    "ORDER BY IDMISAFIR DESC";

// The last day of a stay, the day before departure. Only a departure that begins with a digit is
// read as a date ("now" is not a day of the stay). The stays' days index of the creation script
// holds the departure beside the room and the arrival, so the engine reads this from the index
// alone instead of reading every stay.
QString lastDay(const SqlDialect &dialect)
{
    return dialect.dayShifted(
        QStringLiteral("CASE WHEN %1 THEN AYRILISTARIH END").arg(dialect.startsWithDigit(QStringLiteral("AYRILISTARIH"))),
        -1);
}

QString stayDaysThroughIndex(const SqlDialect &dialect)
{
    return dialect.tableThroughIndex(QStringLiteral("MISAFIR"), QLatin1String(ListStatements::kStayDaysIndex));
}

// The moment condition lists a stay only when its departure, date and time joined, is not before
// the moment, or when it has no departure. Such a stay's last day is at most two days before
// the moment's day (a departure time of "24:00" and a departure day past the month's end move
// the joined moment forward); seven days leave room for any reading of odd dates. A departure
// that is not read as a date has no last day and is looked at by the moment condition itself.
QString checkOutListByLastDay(const SqlDialect &dialect)
{
    return QStringLiteral(
               "SELECT * FROM MISAFIR LEFT JOIN ODAEV ON ODAEV.IDODAEV=MISAFIR._IDODAEV LEFT JOIN TESISLER ON "
               "TESISLER.IDTESISLER=ODAEV._IDTESISLER\n"
               "WHERE (&staticfilter) AND (&filter) AND IDMISAFIR IN (SELECT IDMISAFIR FROM %2 "
               "WHERE %1 IS NULL OR %1>=%3)\n"
               "GROUP BY IDMISAFIR\n"
               "HAVING (&having)\n"
               "ORDER BY TESISADI,ODAEVNO,IDMISAFIR DESC")
        .arg(lastDay(dialect), stayDaysThroughIndex(dialect), dialect.dayShifted(QStringLiteral(":tarih"), -7));
}

// The day condition holds for a stay that arrives on the day, or whose last day is not before
// the day, or whose departure is not read as a date (then the day itself is taken as its last
// day). The added condition is implied by the day condition, so it removes no stay; it only
// lets the engine find the stays by index instead of reading all of them.
QString exportDayListByLastDay(const SqlDialect &dialect)
{
    return QStringLiteral(
               "SELECT * FROM MISAFIR INNER JOIN ODAEV ON ODAEV.IDODAEV=MISAFIR._IDODAEV INNER JOIN TESISLER ON "
               "TESISLER.IDTESISLER=ODAEV._IDTESISLER\n"
               "WHERE (&staticfilter) AND (&filter) AND TESISLER.TESISAKTIF=1 AND IDMISAFIR IN (SELECT IDMISAFIR "
               "FROM %2 WHERE %1 IS NULL OR %1>=:tarih OR GELISTARIH=:tarih)\n"
               "GROUP BY IDMISAFIR\n"
               "HAVING (&having)\n"
               "ORDER BY TESISADI,ODAEVNO,IDMISAFIR DESC")
        .arg(lastDay(dialect), stayDaysThroughIndex(dialect));
}

// Each row of the lists is one stay only when IDMISAFIR is the table's own row key, never NULL
// and never used twice; an engine-assigned key is allowed on nothing else. Otherwise GROUP BY
// IDMISAFIR may join stays, and which stay's values a joined row shows would depend on the
// engine's plan.
bool stayKeyIsRowKey(const ColumnCatalogue &catalogue)
{
    const auto key = catalogue.column(QStringLiteral("MISAFIR"), QStringLiteral("IDMISAFIR"));
    return key && key->engineAssignedKey;
}

bool everyStayHasRoom(const ColumnCatalogue &catalogue)
{
    const auto room = catalogue.column(QStringLiteral("MISAFIR"), QStringLiteral("_IDODAEV"));
    return room && room->notNull;
}

} // namespace

ListStatements::ListStatements(const Database *db)
{
    if (!db || !db->isOpen())
        return;
    m_onServer = db->dialect().runsServerTexts();
    try {
        const ColumnCatalogue &catalogue = db->catalogue();
        m_everyStayHasRoom = everyStayHasRoom(catalogue);
        m_stayKeyIsRowKey = stayKeyIsRowKey(catalogue);
        // Without the index the added condition would read every stay once more.
        m_stayDaysIndexed = catalogue.hasIndex(QStringLiteral("MISAFIR"), QLatin1String(kStayDaysIndex));
    } catch (const std::exception &) {
        // Without a readable schema the lists keep their own texts, which need no index.
        m_everyStayHasRoom = m_stayKeyIsRowKey = m_stayDaysIndexed = false;
    }
    if (m_stayKeyIsRowKey && m_stayDaysIndexed) {
        m_checkOutListByLastDay = checkOutListByLastDay(db->dialect());
        m_exportDayListByLastDay = exportDayListByLastDay(db->dialect());
    }
}

QString ListStatements::guestList() const
{
    const QString text = QString::fromLatin1(m_stayKeyIsRowKey && m_everyStayHasRoom ? kGuestListByKey : kGuestList);
    return m_onServer ? serverForm(text) : text;
}

QString ListStatements::checkOutList() const
{
    const QString text = m_stayKeyIsRowKey && m_stayDaysIndexed ? m_checkOutListByLastDay : QString::fromLatin1(kCheckOutList);
    return m_onServer ? serverForm(text) : text;
}

QString ListStatements::exportDayList() const
{
    const QString text = m_stayKeyIsRowKey && m_stayDaysIndexed ? m_exportDayListByLastDay : QString::fromLatin1(kExportDayList);
    return m_onServer ? serverForm(text) : text;
}

QString ListStatements::presentToday() const
{
    return m_onServer ? serverPresentToday() : QString::fromLatin1(kPresentToday);
}

QString ListStatements::checkOutMoment() const
{
    return m_onServer ? serverCheckOutMoment() : QString::fromLatin1(kCheckOutMoment);
}

QString ListStatements::exportDay() const
{
    return m_onServer ? serverExportDay() : PresentOnDay::condition();
}

QString ListStatements::serverForm(const QString &embeddedListText)
{
    QString sql = embeddedListText;
    sql.replace(QStringLiteral("GROUP BY IDMISAFIR\n"), QStringLiteral("GROUP BY IDMISAFIR,ODAEV.IDODAEV,TESISLER.IDTESISLER\n"));
    sql.replace(QStringLiteral("ORDER BY TESISADI,ODAEVNO,"), QStringLiteral("ORDER BY TESISADI NULLS FIRST,ODAEVNO NULLS FIRST,"));
    return sql;
}

// Today is the statement's moment on the desk's clock, as 'now','localtime' is one moment for a
// whole statement on the embedded engine (the server's session runs in the desk's time zone).
QString ListStatements::serverPresentToday()
{
    return QStringLiteral("((%1 BETWEEN GELISTARIH AND COALESCE(AYRILISTARIH,%1)) OR GELISTARIH=%1)")
        .arg(QStringLiteral("to_char(statement_timestamp(),'YYYY-MM-DD')"));
}

// The embedded text joins date and time with a double-quoted blank, which the embedded engine
// reads as a text and the server as a name; time() is a type's name on the server. The server
// functions of the same readings take their places.
QString ListStatements::serverCheckOutMoment()
{
    return QStringLiteral(
        "SELVANE_DATETIME_TEXT(:tarih) BETWEEN SELVANE_DATETIME_TEXT(SELVANE_DATE_TEXT(GELISTARIH) || ' ' || "
        "SELVANE_TIME_TEXT(GELISSAAT)) AND SELVANE_DATETIME_TEXT(CASE WHEN AYRILISTARIH IS NOT NULL THEN "
        "(SELVANE_DATE_TEXT(AYRILISTARIH) || ' ' || SELVANE_TIME_TEXT(COALESCE(AYRILISSAAT,:tarih))) ELSE :tarih END)");
}

QString ListStatements::serverExportDay()
{
    return PresentOnDay::condition();
}
