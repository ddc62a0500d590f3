/*
 * Gives the server forms of the guest-list statements. Most come from ListStatements, and the
 * present-guests query is assembled here around PresentOnDay's condition.
 */
#include "postgres/ServerListStatements.h"

#include "data/ListStatements.h"
#include "presence/PresentOnDay.h"

// The texts themselves live beside the embedded ones in ListStatements, which the windows read.

QString ServerListStatements::guestList()
{
    // The embedded list text is passed through ListStatements::serverForm, so both registers keep
    // a single source text.
    return ListStatements::serverForm(QString::fromLatin1(ListStatements::kGuestList));
}

QString ServerListStatements::presentToday()
{
    // The filter's server text is taken from ListStatements as it stands, with no conversion here.
    return ListStatements::serverPresentToday();
}

QString ServerListStatements::checkOutList()
{
    return ListStatements::serverForm(QString::fromLatin1(ListStatements::kCheckOutList));
}

QString ServerListStatements::checkOutMoment()
{
    return ListStatements::serverCheckOutMoment();
}

QString ServerListStatements::exportDayList()
{
    return ListStatements::serverForm(QString::fromLatin1(ListStatements::kExportDayList));
}

QString ServerListStatements::exportDay()
{
    return ListStatements::serverExportDay();
}

QString ServerListStatements::presentGuests()
{
    // The same joins and key order as kPresentGuestsEmbedded. Only the presence condition differs,
    // taken from PresentOnDay::condition().
    return QStringLiteral(
               "SELECT TESISLER.TESISKODU,MISAFIR.IDMISAFIR FROM TESISLER CROSS JOIN ODAEV CROSS JOIN MISAFIR "
               "WHERE TESISLER.IDTESISLER=ODAEV._IDTESISLER AND ODAEV.IDODAEV=MISAFIR._IDODAEV AND "
               "TESISLER.TESISAKTIF=1 AND %1 ORDER BY MISAFIR.IDMISAFIR")
        .arg(PresentOnDay::condition());
}
