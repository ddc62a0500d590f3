/*
 * Runs one export while holding the run lock: first the files, then the ledger rows, then the
 * per-guest proof built from the ledger keys. The overload without a Database uses the process
 * register.
 */
#include "delivery/DeliveryRun.h"

#include "data/ProcessRegister.h"
#include "db/AppError.h"
#include "delivery/ExportRunLock.h"
#include "ledger/NotificationLedger.h"
#include "notice/TransientMessage.h"
#include "pending/NotificationProof.h"
#include "notify/XmlKaydet.h"

namespace {

// An AppError supplies its own message; any other exception falls back to what().
QString messageOf(const std::exception &error)
{
    const auto *appError = dynamic_cast<const AppError *>(&error);
    return appError ? appError->message() : QString::fromUtf8(error.what());
}

} // namespace

ExportOutcome DeliveryRun::run(const QDateTime &moment, QChar source, const QList<qint64> &onlyFacilities)
{
    return run(ProcessRegister::database(), moment, source, onlyFacilities);
}

ExportOutcome DeliveryRun::run(Database &db, const QDateTime &moment, QChar source, const QList<qint64> &onlyFacilities)
{
    // The files and the ledger's rows of one run, never mixed with another desk's run.
    const ExportRunLock runLock(db);
    // Errors raised while writing the files propagate to the caller, and the lock is released as
    // runLock goes out of scope.
    ExportOutcome outcome = XmlDosyalariKaydet(db, moment, {}, onlyFacilities);
    QList<qint64> ledgerKeys;
    try {
        ledgerKeys = NotificationLedger::instance().record(db, outcome, source);
    } catch (const std::exception &error) {
        const auto *appError = dynamic_cast<const AppError *>(&error);
        outcome.ledgerFailure = QStringLiteral("Bildirim geçmişi yazılamadı: %1")
                                    .arg(appError ? appError->message() : QString::fromUtf8(error.what()));
        mesajGoster(outcome.ledgerFailure, QStringLiteral("tip=error,delay=2000"));
        NotificationLedger::instance().reportFailure(outcome.ledgerFailure);
        // Without ledger keys the proof step is skipped, but the files already written stay.
        return outcome;
    }
    // Whatever started the run, its files settle the notifications that were waiting and prove
    // when each guest was first notified.
    try {
        // A failed proof is only shown as a message; the outcome is returned unchanged.
        NotificationProof::record(db, outcome, ledgerKeys);
    } catch (const std::exception &error) {
        mesajGoster(QStringLiteral("Misafir bildirim kanıtı yazılamadı: %1").arg(messageOf(error)),
                    QStringLiteral("tip=error,delay=2000"));
    }
    return outcome;
}
