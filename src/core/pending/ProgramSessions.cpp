/*
 * Records one CALISMA row per session, inserted by begin and refreshed by beat, and reads those
 * rows back as the gaps in a period when no session was running. With no session ever recorded,
 * notRunning returns no gaps.
 */
#include "pending/ProgramSessions.h"

#include "db/Database.h"
#include "db/SqlDialect.h"
#include "db/Statement.h"
#include "pending/RegisterMoment.h"

#include <algorithm>

qint64 ProgramSessions::begin(Database &db, const QDateTime &now)
{
    const QString moment = RegisterMoment::text(now);
    // The server hands the new key back only when asked in the statement itself.
    db.execute(QStringLiteral("INSERT INTO CALISMA (BASLANGIC,SONSINYAL) VALUES (:an,:an)")
                   + u' ' + db.dialect().newKeyClause(QStringLiteral("IDCALISMA")),
               {{QStringLiteral("an"), moment}});
    return db.lastInsertRowId();
}

void ProgramSessions::beat(Database &db, qint64 session, const QDateTime &now)
{
    db.execute(QStringLiteral("UPDATE CALISMA SET SONSINYAL=:an WHERE IDCALISMA=:oturum"),
               {{QStringLiteral("an"), RegisterMoment::text(now)}, {QStringLiteral("oturum"), session}});
}

QList<ProgramSessions::Stretch> ProgramSessions::notRunning(Database &db, const QDateTime &from, const QDateTime &to)
{
    // The sessions that touch the period, in the order they began; the time before the first of
    // them counts only from the first session ever (before it nothing was recorded).
    Statement sessions(db, QStringLiteral("SELECT BASLANGIC,SONSINYAL FROM CALISMA WHERE SONSINYAL>=:bas AND "
                                          "BASLANGIC<:son ORDER BY BASLANGIC"));
    sessions.bind(QStringLiteral("bas"), RegisterMoment::text(from));
    sessions.bind(QStringLiteral("son"), RegisterMoment::text(to));
    const QDateTime firstEver =
        RegisterMoment::parse(db.scalar(QStringLiteral("SELECT MIN(BASLANGIC) FROM CALISMA")).toString());
    QList<Stretch> stretches;
    if (!firstEver.isValid())
        return stretches;
    // covered is how far the sessions read so far account for the period; it starts at the later
    // of from and the first session ever.
    QDateTime covered = std::max(from, firstEver);
    const auto addGap = [&](const QDateTime &until) {
        // A gap of exactly 120 seconds is dropped: with covered at 10:00:00, a next start at
        // 10:02:00 adds nothing, and one at 10:02:01 adds a stretch.
        if (covered.secsTo(until) > kSilenceSeconds)
            stretches << Stretch{covered, until};
    };
    while (sessions.step()) {
        const QDateTime began = RegisterMoment::parse(sessions.columnValue(0).toString());
        const QDateTime lastSign = RegisterMoment::parse(sessions.columnValue(1).toString());
        // A session whose moments cannot be read covers nothing.
        if (!began.isValid() || !lastSign.isValid())
            continue;
        addGap(std::min(began, to));
        // max keeps covered from moving back when a session ends inside an earlier one.
        covered = std::max(covered, lastSign);
    }
    // The tail stops at now, so the future part of a period is never reported.
    const QDateTime end = std::min(to, QDateTime::currentDateTime());
    if (covered < end)
        addGap(end);
    return stretches;
}
