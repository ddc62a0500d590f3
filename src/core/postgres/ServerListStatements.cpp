#include "postgres/ServerListStatements.h"

#include "data/ListStatements.h"

namespace {

QString withJoinedKeysGrouped(QString sql)
{
    sql.replace(QStringLiteral("GROUP BY IDMISAFIR\n"), QStringLiteral("GROUP BY IDMISAFIR,ODAEV.IDODAEV,TESISLER.IDTESISLER\n"));
    return sql;
}

QString withNullsFirst(QString sql)
{
    sql.replace(QStringLiteral("ORDER BY TESISADI,ODAEVNO,"), QStringLiteral("ORDER BY TESISADI NULLS FIRST,ODAEVNO NULLS FIRST,"));
    return sql;
}

// The server's day of a stored text, as the embedded engine's date() gives it.
const char *const kTodayServer = "to_char(statement_timestamp(),'YYYY-MM-DD')";

} // namespace

QString ServerListStatements::guestList()
{
    return withJoinedKeysGrouped(QString::fromLatin1(ListStatements::kGuestList));
}

QString ServerListStatements::presentToday()
{
    return QStringLiteral("((%1 BETWEEN GELISTARIH AND COALESCE(AYRILISTARIH,%1)) OR GELISTARIH=%1)")
        .arg(QLatin1String(kTodayServer));
}

QString ServerListStatements::checkOutList()
{
    return withNullsFirst(withJoinedKeysGrouped(QString::fromLatin1(ListStatements::kCheckOutList)));
}

QString ServerListStatements::checkOutMoment()
{
    return QStringLiteral(
        "SELVANE_DATETIME_TEXT(:tarih) BETWEEN SELVANE_DATETIME_TEXT(SELVANE_DATE_TEXT(GELISTARIH) || ' ' || "
        "SELVANE_TIME_TEXT(GELISSAAT)) AND SELVANE_DATETIME_TEXT(CASE WHEN AYRILISTARIH IS NOT NULL THEN "
        "(SELVANE_DATE_TEXT(AYRILISTARIH) || ' ' || SELVANE_TIME_TEXT(COALESCE(AYRILISSAAT,:tarih))) ELSE :tarih END)");
}

QString ServerListStatements::exportDayList()
{
    return withNullsFirst(withJoinedKeysGrouped(QString::fromLatin1(ListStatements::kExportDayList)));
}

QString ServerListStatements::exportDay()
{
    return QStringLiteral("(:tarih BETWEEN GELISTARIH AND COALESCE(to_char(SELVANE_MOMENT(AYRILISTARIH) - interval '1 day',"
                          "'YYYY-MM-DD'),:tarih)) OR GELISTARIH=:tarih");
}

QString ServerListStatements::presentGuests()
{
    return QStringLiteral(
        "SELECT TESISLER.TESISKODU,MISAFIR.IDMISAFIR FROM TESISLER CROSS JOIN ODAEV CROSS JOIN MISAFIR "
        "WHERE TESISLER.IDTESISLER=ODAEV._IDTESISLER AND ODAEV.IDODAEV=MISAFIR._IDODAEV AND "
        "TESISLER.TESISAKTIF=1 AND ((:tarih BETWEEN GELISTARIH AND "
        "COALESCE(to_char(SELVANE_MOMENT(AYRILISTARIH) - interval '1 day','YYYY-MM-DD'),:tarih)) OR GELISTARIH=:tarih) "
        "ORDER BY MISAFIR.IDMISAFIR");
}
