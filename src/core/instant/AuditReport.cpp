/*
 * Rebuilds the temporary audit table and fills it in three passes: stays arriving in the period
 * with their save and notification times, runs whose SONUC was not 1, and the stretches in which
 * the program was not running. SIRA grows with each insert, so the three parts follow one another
 * in that order. The stay and failed-run counts come from the inserts, the not-running totals from
 * the loop, and the remaining counts are read back from the filled table.
 */
#include "instant/AuditReport.h"

#include "db/Database.h"
#include "db/Statement.h"
#include "pending/InstantSettings.h"
#include "pending/LateGuests.h"
#include "pending/ProgramSessions.h"
#include "pending/RegisterMoment.h"

namespace {

// The table is dropped first so each fill starts empty; as a temp table, it belongs to this
// connection alone.
const char *const kCreate =
    "DROP TABLE IF EXISTS temp.DENETIMRAPORU;"
    "CREATE TEMP TABLE DENETIMRAPORU(SIRA INTEGER PRIMARY KEY AUTOINCREMENT, BOLUM VARCHAR(20), ODA VARCHAR(20), "
    "MISAFIR VARCHAR(161), GELIS VARCHAR(16), KAYIT VARCHAR(19), BILDIRIM VARCHAR(19), GECIKME INT, "
    "ACIKLAMA VARCHAR(255));";

// The delay in minutes from the moment the stay became owed, as LateGuests defines it, to the
// first file: the julianday difference times 1440, rounded and never below zero. For example, owed
// at 10:00 and notified at 10:07:40 gives 7.67, which rounds to 8. With no file the delay is NULL.
QString delaySql()
{
    return QStringLiteral("CASE WHEN P.BILDIRIMTARIH IS NULL THEN NULL ELSE "
                          "MAX(0,CAST(ROUND((julianday(P.BILDIRIMTARIH)-julianday(%1))*1440) AS INTEGER)) END")
        .arg(LateGuests::owedSinceSql());
}

int addStays(Database &db, qint64 facilityId, const QDate &from, const QDate &to, int threshold)
{
    // The LEFT JOIN keeps stays with no notification row; their BILDIRIM and delay are NULL and
    // their note is BİLDİRİLMEDİ. A delay above the alarm threshold is noted GEÇ, while a delay
    // equal to it gets no note. fill stores the returned number as the stay count.
    return db.execute(
        QStringLiteral(
            "INSERT INTO temp.DENETIMRAPORU (BOLUM,ODA,MISAFIR,GELIS,KAYIT,BILDIRIM,GECIKME,ACIKLAMA) "
            "SELECT :bolum,O.ODAEVNO,TRIM(COALESCE(M.ADI,'')||' '||COALESCE(M.SOYADI,'')),"
            "TRIM(M.GELISTARIH||' '||COALESCE(substr(M.GELISSAAT,1,5),'')),substr(P.KAYITTARIH,1,19),"
            "substr(P.BILDIRIMTARIH,1,19),%1,"
            "CASE WHEN P.BILDIRIMTARIH IS NULL THEN 'BİLDİRİLMEDİ' WHEN %1>:esik THEN 'GEÇ' END "
            "FROM MISAFIR M INNER JOIN ODAEV O ON O.IDODAEV=M._IDODAEV LEFT JOIN MISAFIRBILDIRIM P ON "
            "P._IDMISAFIR=M.IDMISAFIR WHERE O._IDTESISLER=:tesis AND M.GELISTARIH BETWEEN :bas AND :son "
            "ORDER BY M.GELISTARIH,M.GELISSAAT,M.IDMISAFIR")
            .arg(delaySql()),
        {{QStringLiteral("bolum"), QString::fromUtf8(AuditReport::kStayPart)},
         {QStringLiteral("tesis"), facilityId},
         {QStringLiteral("esik"), threshold},
         {QStringLiteral("bas"), RegisterMoment::day(from)},
         {QStringLiteral("son"), RegisterMoment::day(to)}});
}

int addFailedRuns(Database &db, qint64 facilityId, const QDate &from, const QDate &to)
{
    // A run counts as failed when SONUC is anything but 1, including NULL; its day is compared on
    // the first ten characters of TARIH.
    return db.execute(
        QStringLiteral("INSERT INTO temp.DENETIMRAPORU (BOLUM,KAYIT,ACIKLAMA) "
                       "SELECT :bolum,substr(TARIH,1,19),COALESCE(ACIKLAMA,'') FROM BILDIRIMLER WHERE _IDTESISLER=:tesis "
                       "AND COALESCE(SONUC,0)<>1 AND substr(TARIH,1,10) BETWEEN :bas AND :son ORDER BY TARIH"),
        {{QStringLiteral("bolum"), QString::fromUtf8(AuditReport::kFailedRunPart)},
         {QStringLiteral("tesis"), facilityId},
         {QStringLiteral("bas"), RegisterMoment::day(from)},
         {QStringLiteral("son"), RegisterMoment::day(to)}});
}

void addNotRunning(Database &db, const QDate &from, const QDate &to, AuditReport::Summary &summary)
{
    Statement add(db, QStringLiteral("INSERT INTO temp.DENETIMRAPORU (BOLUM,KAYIT,BILDIRIM,GECIKME,ACIKLAMA) "
                                     "VALUES (:bolum,:bas,:son,:dakika,:aciklama)"));
    // The end is midnight after `to`, so the whole of the last day is covered.
    const auto stretches = ProgramSessions::notRunning(db, QDateTime(from, QTime(0, 0)), QDateTime(to.addDays(1), QTime(0, 0)));
    for (const ProgramSessions::Stretch &stretch : stretches) {
        // Whole minutes, truncated: a stretch of 90 seconds counts as 1.
        const qint64 minutes = stretch.from.secsTo(stretch.to) / 60;
        // The single prepared statement is reset before each row's bindings.
        add.reset();
        add.bind(QStringLiteral("bolum"), QString::fromUtf8(AuditReport::kNotRunningPart));
        add.bind(QStringLiteral("bas"), RegisterMoment::text(stretch.from).left(19));
        add.bind(QStringLiteral("son"), RegisterMoment::text(stretch.to).left(19));
        add.bind(QStringLiteral("dakika"), minutes);
        add.bind(QStringLiteral("aciklama"),
                 QStringLiteral("Program çalışmıyordu; kayıtlar bu arada kendiliğinden bildirilemezdi."));
        add.step();
        ++summary.notRunningStretches;
        summary.notRunningMinutes += minutes;
    }
}

int countOf(Database &db, const char *condition)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM temp.DENETIMRAPORU WHERE %1").arg(QString::fromUtf8(condition))).toInt();
}

} // namespace

QString AuditReport::Summary::text() const
{
    return QStringLiteral("%1 konaklama, %2 bildirildi, %3 geç, %4 bildirilmedi; %5 başarısız çalışma; "
                          "program %6 kez toplam %7 dakika kapalı")
        .arg(stays)
        .arg(notified)
        .arg(late)
        .arg(neverNotified)
        .arg(failedRuns)
        .arg(notRunningStretches)
        .arg(notRunningMinutes);
}

AuditReport::Summary AuditReport::fill(Database &db, qint64 facilityId, const QDate &from, const QDate &to)
{
    Summary summary;
    db.executeScript(QString::fromLatin1(kCreate));
    const int threshold = InstantSettings::read(db).alarmMinutes;
    summary.stays = addStays(db, facilityId, from, to, threshold);
    summary.failedRuns = addFailedRuns(db, facilityId, from, to);
    addNotRunning(db, from, to, summary);
    // These counts read the inserted stay rows back; late relies on the GEÇ note, so a stay that
    // was never notified is not counted as late.
    summary.notified = countOf(db, "BOLUM='Konaklama' AND BILDIRIM IS NOT NULL");
    summary.late = countOf(db, "BOLUM='Konaklama' AND ACIKLAMA='GEÇ'");
    summary.neverNotified = countOf(db, "BOLUM='Konaklama' AND BILDIRIM IS NULL");
    return summary;
}
