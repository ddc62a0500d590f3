/*
 * Keeps the root's four attributes in an XmlAttributeList named by the table below, and its guests
 * as owned TXMLKonaklama_Kisi objects. Index checks throw AppError. xml() writes the attributes,
 * then each guest in list order, into one string.
 */
#include "notify/TXMLKonaklama.h"

#include "db/AppError.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

// The writing order of the root attributes; it must match the enum Attribute.
constexpr std::array<QLatin1StringView, 4> konaklamaAttributeNames = {
    "TesisKodu"_L1,
    "Tarih"_L1,
    "GonderenProgram"_L1,
    "GonderenProgramVersiyon"_L1,
};

} // namespace

TXMLKonaklama::TXMLKonaklama() : m_attributes(konaklamaAttributeNames)
{
    // Adding an enum member without a name here, or a name without a member, stops the build.
    static_assert(konaklamaAttributeNames.size() == AttrGonderenProgramVersiyon + 1);
}

int TXMLKonaklama::count() const
{
    return int(m_kisiler.size());
}

void TXMLKonaklama::clear()
{
    m_kisiler.clear();
}

void TXMLKonaklama::removeAt(int index)
{
    // Valid indexes are 0 to count()-1, so an empty list rejects every index.
    checkIndex(index, count() - 1);
    m_kisiler.erase(m_kisiler.begin() + index);
}

// Matches by address, not by content, so only a node handed out by this root is found; returns its
// former index, or -1 when none matched.
int TXMLKonaklama::remove(const IXMLKonaklamaJ_Kisi &node)
{
    const auto found = std::find_if(m_kisiler.begin(), m_kisiler.end(),
                                    [&node](const auto &kisi) { return kisi.get() == &node; });
    if (found == m_kisiler.end())
        return -1;
    const int index = int(found - m_kisiler.begin());
    m_kisiler.erase(found);
    return index;
}

QString TXMLKonaklama::TesisKodu() const { return m_attributes.value(AttrTesisKodu); }
QString TXMLKonaklama::Tarih() const { return m_attributes.value(AttrTarih); }
QString TXMLKonaklama::GonderenProgram() const { return m_attributes.value(AttrGonderenProgram); }
QString TXMLKonaklama::GonderenProgramVersiyon() const { return m_attributes.value(AttrGonderenProgramVersiyon); }

IXMLKonaklamaJ_Kisi &TXMLKonaklama::Kisi(int index)
{
    checkIndex(index, count() - 1);
    return *m_kisiler[std::size_t(index)];
}

const IXMLKonaklamaJ_Kisi &TXMLKonaklama::Kisi(int index) const
{
    checkIndex(index, count() - 1);
    return *m_kisiler[std::size_t(index)];
}

void TXMLKonaklama::setTesisKodu(const QString &value) { m_attributes.setValue(AttrTesisKodu, value); }
void TXMLKonaklama::setTarih(const QString &value) { m_attributes.setValue(AttrTarih, value); }
void TXMLKonaklama::setGonderenProgram(const QString &value) { m_attributes.setValue(AttrGonderenProgram, value); }
void TXMLKonaklama::setGonderenProgramVersiyon(const QString &value) { m_attributes.setValue(AttrGonderenProgramVersiyon, value); }

IXMLKonaklamaJ_Kisi &TXMLKonaklama::Add()
{
    // Appending is inserting at count(), the one index Insert accepts beyond the last guest.
    return Insert(count());
}

IXMLKonaklamaJ_Kisi &TXMLKonaklama::Insert(int index)
{
    // The upper bound is count() here, not count()-1, so an index equal to count() appends; with 3
    // guests, 0 to 3 are accepted.
    checkIndex(index, count());
    const auto inserted = m_kisiler.insert(m_kisiler.begin() + index, std::make_unique<TXMLKonaklama_Kisi>());
    return **inserted;
}

QString TXMLKonaklama::xml() const
{
    QString out = u"<Konaklama"_s;
    m_attributes.appendTo(out);
    // With no guests the element closes itself, as <Konaklama .../>, rather than as an empty pair
    // of tags.
    if (m_kisiler.empty()) {
        out += u"/>";
        return out;
    }
    out += u'>';
    for (const auto &kisi : m_kisiler)
        kisi->appendXml(out);
    out += u"</Konaklama>";
    return out;
}

void TXMLKonaklama::checkIndex(int index, int upperBound) const
{
    // Both bounds are inclusive; the message carries the rejected index.
    if (index < 0 || index > upperBound)
        throw AppError(u"Liste indeksi sınırların dışında (%1)."_s.arg(index));
}
