#pragma once
#include <QString>

class Database;

// The statements of the three guest lists (guest list, check-out, export window's day list) for
// one register. Each list has the text it has always had; where this register's schema makes a
// text exist that gives exactly the same rows, columns and order but lets the engine find the
// rows by key or by index, that text is given instead. Every text keeps the macros
// "&staticfilter", "&filter" and "&having" and the parameter ":tarih" of its window.
//
// On the server register (SqlDialect::runsServerTexts) each list and static filter is the
// server's text, written beside the embedded one in ListStatements.cpp; both give the same rows
// in the same order with the same values.
class ListStatements {
public:
    // The windows' static filters as the embedded register runs them: the guests staying today
    // (the guest list's "Konaklayanlar"), the moment condition of the check-out list with
    // ":tarih" a date and time (a missing departure time counts as the time of day of :tarih, a
    // missing departure date as :tarih itself; a stay without arrival time is never listed).
    static constexpr const char *kPresentToday =
        "((DATE('now','localtime') BETWEEN GELISTARIH AND COALESCE(AYRILISTARIH,DATE('now','localtime'))) "
        "OR GELISTARIH=DATE('now','localtime'))";
    static constexpr const char *kCheckOutMoment =
        "DATETIME(:tarih) BETWEEN datetime(date(GELISTARIH) || \" \" || time(GELISSAAT)) AND "
        "datetime(CASE WHEN AYRILISTARIH IS NOT NULL THEN (DATE(AYRILISTARIH) || ' ' || "
        "TIME(COALESCE(AYRILISSAAT,:tarih))) ELSE :tarih END)";

    // The texts as the windows write them.
    static constexpr const char *kGuestList =
        "SELECT * FROM MISAFIR LEFT JOIN ODAEV ON ODAEV.IDODAEV=MISAFIR._IDODAEV LEFT JOIN TESISLER ON "
        "TESISLER.IDTESISLER=ODAEV._IDTESISLER\n"
        "WHERE (&staticfilter) AND (&filter)\n"
        "GROUP BY IDMISAFIR\n"
        "HAVING (&having)\n"
        "ORDER BY (CASE WHEN _IDODAEV IS NULL THEN 1 ELSE 0 END),IDMISAFIR DESC";
    static constexpr const char *kCheckOutList =
        "SELECT * FROM MISAFIR LEFT JOIN ODAEV ON ODAEV.IDODAEV=MISAFIR._IDODAEV LEFT JOIN TESISLER ON "
        "TESISLER.IDTESISLER=ODAEV._IDTESISLER\n"
        "WHERE (&staticfilter) AND (&filter)\n"
        "GROUP BY IDMISAFIR\n"
        "HAVING (&having)\n"
        "ORDER BY TESISADI,ODAEVNO,IDMISAFIR DESC";
    static constexpr const char *kExportDayList =
        "SELECT * FROM MISAFIR INNER JOIN ODAEV ON ODAEV.IDODAEV=MISAFIR._IDODAEV INNER JOIN TESISLER ON "
        "TESISLER.IDTESISLER=ODAEV._IDTESISLER\n"
        "WHERE (&staticfilter) AND (&filter) AND TESISLER.TESISAKTIF=1\n"
        "GROUP BY IDMISAFIR\n"
        "HAVING (&having)\n"
        "ORDER BY TESISADI,ODAEVNO,IDMISAFIR DESC";

    // The index of the creation script on each stay's room, arrival and departure: the day lists
    // read the stays' days from it alone.
    static constexpr const char *kStayDaysIndex = "_IDODAEV_TARIH_index";

    // Reads the schema of the open register once. Without an open connection, or when the
    // schema cannot be read, every list keeps its own text.
    explicit ListStatements(const Database *db);

    // The guest list, for both choices of "Göster" and every filter.
    QString guestList() const;
    // The check-out list; its static filter is the moment condition with ":tarih" a date and time.
    QString checkOutList() const;
    // The export window's list; its static filter is the day condition with ":tarih" a date.
    QString exportDayList() const;

    // The static filters for this register's engine: the guests staying today, the check-out
    // list's moment condition, and the export window's day condition with ":tarih" a date.
    QString presentToday() const;
    QString checkOutMoment() const;
    QString exportDay() const;

    // The server's forms of a list text of this class: the stays' groups name the joined
    // tables' keys as well (the server lets a group show only the columns of the tables whose
    // keys it names; each stay joins one room and one facility, so the groups are the same),
    // and an ascending room or facility sorts a stay without one first.
    static QString serverForm(const QString &embeddedListText);
    // The server's static filters, beside the embedded ones above.
    static QString serverPresentToday();
    static QString serverCheckOutMoment();
    static QString serverExportDay();

private:
    bool m_onServer = false;
    bool m_stayKeyIsRowKey = false;  // MISAFIR.IDMISAFIR is the AUTOINCREMENT row key
    bool m_everyStayHasRoom = false; // MISAFIR._IDODAEV is declared NOT NULL
    bool m_stayDaysIndexed = false;   // the stays' days index exists
    QString m_checkOutListByLastDay;  // in the engine's words, when both of the above hold
    QString m_exportDayListByLastDay;
};
