#include "ledger/FacilityStartDay.h"

QString FacilityStartDay::sql(const QString &facilityId)
{
    // The first arrival is read room by room, so that each room's smallest arrival comes from the
    // index on rooms and dates instead of a walk over every stay.
    const QString firstStay = QStringLiteral(
                                  "(SELECT MIN((SELECT MIN(M.GELISTARIH) FROM MISAFIR M WHERE M._IDODAEV=O.IDODAEV AND M.GELISTARIH>'')) "
                                  "FROM ODAEV O WHERE O._IDTESISLER=%1)")
                                  .arg(facilityId);
    const QString firstLedgerDay =
        QStringLiteral("(SELECT MIN(B.GUN) FROM BILDIRIMLER B WHERE B._IDTESISLER=%1)").arg(facilityId);
    // min() of two values is NULL when either is; each side stands in for the other when absent.
    return QStringLiteral("MIN(COALESCE(%1,%2),COALESCE(%2,%1))").arg(firstStay, firstLedgerDay);
}
