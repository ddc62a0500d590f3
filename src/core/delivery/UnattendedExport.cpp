#include "delivery/UnattendedExport.h"

#include "data/ProcessRegister.h"
#include "db/AppError.h"
#include "db/Database.h"
#include "delivery/DeliveryRun.h"
#include "delivery/MissedDayCatchUp.h"
#include "notice/TransientMessage.h"
#include "pending/InstantNightlyCheck.h"
#include "server/NotificationWriterDesk.h"

#include <QDateTime>

int runUnattendedExport(QChar source, const std::function<void(const QString &line)> &trace)
{
    // The messages of the run reach the trace wherever the run happens; on screen they show as
    // usual.
    const ScopedMesajGosterTraceSink messagesToTrace(trace);
    // A desk that does not write the files says so and ends as a run that could not run, so that
    // a scheduler on the wrong desk is noticed rather than taken for a quiet night.
    if (const QString refusal = NotificationWriterDesk::refusal(); !refusal.isEmpty()) {
        trace(QStringLiteral("Selvane: %1").arg(refusal));
        return ExportOutcome::kCouldNotRun;
    }
    const QDateTime now = QDateTime::currentDateTime();
    // The nights this desk missed come first, so that the official client receives the days in
    // their order.
    MissedDayCatchUp::Result caughtUp;
    Database *const db = ProcessRegister::find();
    if (db && db->isOpen())
        caughtUp = MissedDayCatchUp::run(*db, now.date(), source, trace);
    ExportOutcome outcome;
    try {
        outcome = DeliveryRun::run(now, source);
    } catch (const std::exception &error) {
        const auto *appError = dynamic_cast<const AppError *>(&error);
        outcome.ran = false;
        outcome.failure = appError ? appError->message() : QString::fromUtf8(error.what());
        trace(QStringLiteral("Selvane: %1").arg(outcome.failure));
    }
    trace(outcome.summaryLine());
    // Guests still in no file after the run keep the run from ending as all delivered.
    const int status = InstantNightlyCheck::finish(db, outcome.exitStatus(),
                                                   QDateTime::currentDateTime(), trace);
    if (status == ExportOutcome::kAllDelivered && !caughtUp.allDelivered())
        return ExportOutcome::kPartlyDelivered;
    return status;
}
