#pragma once
#include <QHash>
#include <QString>

// Turkish country names for the register's nationality codes, from ICU's locale data. The
// register stores three-letter codes, "TC" for Turkey and "KKTC" for Northern Cyprus, and a few
// codes of its own for places the three-letter list names otherwise (Guernsey, Jersey,
// Zimbabwe); a code ICU has no name for keeps the name the register gives it, but for Northern
// Cyprus, which gets its Turkish name.
class CountryNames {
public:
    static constexpr const char *kTurkishCitizen = "TC";

    CountryNames();

    // The name in Turkish; `registerName` (or the code) when ICU has none.
    QString turkishName(const QString &code, const QString &registerName = QString()) const;
    // The two-letter region code ICU knows the country by; empty when it knows none.
    QString regionOf(const QString &code) const;

private:
    QHash<QString, QString> m_regionByCode;
};
