/*
 * Finds active facilities whose notification files look incomplete, and files written late, and
 * turns each list into one sentence for the bar. find runs one query over the active facilities
 * and keeps those in which problemOf finds something wrong. findLate groups the late rows by
 * facility, relying on the query's ordering. Both describe overloads name at most five facilities
 * and count the rest.
 */
#include "ledger/DeliveryGaps.h"

#include "db/Database.h"
#include "db/SqlDialect.h"
#include "db/Statement.h"
#include "ledger/FacilityStartDay.h"

#include <QStringList>

namespace {

// Per active facility: the files written for yesterday, the result and the guests left out of
// its last run, and whether it had begun by yesterday. The embedded engine's comparison is the
// number 1 or 0; the server's is a truth value, turned into the number beside it.
QString gapSql(const SqlDialect &dialect)
{
    // The begun value is the sixth column, index 5. A facility with no start day gives NULL there,
    // which COALESCE turns into 0, so that facility is not expected to have a file for yesterday.
    const QString begun = dialect.runsServerTexts() ? QStringLiteral("COALESCE(CAST(%1 <= :dun AS integer), 0) ")
                                                    : QStringLiteral("COALESCE(%1 <= :dun, 0) ");
    return QStringLiteral(
               "SELECT T.IDTESISLER, T.TESISADI, "
               "(SELECT COUNT(*) FROM BILDIRIMLER B WHERE B._IDTESISLER=T.IDTESISLER AND B.GUN=:dun AND B.SONUC=1), "
               "(SELECT B.SONUC FROM BILDIRIMLER B WHERE B._IDTESISLER=T.IDTESISLER ORDER BY B.IDBILDIRIMLER DESC LIMIT 1), "
               "(SELECT B.EKSIKSAYISI FROM BILDIRIMLER B WHERE B._IDTESISLER=T.IDTESISLER ORDER BY B.IDBILDIRIMLER DESC LIMIT 1), "
               "%1"
               "FROM TESISLER T WHERE T.TESISAKTIF=1 ORDER BY T.TESISADI, T.IDTESISLER")
        .arg(begun.arg(FacilityStartDay::sql(QStringLiteral("T.IDTESISLER"))));
}

// The late files the bar mentions: written (TARIH) yesterday or today, for an earlier day.
const char *const kLateSql =
    "SELECT T.IDTESISLER, T.TESISADI, B.GUN FROM BILDIRIMLER B JOIN TESISLER T ON T.IDTESISLER=B._IDTESISLER "
    "WHERE B.GEC=1 AND B.SONUC=1 AND substr(B.TARIH,1,10)>=:dun "
    "GROUP BY T.IDTESISLER, B.GUN ORDER BY T.TESISADI, T.IDTESISLER, B.GUN";

// An agency with hundreds of houses would otherwise get a bar that fills the window; the
// history behind "Ayrıntılar" names every facility.
constexpr int kNamed = 5;

// For example, a facility that had begun, has no file for yesterday, has a last result of 0 and
// left out 3 guests gets three problems joined by commas. A facility with no runs has NULL last
// values, so only the first problem can apply to it.
QString problemOf(bool begunByYesterday, qint64 yesterdaysFiles, const QVariant &lastResult, const QVariant &lastLeftOut)
{
    QStringList problems;
    if (begunByYesterday && yesterdaysFiles == 0)
        problems << QStringLiteral("dün için dosya yok");
    if (!lastResult.isNull() && lastResult.toLongLong() == 0)
        problems << QStringLiteral("son bildirimde dosya yazılamadı");
    if (!lastLeftOut.isNull() && lastLeftOut.toLongLong() > 0)
        problems << QStringLiteral("son bildirimde %1 misafir yazılmadı").arg(lastLeftOut.toLongLong());
    return problems.join(QStringLiteral(", "));
}

QString namedAndCounted(const QString &lead, const QStringList &parts)
{
    // For example, with seven parts the first five are joined and the text ends with "ve 2 tesis
    // daha".
    QString text = lead + parts.mid(0, kNamed).join(QStringLiteral(", "));
    if (parts.size() > kNamed)
        text += QStringLiteral(" ve %1 tesis daha").arg(parts.size() - kNamed);
    return text;
}

} // namespace

QList<DeliveryGaps::Gap> DeliveryGaps::find(Database &db, const QDate &today)
{
    Statement statement(db, gapSql(db.dialect()));
    // Yesterday is bound once and serves both the B.GUN match and the start-day comparison.
    statement.bind(QStringLiteral("dun"), today.addDays(-1));
    QList<Gap> gaps;
    while (statement.step()) {
        // The columns are: 0 id, 1 name, 2 yesterday's successful files, 3 last SONUC, 4 last
        // EKSIKSAYISI, 5 begun.
        const QString problem = problemOf(statement.columnValue(5).toLongLong() != 0,
                                          statement.columnValue(2).toLongLong(), statement.columnValue(3),
                                          statement.columnValue(4));
        if (!problem.isEmpty())
            gaps << Gap{statement.columnValue(0).toLongLong(), statement.columnValue(1).toString(), problem};
    }
    return gaps;
}

QList<DeliveryGaps::LateFiles> DeliveryGaps::findLate(Database &db, const QDate &today)
{
    Statement statement(db, QString::fromLatin1(kLateSql));
    statement.bind(QStringLiteral("dun"), today.addDays(-1));
    QList<LateFiles> late;
    while (statement.step()) {
        const qint64 facility = statement.columnValue(0).toLongLong();
        // Rows arrive ordered by facility name and then id, so one facility's days are contiguous,
        // and a new entry starts only when the id changes.
        if (late.isEmpty() || late.last().facilityId != facility)
            late << LateFiles{facility, statement.columnValue(1).toString(), {}};
        // GUN is read as ISO date text; a value in another form gives an invalid date, which
        // describe prints as empty.
        late.last().days << QDate::fromString(statement.columnValue(2).toString(), Qt::ISODate);
    }
    return late;
}

QString DeliveryGaps::describe(const QList<Gap> &gaps)
{
    QStringList parts;
    for (const Gap &gap : gaps)
        parts << QStringLiteral("%1 (%2)").arg(gap.facilityName, gap.problem);
    return namedAndCounted(QStringLiteral("Bildirimi eksik tesisler: "), parts);
}

QString DeliveryGaps::describe(const QList<LateFiles> &late)
{
    QStringList parts;
    for (const LateFiles &facility : late) {
        QStringList days;
        for (const QDate &day : facility.days)
            days << day.toString(QStringLiteral("dd.MM.yyyy"));
        parts << QStringLiteral("%1 (%2)").arg(facility.facilityName, days.join(QStringLiteral(", ")));
    }
    return namedAndCounted(QStringLiteral("Geç yazılan bildirim dosyaları: "), parts);
}
