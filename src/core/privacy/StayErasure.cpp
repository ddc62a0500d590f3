/*
 * Builds one UPDATE that overwrites a stay's identity columns, and applies it to each requested
 * stay that has ended and is not yet erased, recording each in SILINENLER. erase checks every id
 * with a count query, then anonymises the row and writes its record, all in one transaction. The
 * ScrubbingScope is declared before the Transaction, so its settings are in force when the
 * transaction begins and are put back only after the transaction object is gone. The rebuild runs
 * once at the end, and only when at least one stay was erased.
 */
#include "privacy/StayErasure.h"

#include "db/Database.h"
#include "db/Transaction.h"
#include "privacy/ScrubbingScope.h"

#include <QDateTime>
#include <QStringList>

const QString StayErasure::kErasedText = QStringLiteral("SİLİNDİ");

namespace {

// Empty becomes NULL, Text the quoted kErasedText, and Date the quoted kErasedDate.
enum class Replacement { Empty, Text, Date };

struct ErasedColumn {
    const char *name;
    Replacement replacement;
};

// The required columns keep a fixed text or date, so that the row still satisfies the schema.
constexpr ErasedColumn kErasedColumns[] = {
    {"KIMLIKSERINO", Replacement::Text},  {"TCNO", Replacement::Empty},
    {"ADI", Replacement::Text},           {"SOYADI", Replacement::Text},
    {"BABAADI", Replacement::Empty},      {"ANAADI", Replacement::Empty},
    {"DOGUMYERI", Replacement::Text},     {"DOGUMTARIHI", Replacement::Date},
    {"NUFUSKAYITIL", Replacement::Empty}, {"NUFUSKAYITILCE", Replacement::Empty},
    {"NUFUSKAYITMAH", Replacement::Empty}, {"NUFUSCILT", Replacement::Empty},
    {"NUFUSAILESIRANO", Replacement::Empty}, {"NUFUSSIRANO", Replacement::Empty},
    {"IKAMETADRESI", Replacement::Text},  {"MESLEGI", Replacement::Empty},
    {"ARACPLAKANO", Replacement::Empty},  {"NOTLAR", Replacement::Empty},
};

// Returns SQL literal text rather than a bound value. For example, Text gives 'SİLİNDİ' with its
// quotes, and Empty falls through to NULL.
QString valueOf(Replacement replacement)
{
    switch (replacement) {
    case Replacement::Text:
        return QStringLiteral("'%1'").arg(StayErasure::kErasedText);
    case Replacement::Date:
        return QStringLiteral("'%1'").arg(QLatin1String(StayErasure::kErasedDate));
    case Replacement::Empty:
        break;
    }
    return QStringLiteral("NULL");
}

} // namespace

// Joins the assignments in table order, for example "UPDATE MISAFIR SET
// KIMLIKSERINO='SİLİNDİ',TCNO=NULL,... WHERE IDMISAFIR=:id"; only :id is left to bind.
QString StayErasure::anonymiseStatement()
{
    QStringList assignments;
    for (const ErasedColumn &column : kErasedColumns)
        assignments << QLatin1String(column.name) + QLatin1Char('=') + valueOf(column.replacement);
    return QStringLiteral("UPDATE MISAFIR SET %1 WHERE IDMISAFIR=:id").arg(assignments.join(QLatin1Char(',')));
}

QString StayErasure::recordMoment()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

QList<qint64> StayErasure::erase(Database &db, const QList<qint64> &stayIds, QChar reason, const QDate &today)
{
    const QString erasable = QStringLiteral("SELECT count(*) FROM MISAFIR WHERE IDMISAFIR=:id AND %1 AND %2")
                                 .arg(QLatin1String(kEndedCondition), QLatin1String(kNotErasedCondition));
    const QString anonymise = anonymiseStatement();
    const QString record = QStringLiteral("INSERT INTO SILINENLER(_IDMISAFIR,TARIH,NEDEN) VALUES(:id,:tarih,:neden)");
    // Taken once, so every record written by one call carries the same TARIH.
    const QString moment = recordMoment();
    const QString day = today.toString(Qt::ISODate);

    ScrubbingScope scrubbing(db);
    QList<qint64> erased;
    Transaction transaction(db);
    for (qint64 id : stayIds) {
        // A count of zero means the stay is missing, not yet ended, or already recorded. An id
        // given twice is therefore erased only once: the second pass finds the record just
        // written.
        if (db.scalar(erasable, {{QStringLiteral("id"), id}, {QStringLiteral("bugun"), day}}).toInt() == 0)
            continue;
        db.execute(anonymise, {{QStringLiteral("id"), id}});
        db.execute(record, {{QStringLiteral("id"), id}, {QStringLiteral("tarih"), moment},
                            {QStringLiteral("neden"), QString(reason)}});
        erased << id;
    }
    transaction.commit();
    // Nothing changed means nothing new to rebuild away, so the costly rebuild is skipped.
    if (!erased.isEmpty())
        scrubbing.compact();
    return erased;
}
