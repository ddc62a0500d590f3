/*
 * Turns an export outcome into ledger rows and announces them through one shared object. record()
 * builds one row per facility with rowOf() and inserts them all inside one transaction, collecting
 * each new key. Only after commit does it clear the last failure and emit recorded().
 * reportFailure() keeps a message for the bar and emits failed(); the message stays until the next
 * record() that writes rows.
 */
#include "ledger/NotificationLedger.h"

#include "db/Database.h"
#include "db/SqlDialect.h"
#include "db/Transaction.h"
#include "notify/ExportOutcome.h"

namespace {

const char *const kInsertSql =
    "INSERT INTO BILDIRIMLER (TARIH,GUN,_IDTESISLER,TESISKODU,TESISBOLGE,DOSYA,KISISAYISI,EKSIKSAYISI,MD5,"
    "SONUC,ACIKLAMA,KAYNAK,GEC) VALUES (:tarih,:gun,:tesis,:kod,:bolge,:dosya,:kisi,:eksik,:md5,:sonuc,"
    ":aciklama,:kaynak,:gec)";

// The width the column declares; the engine would keep more, the grid shows no more.
constexpr int kExplanationWidth = 255;

QString explanationText(const FacilityDelivery &facility)
{
    QString text = facility.explanation();
    // Cuts the text to 254 characters plus an ellipsis, so the stored text is exactly 255 long: a
    // 300-character explanation keeps its first 254.
    if (text.size() > kExplanationWidth)
        text = text.left(kExplanationWidth - 1) + QChar(0x2026);
    return text;
}

QVariantMap rowOf(const ExportOutcome &outcome, const FacilityDelivery &facility, QChar source, bool late)
{
    // A null QVariant typed as string, so the bound column gets NULL. Path, hash and explanation
    // are NULL when no file was written or nothing was explained, while the guest count becomes 0.
    const QVariant none(QMetaType(QMetaType::QString));
    return {{QStringLiteral("tarih"), outcome.startedAt},
            {QStringLiteral("gun"), outcome.moment.date()},
            {QStringLiteral("tesis"), facility.facilityId},
            {QStringLiteral("kod"), facility.code},
            {QStringLiteral("bolge"), facility.region},
            {QStringLiteral("dosya"), facility.written ? QVariant(facility.path) : none},
            {QStringLiteral("kisi"), facility.written ? facility.guestsWritten : 0},
            {QStringLiteral("eksik"), int(facility.leftOut.size())},
            {QStringLiteral("md5"), facility.written ? QVariant(facility.hash) : none},
            {QStringLiteral("sonuc"), facility.written},
            {QStringLiteral("aciklama"), facility.explanation().isEmpty() ? none : QVariant(explanationText(facility))},
            {QStringLiteral("kaynak"), QString(source)},
            {QStringLiteral("gec"), late ? 1 : 0}};
}

} // namespace

NotificationLedger &NotificationLedger::instance()
{
    static NotificationLedger ledger;
    return ledger;
}

QList<qint64> NotificationLedger::record(Database &db, const ExportOutcome &outcome, QChar source, Timing timing)
{
    QList<qint64> keys;
    // An empty outcome writes nothing and emits nothing, and it leaves an earlier failure message
    // in place.
    if (outcome.facilities.isEmpty())
        return keys;
    Transaction transaction(db);
    for (const FacilityDelivery &facility : outcome.facilities) {
        // The server hands the new key back only when asked in the statement itself.
        db.execute(QString::fromLatin1(kInsertSql) + u' ' + db.dialect().newKeyClause(QStringLiteral("IDBILDIRIMLER")),
                   rowOf(outcome, facility, source, timing == Timing::Late));
        keys << db.lastInsertRowId();
    }
    transaction.commit();
    m_lastFailure.clear();
    emit recorded();
    return keys;
}

void NotificationLedger::reportFailure(const QString &message)
{
    m_lastFailure = message;
    emit failed();
}
