/*
 * Writes the notification files for a moment and then records the outcome in the ledger. A ledger
 * failure does not stop the run: it is put into the outcome, shown briefly and reported, and the
 * outcome is returned either way.
 */
#include "delivery/DeliveryRun.h"

#include "data/Tdm1.h"
#include "db/AppError.h"
#include "delivery/NotificationLedger.h"
#include "gen/TransientMessage.h"
#include "notify/XmlKaydet.h"

ExportOutcome DeliveryRun::run(const QDateTime &moment, QChar source)
{
    ExportOutcome outcome = XmlDosyalariKaydet(moment);
    try {
        if (!dm1)
            throw AppError(QStringLiteral("Database is not open"));
        NotificationLedger::instance().record(*dm1->dbMain(), outcome, source);
    } catch (const std::exception &error) {
        // An AppError gives its own message; any other exception gives its what() text, read as
        // UTF-8.
        const auto *appError = dynamic_cast<const AppError *>(&error);
        outcome.ledgerFailure = QStringLiteral("Bildirim geçmişi yazılamadı: %1")
                                    .arg(appError ? appError->message() : QString::fromUtf8(error.what()));
        mesajGoster(outcome.ledgerFailure, QStringLiteral("tip=error,delay=2000"));
        NotificationLedger::instance().reportFailure(outcome.ledgerFailure);
    }
    return outcome;
}
