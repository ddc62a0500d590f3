/*
 * Works on the BEKLEYENBILDIRIM rows whose ledger key is still NULL, which is what makes a
 * notification waiting. schedule turns them into one due moment per facility. markFailed records
 * an attempt, settleWithoutFile closes rows with key 0, addOwedByPresentGuests adds rows for
 * present guests lacking proof, and failures and waitingCount report. Every reason is cut to the
 * column width before it is written.
 */
#include "pending/PendingNotifications.h"

#include "db/Database.h"
#include "db/SqlDialect.h"
#include "db/Statement.h"
#include "pending/RegisterMoment.h"
#include "presence/PresentOnDay.h"

#include <algorithm>

namespace {

// The width the column declares.
constexpr int kReasonWidth = 255;

// One row per facility: the first and last waiting save and the latest failed attempt, each as a
// moment text.
const char *const kScheduleSql =
    "SELECT _IDTESISLER,MIN(KAYITTARIH),MAX(KAYITTARIH),MAX(DENEMETARIH) FROM BEKLEYENBILDIRIM "
    "WHERE _IDBILDIRIMLER IS NULL GROUP BY _IDTESISLER";

// The stays walked from the facilities through the rooms, so that the index on room and dates
// finds the present ones.
QString owedSql()
{
    // Each inserted row carries reason 'G' and now as its save moment. The NOT EXISTS skips a
    // guest with any row, settled or waiting, recorded since the day began, because the day text
    // sorts before every moment of that day. Repeated calls on one day therefore add a guest at
    // most once.
    return QStringLiteral(
               "INSERT INTO BEKLEYENBILDIRIM (_IDTESISLER,_IDMISAFIR,NEDEN,KAYITTARIH) "
               "SELECT O._IDTESISLER,M.IDMISAFIR,'G',:simdi FROM TESISLER T CROSS JOIN ODAEV O CROSS JOIN MISAFIR M "
               "LEFT JOIN MISAFIRBILDIRIM P ON P._IDMISAFIR=M.IDMISAFIR "
               "WHERE T.IDTESISLER=O._IDTESISLER AND O.IDODAEV=M._IDODAEV AND T.TESISAKTIF=1 AND %1 "
               "AND P._IDBILDIRIMLER IS NULL AND NOT EXISTS (SELECT 1 FROM BEKLEYENBILDIRIM B WHERE "
               "B._IDMISAFIR=M.IDMISAFIR AND B.KAYITTARIH>=:tarih)")
        .arg(PresentOnDay::condition(QStringLiteral(":tarih"), QStringLiteral("M")));
}

// The LEFT JOIN keeps the failures of a facility row that no longer exists, with a NULL name.
const char *const kFailuresSql =
    "SELECT T.TESISADI,B.HATA,MIN(B.KAYITTARIH) FROM BEKLEYENBILDIRIM B LEFT JOIN TESISLER T ON "
    "T.IDTESISLER=B._IDTESISLER WHERE B._IDBILDIRIMLER IS NULL AND B.HATA IS NOT NULL GROUP BY B._IDTESISLER "
    "ORDER BY T.TESISADI";

// The embedded engine takes the facility's name and the error from the row of the earliest
// waiting save (a bare column beside MIN()); the server has no bare columns, so it picks that row
// with DISTINCT ON, and sorts a missing facility's name first as the embedded engine does.
const char *const kFailuresServerSql =
    "SELECT TESISADI,HATA,KAYITTARIH FROM (SELECT DISTINCT ON (B._IDTESISLER) T.TESISADI,B.HATA,B.KAYITTARIH "
    "FROM BEKLEYENBILDIRIM B LEFT JOIN TESISLER T ON T.IDTESISLER=B._IDTESISLER WHERE B._IDBILDIRIMLER IS NULL "
    "AND B.HATA IS NOT NULL ORDER BY B._IDTESISLER,B.KAYITTARIH) EARLIEST ORDER BY TESISADI NULLS FIRST";

QString bounded(const QString &reason)
{
    // A 300-character reason becomes 254 characters and an ellipsis, 255 in all; a reason of 255
    // or fewer passes unchanged.
    return reason.size() > kReasonWidth ? reason.left(kReasonWidth - 1) + QChar(0x2026) : reason;
}

} // namespace

QList<PendingNotifications::Due> PendingNotifications::schedule(Database &db, int delaySeconds, int retrySeconds)
{
    QList<Due> dues;
    Statement waiting(db, QString::fromLatin1(kScheduleSql));
    while (waiting.step()) {
        const QDateTime first = RegisterMoment::parse(waiting.columnValue(1).toString());
        const QDateTime last = RegisterMoment::parse(waiting.columnValue(2).toString());
        const QDateTime tried = RegisterMoment::parse(waiting.columnValue(3).toString());
        // With delay 60 and grouping 5, a first save at 10:00:00 and a last at 10:04:30 give
        // min(10:05:30, 10:05:00) = 10:05:00, so steady saves cannot postpone the file beyond five
        // delays; the product is widened to 64 bits.
        QDateTime at = std::min(last.addSecs(delaySeconds), first.addSecs(qint64(delaySeconds) * kLongestGroupingInDelays));
        // A failed attempt at 10:05:10 with retry 60 pushes the due moment to 10:06:10 at the
        // earliest.
        if (tried.isValid())
            at = std::max(at, tried.addSecs(retrySeconds));
        // A moment the clock cannot read is due at once rather than never.
        dues << Due{waiting.columnValue(0).toLongLong(), at.isValid() ? at : QDateTime::currentDateTime()};
    }
    return dues;
}

void PendingNotifications::markFailed(Database &db, const QList<qint64> &facilityIds, const QString &reason,
                                      const QDateTime &at)
{
    Statement mark(db, QStringLiteral("UPDATE BEKLEYENBILDIRIM SET DENEMETARIH=:zaman,HATA=:hata WHERE "
                                      "_IDBILDIRIMLER IS NULL AND _IDTESISLER=:tesis"));
    // Every facility gets the same moment and reason, and only its rows still waiting change.
    for (const qint64 facility : facilityIds) {
        mark.reset();
        mark.bind(QStringLiteral("zaman"), RegisterMoment::text(at));
        mark.bind(QStringLiteral("hata"), bounded(reason));
        mark.bind(QStringLiteral("tesis"), facility);
        mark.step();
    }
}

void PendingNotifications::settleWithoutFile(Database &db, qint64 facilityId, const QString &reason)
{
    // Key 0 takes the rows out of the waiting set without naming a ledger row's key.
    db.execute(QStringLiteral("UPDATE BEKLEYENBILDIRIM SET _IDBILDIRIMLER=0,HATA=:hata WHERE _IDBILDIRIMLER IS NULL "
                              "AND _IDTESISLER=:tesis"),
               {{QStringLiteral("hata"), bounded(reason)}, {QStringLiteral("tesis"), facilityId}});
}

int PendingNotifications::addOwedByPresentGuests(Database &db, const QDateTime &now)
{
    return db.execute(owedSql(), {{QStringLiteral("simdi"), RegisterMoment::text(now)},
                                                     {QStringLiteral("tarih"), RegisterMoment::day(now.date())}});
}

QList<PendingNotifications::Failure> PendingNotifications::failures(Database &db)
{
    QList<Failure> list;
    Statement failing(db, QString::fromLatin1(db.dialect().runsServerTexts() ? kFailuresServerSql : kFailuresSql));
    while (failing.step())
        list << Failure{failing.columnValue(0).toString(), failing.columnValue(1).toString(),
                        RegisterMoment::parse(failing.columnValue(2).toString())};
    return list;
}

int PendingNotifications::waitingCount(Database &db)
{
    // Counts waiting rows, not facilities: a facility with three waiting saves counts three.
    return db.scalar(QStringLiteral("SELECT count(*) FROM BEKLEYENBILDIRIM WHERE _IDBILDIRIMLER IS NULL")).toInt();
}
