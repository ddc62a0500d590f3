/*
 * Builds the SQL conditions that find a person's stays by an identifier. Each condition is checked
 * for input first and then limited by notErased to stays not yet erased. Names and document
 * serials are compared in folded form: fold trims, collapses inner whitespace and upper-cases with
 * Turkish rules. registerFolding exposes the same function to SQL as KV_KATLA, so stored and typed
 * values fold alike. registerFolding must therefore have run on a database before the serial or
 * name conditions are used there.
 */
#include "privacy/PersonSearch.h"

#include "db/AppError.h"
#include "db/Database.h"
#include "privacy/StayErasure.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

// The caller's condition is parenthesised before the AND, so an OR inside it cannot bypass the
// erasure filter.
PersonSearch::Condition notErased(PersonSearch::Condition condition)
{
    condition.sql = QStringLiteral("(%1) AND %2").arg(condition.sql, QLatin1String(StayErasure::kNotErasedCondition));
    return condition;
}

} // namespace

QString PersonSearch::fold(const QString &text)
{
    // Turkish rules upper-case i to İ and ı to I, so "istanbul" and "İSTANBUL" fold to the same
    // text.
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    return turkish.toUpper(text.simplified());
}

void PersonSearch::registerFolding(Database &db)
{
    db.registerTextFunction(QStringLiteral("KV_KATLA"), &PersonSearch::fold);
}

PersonSearch::Condition PersonSearch::byTcNo(const QString &tcNo)
{
    // Exactly eleven digits, the first not 0; a match means toLongLong below always gets a valid
    // number.
    static const QRegularExpression elevenDigits(QStringLiteral("^[1-9][0-9]{10}$"));
    const QString digits = tcNo.trimmed();
    if (!elevenDigits.match(digits).hasMatch())
        throw AppError(QStringLiteral("TC kimlik numarası 11 haneli olmalı ve 0 ile başlamamalıdır."));
    return notErased({QStringLiteral("MISAFIR.TCNO=:kv_tcno"), {{QStringLiteral("kv_tcno"), digits.toLongLong()}}});
}

PersonSearch::Condition PersonSearch::byDocumentSerial(const QString &serial, const QString &nationalityCode)
{
    // A serial of only spaces folds to empty and is refused.
    if (fold(serial).isEmpty())
        throw AppError(QStringLiteral("Belge seri numarasını yazınız."));
    if (nationalityCode.trimmed().isEmpty())
        throw AppError(QStringLiteral("Uyruğu seçiniz."));
    return notErased({QStringLiteral("KV_KATLA(MISAFIR.KIMLIKSERINO)=:kv_seri AND MISAFIR.UYRUGU=:kv_uyruk"),
                      {{QStringLiteral("kv_seri"), fold(serial)}, {QStringLiteral("kv_uyruk"), nationalityCode.trimmed()}}});
}

PersonSearch::Condition PersonSearch::byNameAndBirthDate(const QString &givenName, const QString &surname,
                                                         const QDate &birthDate)
{
    if (fold(givenName).isEmpty() || fold(surname).isEmpty())
        throw AppError(QStringLiteral("Adı ve soyadını yazınız."));
    if (!birthDate.isValid())
        throw AppError(QStringLiteral("Doğum tarihini giriniz."));
    // DATE() on the stored birth date compares by day, so a stored time part does not stop a
    // match.
    return notErased({QStringLiteral("KV_KATLA(MISAFIR.ADI)=:kv_adi AND KV_KATLA(MISAFIR.SOYADI)=:kv_soyadi "
                                     "AND DATE(MISAFIR.DOGUMTARIHI)=:kv_dogum"),
                      {{QStringLiteral("kv_adi"), fold(givenName)},
                       {QStringLiteral("kv_soyadi"), fold(surname)},
                       {QStringLiteral("kv_dogum"), birthDate.toString(Qt::ISODate)}}});
}
