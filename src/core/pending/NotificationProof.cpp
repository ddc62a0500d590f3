/*
 * Writes what a run's files prove in one transaction, facility by facility, pairing each facility
 * of the outcome with the ledger key at the same index. A facility without a written file only has
 * its waiting rows marked failed through PendingNotifications. A written one settles its waiting
 * saves, stamps first arrivals, then stamps the departures its file leaves out.
 */
#include "pending/NotificationProof.h"

#include "db/Database.h"
#include "db/SqlDialect.h"
#include "db/Transaction.h"
#include "db/Statement.h"
#include "notify/ExportOutcome.h"
#include "pending/PendingNotifications.h"
#include "pending/RegisterMoment.h"

#include <QSet>

namespace {

// Only saves recorded at or before the run's start are settled, so a save made after the run began
// keeps waiting for the next file; the error of an earlier attempt is cleared.
void settleWaiting(Database &db, const FacilityDelivery &facility, qint64 ledgerKey, const QString &startedAt)
{
    db.execute(QStringLiteral("UPDATE BEKLEYENBILDIRIM SET _IDBILDIRIMLER=:bildirim,HATA=NULL WHERE "
                              "_IDBILDIRIMLER IS NULL AND _IDTESISLER=:tesis AND KAYITTARIH<=:baslangic"),
               {{QStringLiteral("bildirim"), ledgerKey},
                {QStringLiteral("tesis"), facility.facilityId},
                {QStringLiteral("baslangic"), startedAt}});
}

void proveArrivals(Database &db, const FacilityDelivery &facility, qint64 ledgerKey, const QString &onDisk)
{
    // Ensures a proof row exists, then stamps the key and on-disk moment only where no key is
    // recorded yet, so a guest carried by many files keeps her first; both statements are prepared
    // once and reset for each guest.
    Statement add(db, db.dialect().insertUnlessPresent(QStringLiteral("MISAFIRBILDIRIM"), QStringLiteral("_IDMISAFIR"),
                                                       QStringLiteral(":misafir")));
    Statement first(db, QStringLiteral("UPDATE MISAFIRBILDIRIM SET _IDBILDIRIMLER=:bildirim,BILDIRIMTARIH=:zaman "
                                       "WHERE _IDMISAFIR=:misafir AND _IDBILDIRIMLER IS NULL"));
    for (const qint64 guest : facility.guestIds) {
        add.reset();
        add.bind(QStringLiteral("misafir"), guest);
        add.step();
        first.reset();
        first.bind(QStringLiteral("misafir"), guest);
        first.bind(QStringLiteral("bildirim"), ledgerKey);
        first.bind(QStringLiteral("zaman"), onDisk);
        first.step();
    }
}

// The departures saved before the run whose guest this file of her facility code leaves out.
void proveDepartures(Database &db, const FacilityDelivery &facility, qint64 ledgerKey, const QString &startedAt,
                     const QString &onDisk)
{
    // The block ends the reading statement before any update writes to MISAFIRBILDIRIM.
    QList<qint64> departed;
    {
        Statement candidates(db, QStringLiteral(
            "SELECT P._IDMISAFIR FROM MISAFIRBILDIRIM P INNER JOIN MISAFIR M ON M.IDMISAFIR=P._IDMISAFIR "
            "INNER JOIN ODAEV O ON O.IDODAEV=M._IDODAEV INNER JOIN TESISLER T ON T.IDTESISLER=O._IDTESISLER "
            "WHERE P.CIKIS_IDBILDIRIMLER IS NULL AND P.CIKISKAYITTARIH IS NOT NULL AND P.CIKISKAYITTARIH<=:baslangic "
            "AND T.TESISKODU=:kod"));
        candidates.bind(QStringLiteral("baslangic"), startedAt);
        candidates.bind(QStringLiteral("kod"), facility.code);
        // Candidates match by facility code, not facility id, and a departure counts only when
        // this file omits the guest.
        const QSet<qint64> inFile(facility.guestIds.cbegin(), facility.guestIds.cend());
        while (candidates.step()) {
            const qint64 guest = candidates.columnValue(0).toLongLong();
            if (!inFile.contains(guest))
                departed << guest;
        }
    }
    Statement prove(db, QStringLiteral("UPDATE MISAFIRBILDIRIM SET CIKIS_IDBILDIRIMLER=:bildirim,CIKISBILDIRIMTARIH=:zaman "
                                       "WHERE _IDMISAFIR=:misafir"));
    for (const qint64 guest : std::as_const(departed)) {
        prove.reset();
        prove.bind(QStringLiteral("misafir"), guest);
        prove.bind(QStringLiteral("bildirim"), ledgerKey);
        prove.bind(QStringLiteral("zaman"), onDisk);
        prove.step();
    }
}

} // namespace

void NotificationProof::record(Database &db, const ExportOutcome &outcome, const QList<qint64> &ledgerKeys)
{
    // A file for another day (the export window can write one for last week) tells the clients
    // nothing about today's saves and notifies no one today.
    if (outcome.facilities.isEmpty() || outcome.moment.date() != outcome.startedAt.date())
        return;
    // The run's start bounds which saves and departures this run can answer for; onDisk is the
    // proof moment stamped on guests.
    const QString startedAt = RegisterMoment::text(outcome.startedAt);
    // The run flushed its files before it returned: they are on disk from now on.
    const QString onDisk = RegisterMoment::text(QDateTime::currentDateTime());
    Transaction transaction(db);
    for (qsizetype i = 0; i < outcome.facilities.size(); ++i) {
        const FacilityDelivery &facility = outcome.facilities.at(i);
        // QList::value gives 0 when ledgerKeys has no entry at this index.
        const qint64 ledgerKey = ledgerKeys.value(i);
        if (!facility.written) {
            // A failed facility's rows get the current moment as their attempt, inside the same
            // transaction.
            PendingNotifications::markFailed(db, {facility.facilityId}, facility.reason, QDateTime::currentDateTime());
            continue;
        }
        settleWaiting(db, facility, ledgerKey, startedAt);
        proveArrivals(db, facility, ledgerKey, onDisk);
        proveDepartures(db, facility, ledgerKey, startedAt, onDisk);
    }
    transaction.commit();
}
