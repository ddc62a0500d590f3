#include "occupancy/CountryNames.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace {

// Codes of the register that are not the three-letter code ICU knows the place by.
struct RegisterCode {
    const char *code;
    const char *region;
};
constexpr RegisterCode kRegisterCodes[] = {
    {"TC", "TR"}, {"GBG", "GG"}, {"GBJ", "JE"}, {"ZIM", "ZW"},
};
// Countries that no longer exist: the locale data would name a successor (Curaçao for the
// Netherlands Antilles, Serbia for Serbia and Montenegro), so the register's name stands.
constexpr const char *kFormerCountries[] = {"ANT", "SCG"};

QString fromIcu(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

} // namespace

CountryNames::CountryNames()
{
    for (const char *const *region = icu::Locale::getISOCountries(); *region; ++region) {
        const icu::Locale place("", *region);
        m_regionByCode.insert(QString::fromLatin1(place.getISO3Country()), QString::fromLatin1(*region));
    }
    for (const RegisterCode &known : kRegisterCodes)
        m_regionByCode.insert(QString::fromLatin1(known.code), QString::fromLatin1(known.region));
    for (const char *former : kFormerCountries)
        m_regionByCode.remove(QString::fromLatin1(former));
}

QString CountryNames::regionOf(const QString &code) const
{
    return m_regionByCode.value(code.trimmed().toUpper());
}

QString CountryNames::turkishName(const QString &code, const QString &registerName) const
{
    // Northern Cyprus has no region code of its own in the locale data; the register writes its
    // name in capitals without the Turkish letters.
    if (code.trimmed().toUpper() == QLatin1String("KKTC"))
        return QStringLiteral("Kuzey Kıbrıs Türk Cumhuriyeti");
    const QString fallback = registerName.isEmpty() ? code : registerName;
    const QString region = regionOf(code);
    if (region.isEmpty())
        return fallback;
    const icu::Locale place("", region.toLatin1().constData());
    icu::UnicodeString name;
    place.getDisplayCountry(icu::Locale("tr"), name);
    const QString turkish = fromIcu(name);
    // ICU answers with the region code itself when its data has no name for it.
    return turkish.isEmpty() || turkish == region ? fallback : turkish;
}
