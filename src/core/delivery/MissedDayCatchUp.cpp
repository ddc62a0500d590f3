#include "delivery/MissedDayCatchUp.h"

#include "db/AppError.h"
#include "delivery/ExportRunLock.h"
#include "delivery/MissedDays.h"
#include "ledger/NotificationLedger.h"
#include "notice/TransientMessage.h"
#include "notify/XmlKaydet.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

QString errorText(const std::exception &error)
{
    const auto *appError = dynamic_cast<const AppError *>(&error);
    return appError ? appError->message() : QString::fromUtf8(error.what());
}

QString dayText(const QDate &day)
{
    return day.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

int MissedDayCatchUp::Result::filesWritten() const
{
    int count = 0;
    for (const ExportOutcome &day : days)
        count += day.filesWritten();
    return count;
}

int MissedDayCatchUp::Result::filesNotWritten() const
{
    int count = 0;
    for (const ExportOutcome &day : days)
        count += int(day.facilities.size()) - day.filesWritten();
    return count;
}

bool MissedDayCatchUp::Result::allDelivered() const
{
    if (!ran)
        return false;
    for (const ExportOutcome &day : days) {
        if (!day.allDelivered())
            return false;
    }
    return true;
}

MissedDayCatchUp::Result MissedDayCatchUp::run(Database &db, const QDate &today, QChar source, const Trace &trace)
{
    const Trace say = trace ? trace : Trace([](const QString &) {});
    // The per-facility messages reach the trace and the ledger; no window waits on a desk that
    // nobody is watching.
    const ScopedMesajGosterHook noWindows([](const QString &, const QString &) {});
    Result result;
    try {
        // The missed days are looked for under the lock: a desk that waited finds the days the
        // other desk's run has just written already settled.
        const ExportRunLock runLock(db);
        for (const MissedDays::Day &missed : MissedDays::find(db, today)) {
            result.days << writeDay(db, missed.day, missed.facilityIds, source);
            traceDay(result.days.last(), say);
        }
    } catch (const std::exception &error) {
        result.ran = false;
        result.failure = errorText(error);
        say(QStringLiteral("Selvane: Geç bildirim yapılamadı: %1").arg(result.failure));
    }
    if (!result.days.isEmpty())
        say(QStringLiteral("Selvane: Geç bildirim özeti: %1 gün, %2 dosya geç yazıldı, %3 dosya yazılamadı.")
                .arg(result.days.size())
                .arg(result.filesWritten())
                .arg(result.filesNotWritten()));
    return result;
}

ExportOutcome MissedDayCatchUp::writeDay(Database &db, const QDate &day, const QSet<qint64> &facilities, QChar source)
{
    ExportOutcome outcome = XmlDosyalariKaydet(db, QDateTime(day, QTime::currentTime()), {},
                                               QList<qint64>(facilities.cbegin(), facilities.cend()));
    // A ledger that cannot be written stops the catch-up: without its rows the next start would
    // write the same days again.
    NotificationLedger::instance().record(db, outcome, source, NotificationLedger::Timing::Late);
    return outcome;
}

void MissedDayCatchUp::traceDay(const ExportOutcome &outcome, const Trace &trace)
{
    const QString day = dayText(outcome.moment.date());
    for (const FacilityDelivery &facility : outcome.facilities) {
        if (facility.written)
            trace(QStringLiteral("Selvane: Geç bildirim %1: %2: %3, %4 misafir.")
                      .arg(day, facility.facilityName, QFileInfo(facility.path).fileName())
                      .arg(facility.guestsWritten));
        else
            trace(QStringLiteral("Selvane: Geç bildirim %1: %2").arg(day, facility.reason));
    }
}
