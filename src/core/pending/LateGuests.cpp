/*
 * Finds the present guests of active facilities whose proof row holds no ledger key and who have
 * been owed a file for at least the threshold, oldest first, and renders them as one line of text;
 * owedSinceSql exposes the owed rule as an expression.
 */
#include "pending/LateGuests.h"

#include "db/Database.h"
#include "db/Statement.h"
#include "pending/RegisterMoment.h"
#include "presence/PresentOnDay.h"

#include <QStringList>

namespace {

// The scalar MAX takes the later of two texts: the proof row's save moment (or the typed arrival
// date and time, midnight when the time is NULL, when no save moment is recorded) and midnight of
// the arrival day, so a stay saved the evening before arrival is owed from arrival-day midnight.
const char *const kOwedSince =
    "MAX(COALESCE(P.KAYITTARIH,M.GELISTARIH||' '||COALESCE(M.GELISSAAT,'00:00:00.000')),M.GELISTARIH||' 00:00:00.000')";

} // namespace

QString LateGuests::owedSinceSql()
{
    return QString::fromLatin1(kOwedSince);
}

QList<LateGuests::Guest> LateGuests::find(Database &db, const QDateTime &now, int thresholdMinutes)
{
    Statement late(db, QStringLiteral(
        "SELECT M.IDMISAFIR,T.TESISADI,O.ODAEVNO,TRIM(COALESCE(M.ADI,'')||' '||COALESCE(M.SOYADI,'')),%1 AS BORC "
        "FROM TESISLER T CROSS JOIN ODAEV O CROSS JOIN MISAFIR M LEFT JOIN MISAFIRBILDIRIM P ON P._IDMISAFIR=M.IDMISAFIR "
        "WHERE T.IDTESISLER=O._IDTESISLER AND O.IDODAEV=M._IDODAEV AND T.TESISAKTIF=1 AND "
        "%2 AND P._IDBILDIRIMLER IS NULL AND %1<=:sinir ORDER BY BORC, M.IDMISAFIR")
                              .arg(owedSinceSql(), PresentOnDay::condition(QStringLiteral(":tarih"), QStringLiteral("M"))));
    late.bind(QStringLiteral("tarih"), RegisterMoment::day(now.date()));
    // With a threshold of 30 at 10:45, a guest owed since 10:15:00 or earlier is listed.
    late.bind(QStringLiteral("sinir"), RegisterMoment::text(now.addSecs(-60LL * thresholdMinutes)));
    QList<Guest> guests;
    while (late.step())
        guests << Guest{late.columnValue(0).toLongLong(), late.columnValue(1).toString(), late.columnValue(2).toString(),
                        late.columnValue(3).toString(), RegisterMoment::parse(late.columnValue(4).toString())};
    return guests;
}

QString LateGuests::describe(const QList<Guest> &guests, const QDateTime &now, int named)
{
    QStringList parts;
    for (qsizetype i = 0; i < guests.size() && i < named; ++i) {
        const Guest &guest = guests.at(i);
        // An unreadable owed moment is shown as 0 minutes.
        const qint64 minutes = guest.owedSince.isValid() ? guest.owedSince.secsTo(now) / 60 : 0;
        parts << QStringLiteral("Oda %1 %2 (%3, %4 dakikadır)").arg(guest.room, guest.name, guest.facilityName).arg(minutes);
    }
    if (guests.size() > named)
        parts << QStringLiteral("ve %1 misafir daha").arg(guests.size() - named);
    return parts.join(QStringLiteral(", "));
}
