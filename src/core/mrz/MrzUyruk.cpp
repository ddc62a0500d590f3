/*
 * Maps zone country codes onto the register's nationality codes. Fillers are stripped, the few
 * zone codes that differ are translated, and the result counts only if the known code set holds
 * it. The default set is parsed once from the creation script's UYRUK inserts and copied into each
 * instance. The EU and Turkey checks are static and need no list.
 */
#include "mrz/MrzUyruk.h"

#include "data/CreationScript.h"

#include <QHash>
#include <QRegularExpression>

namespace {

// Zone codes that differ from the code of the same country in the nationality list.
const QHash<QString, QString> &zoneToListCode()
{
    static const QHash<QString, QString> codes{
        {QStringLiteral("D"), QStringLiteral("DEU")},
        {QStringLiteral("TUR"), QStringLiteral("TC")},
        // Zimbabwe and Romania carry older codes in the list.
        {QStringLiteral("ZWE"), QStringLiteral("ZIM")},
        {QStringLiteral("ROM"), QStringLiteral("ROU")},
    };
    return codes;
}

QSet<QString> seededCodes()
{
    static const QSet<QString> codes = [] {
        QSet<QString> found;
        // Captures the second quoted value, which is the code. The name may hold doubled quotes;
        // the code may hold no quote at all.
        static const QRegularExpression insert(QStringLiteral(
            "INSERT OR IGNORE INTO UYRUK \\(UYRUKADI,UYRUKKODU\\) VALUES \\('(?:[^']|'')*','([^']*)'\\);"));
        auto it = insert.globalMatch(creationScriptText());
        while (it.hasNext())
            found.insert(it.next().captured(1));
        return found;
    }();
    return codes;
}

} // namespace

MrzUyruk::MrzUyruk() : m_kodlar(seededCodes()) {}

MrzUyruk::MrzUyruk(QSet<QString> uyrukKodlari) : m_kodlar(std::move(uyrukKodlari)) {}

QString MrzUyruk::temizKod(const QString &zoneCode)
{
    QString code = zoneCode;
    code.remove(QLatin1Char('<'));
    return code;
}

QString MrzUyruk::uyrukKodu(const QString &zoneCode) const
{
    const QString code = temizKod(zoneCode);
    // For example, "D<<" becomes "D" and then "DEU", while "FRA" passes unchanged. Either result
    // comes back empty unless the set contains it.
    const QString listCode = zoneToListCode().value(code, code);
    return m_kodlar.contains(listCode) ? listCode : QString();
}

bool MrzUyruk::avrupaBirligiUyesi(const QString &zoneCode)
{
    // Both "D" and "DEU" are listed, so Germany matches in its zone form and in its list form.
    static const QSet<QString> members{
        QStringLiteral("AUT"), QStringLiteral("BEL"), QStringLiteral("BGR"), QStringLiteral("HRV"),
        QStringLiteral("CYP"), QStringLiteral("CZE"), QStringLiteral("DNK"), QStringLiteral("EST"),
        QStringLiteral("FIN"), QStringLiteral("FRA"), QStringLiteral("DEU"), QStringLiteral("D"),
        QStringLiteral("GRC"), QStringLiteral("HUN"), QStringLiteral("IRL"), QStringLiteral("ITA"),
        QStringLiteral("LVA"), QStringLiteral("LTU"), QStringLiteral("LUX"), QStringLiteral("MLT"),
        QStringLiteral("NLD"), QStringLiteral("POL"), QStringLiteral("PRT"), QStringLiteral("ROU"),
        QStringLiteral("SVK"), QStringLiteral("SVN"), QStringLiteral("ESP"), QStringLiteral("SWE"),
    };
    return members.contains(temizKod(zoneCode));
}

bool MrzUyruk::turkiye(const QString &zoneCode)
{
    const QString code = temizKod(zoneCode);
    return code == QLatin1String("TUR") || code == QLatin1String("TC");
}
