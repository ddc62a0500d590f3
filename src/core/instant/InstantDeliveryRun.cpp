/*
 * Runs the after-save export for the due facilities with its messages caught into the result, then
 * keeps the waiting notifications in step. A run that failed marks them all with the failure, and
 * a facility missing from the outcome is settled without a file. Errors from these follow-up steps
 * become notices instead of propagating.
 */
#include "instant/InstantDeliveryRun.h"

#include "db/AppError.h"
#include "db/Database.h"
#include "delivery/DeliveryRun.h"
#include "ledger/NotificationLedger.h"
#include "notice/TransientMessage.h"
#include "pending/PendingNotifications.h"

#include <QSet>

namespace {

QString messageOf(const std::exception &error)
{
    const auto *appError = dynamic_cast<const AppError *>(&error);
    return appError ? appError->message() : QString::fromUtf8(error.what());
}

// Runs a step of the bookkeeping after a run; its failure is one more notice.
template <typename Step>
void keepNotice(QStringList &notices, Step step)
{
    try {
        step();
    } catch (const std::exception &error) {
        notices << QStringLiteral("Bekleyen bildirimler güncellenemedi: %1").arg(messageOf(error));
    }
}

} // namespace

InstantDeliveryRun::Result InstantDeliveryRun::run(Database &db, const QList<qint64> &facilityIds, const QDateTime &moment)
{
    Result result;
    {
        // The hook is scoped to the export call alone.
        const ScopedMesajGosterHook quiet([&result](const QString &text, const QString &) { result.notices << text; });
        try {
            result.outcome = DeliveryRun::run(db, moment, NotificationLedger::kAfterSave, facilityIds);
        } catch (const std::exception &error) {
            // An exception becomes an outcome that did not run, so it takes the same path as a run
            // that reported its own failure.
            result.outcome.ran = false;
            result.outcome.failure = messageOf(error);
        }
    }
    if (!result.outcome.ran) {
        result.notices << result.outcome.failure;
        keepNotice(result.notices,
                   [&] { PendingNotifications::markFailed(db, facilityIds, result.outcome.failure, QDateTime::currentDateTime()); });
        return result;
    }
    // The facilities in the outcome are the ones the run handled; each requested facility that is
    // not among them is settled below.
    QSet<qint64> reached;
    for (const FacilityDelivery &facility : std::as_const(result.outcome.facilities))
        reached.insert(facility.facilityId);
    for (const qint64 facility : facilityIds) {
        if (!reached.contains(facility))
            keepNotice(result.notices, [&] {
                PendingNotifications::settleWithoutFile(db, facility, QStringLiteral("Tesis etkin değil; dosyası yazılmaz."));
            });
    }
    return result;
}
