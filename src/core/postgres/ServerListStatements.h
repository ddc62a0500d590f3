#pragma once
#include "data/ListStatements.h"

#include <QString>

// The statements of the guest lists and of the export's present guests as the server register
// runs them, each beside the embedded register's text it stands for (the lists' texts are kept in
// ListStatements, which chooses them by the register's engine). They give the same rows in
// the same order with the same values; what had to be written differently, and why:
//   - "GROUP BY IDMISAFIR" over "SELECT *" of three joined tables: the server lists the joined
//     tables' keys too (each is one row per stay, so the groups are the same);
//   - an ascending order of a column that may be NULL (a stay without room): the server puts
//     NULL last unless told NULLS FIRST, the embedded engine puts it first;
//   - the date functions date(), time(), datetime() and date(x,'-1 day'): the server functions
//     of ServerFunctions, which read the stored texts the same way;
//   - the index hints (INDEXED BY) and the added index conditions: the server chooses its
//     indexes itself, so the plain texts are given.
class ServerListStatements {
public:
    // The guest list (ListStatements::kGuestList) and its static filter "present today"
    // (TFrameMisafirler::kKonaklayanlar).
    static QString guestList();
    static constexpr const char *kPresentTodayEmbedded = ListStatements::kPresentToday;
    static QString presentToday();

    // The check-out list (ListStatements::kCheckOutList) and its moment condition with ":tarih" a
    // date and time (TFormMisafirCikis::kStaticFilter).
    static QString checkOutList();
    static constexpr const char *kCheckOutMomentEmbedded = ListStatements::kCheckOutMoment;
    static QString checkOutMoment();

    // The export window's day list (ListStatements::kExportDayList) and its day condition with
    // ":tarih" a date (TFormXmlKaydet's day condition).
    static QString exportDayList();
    static constexpr const char *kExportDayEmbedded =
        "(:tarih BETWEEN GELISTARIH AND COALESCE(DATE(AYRILISTARIH,'-1 day'),:tarih)) OR GELISTARIH=:tarih";
    static QString exportDay();

    // Every present guest of an active facility on the day ":tarih" with the facility's code, in
    // key order (the export's PresentGuestsByCode).
    static constexpr const char *kPresentGuestsEmbedded =
        "SELECT TESISLER.TESISKODU,MISAFIR.IDMISAFIR FROM TESISLER CROSS JOIN ODAEV CROSS JOIN MISAFIR "
        "WHERE TESISLER.IDTESISLER=ODAEV._IDTESISLER AND ODAEV.IDODAEV=MISAFIR._IDODAEV AND "
        "TESISLER.TESISAKTIF=1 AND ((:tarih BETWEEN GELISTARIH AND "
        "COALESCE(DATE(AYRILISTARIH,'-1 day'),:tarih)) OR GELISTARIH=:tarih) ORDER BY MISAFIR.IDMISAFIR";
    static QString presentGuests();
};
