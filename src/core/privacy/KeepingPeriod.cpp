/*
 * Reads the keeping period from the single AYAR row, lists the stays past it and, once per day,
 * asks the operator whether to erase their personal data. checkAtStart runs the steps in a fixed
 * order: read the period, skip a day already checked, mark the day, collect the due stays, ask,
 * take the backup, erase through StayErasure, then report the count. The last check day is stored
 * in AYAR as an ISO date string and checkedOn compares it as text.
 */
#include "privacy/KeepingPeriod.h"

#include "db/Database.h"
#include "db/Statement.h"
#include "db/StoredValue.h"
#include "notice/OperatorQuestions.h"
#include "privacy/ErasureBackup.h"
#include "privacy/PrivacySchema.h"
#include "privacy/StayErasure.h"

#include <QLocale>

std::optional<int> KeepingPeriod::years(Database &db)
{
    const QVariant stored = db.scalar(
        QStringLiteral("SELECT %1 FROM AYAR WHERE IDAYAR=1").arg(QLatin1String(PrivacySchema::kKeepingYearsColumn)));
    bool number = false;
    const int value = stored.toInt(&number);
    // NULL, a non-number, zero or a negative value all mean no period.
    if (stored.isNull() || !number || value <= 0)
        return std::nullopt;
    return value;
}

KeepingPeriod::DueStays KeepingPeriod::dueStays(Database &db, int years, const QDate &today)
{
    DueStays due;
    Statement statement(db, QStringLiteral("SELECT IDMISAFIR,AYRILISTARIH FROM MISAFIR WHERE AYRILISTARIH IS NOT NULL "
                                           "AND DATE(AYRILISTARIH) < :sinir AND %1 ORDER BY AYRILISTARIH,IDMISAFIR")
                                .arg(QLatin1String(StayErasure::kNotErasedCondition)));
    // The cutoff is today less the period, and only departures strictly before it are due: with a
    // 2-year period, a departure exactly two years ago is kept, while one a day earlier is due.
    statement.bindAll({{QStringLiteral("sinir"), today.addYears(-years).toString(Qt::ISODate)}});
    // Rows come in departure order, so the first row gives the earliest departure and the last row
    // the latest one for the question.
    while (statement.step()) {
        due.ids << statement.columnValue(0).toLongLong();
        const QDate departure = StoredValue::parseDate(statement.columnValue(1).toString());
        if (!due.firstDeparture.isValid())
            due.firstDeparture = departure;
        due.lastDeparture = departure;
    }
    return due;
}

int KeepingPeriod::checkAtStart(QObject *parent, Database &db, const QDate &today)
{
    const std::optional<int> period = years(db);
    if (!period || checkedOn(db, today))
        return 0;
    // Marked before asking: a Cancel or a failure is not asked again the same day.
    markChecked(db, today);
    const DueStays due = dueStays(db, *period, today);
    if (due.ids.isEmpty())
        return 0;
    if (!OperatorQuestions::current().confirm(parent, question(*period, due, ErasureBackup::isAvailable()),
                                              OperatorQuestions::Agree::Ok))
        return 0;
    // The backup runs before any erasure; if it throws, erase is never reached and the exception
    // leaves this method.
    ErasureBackup::take();
    // The count reported is the size of erase's result, not of due.ids.
    const int erased = int(StayErasure::erase(db, due.ids, QChar(StayErasure::kByKeepingPeriod), today).size());
    OperatorQuestions::current().inform(parent, QStringLiteral("%1 konaklamanın kişisel verileri silindi.").arg(erased));
    return erased;
}

QString KeepingPeriod::question(int years, const DueStays &due, bool withBackup)
{
    const QLocale locale;
    QString text = QStringLiteral("Kişisel verileri saklama süresi (%1 yıl) dolmuş %2 konaklama var; ayrılış tarihleri "
                                  "%3 ile %4 arasında.\n\n"
                                  "Bu konaklamalardaki kişisel veriler (ad, soyad, TC kimlik no, belge seri no, doğum "
                                  "yeri ve tarihi, nüfus bilgileri, adres, meslek, plaka, notlar) silinsin mi? Oda, "
                                  "geliş ve ayrılış, uyruk ve cinsiyet kalır. Silinen veriler geri getirilemez.")
                       .arg(years)
                       .arg(due.ids.size())
                       .arg(locale.toString(due.firstDeparture, QLocale::ShortFormat),
                            locale.toString(due.lastDeparture, QLocale::ShortFormat));
    // The promise of a backup is added only when a routine is installed, since take does nothing
    // otherwise.
    if (withBackup)
        text += QStringLiteral("\n\nSilmeden önce kaydın yedeği alınır.");
    text += QStringLiteral("\n\nVazgeçerseniz yarın yeniden sorulur.");
    return text;
}

bool KeepingPeriod::checkedOn(Database &db, const QDate &today)
{
    // The comparison is made as text against today's ISO form, so a NULL or any other stored form
    // counts as not checked today.
    return db.scalar(QStringLiteral("SELECT %1 FROM AYAR WHERE IDAYAR=1").arg(QLatin1String(PrivacySchema::kLastCheckColumn)))
               .toString()
           == today.toString(Qt::ISODate);
}

void KeepingPeriod::markChecked(Database &db, const QDate &today)
{
    db.execute(QStringLiteral("UPDATE AYAR SET %1=:gun WHERE IDAYAR=1").arg(QLatin1String(PrivacySchema::kLastCheckColumn)),
               {{QStringLiteral("gun"), today.toString(Qt::ISODate)}});
}
