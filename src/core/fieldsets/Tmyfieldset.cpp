/*
 * Stores a field set's 2,560 texts in one flat array behind an implicitly shared pointer, so
 * copies share the array until one of them writes. Every access goes through slotOf, which checks
 * the entry index and maps the entry and property to a position.
 */
#include "fieldsets/Tmyfieldset.h"

#include "db/AppError.h"

#include <QSharedData>
#include <array>

class TmyfieldsetData : public QSharedData {
public:
    std::array<QString, Tmyfieldset::EntryCount * TFozellikCount> texts;
};

namespace {

int slotOf(int index, TFozellik property)
{
    if (index < 0 || index >= Tmyfieldset::EntryCount)
        throw AppError(QStringLiteral("List index out of bounds (%1)").arg(index));
    // Example: entry 3, etiket (1) is slot 3*10+1 = 31. Only the index is checked.
    return index * TFozellikCount + int(property);
}

} // namespace

Tmyfieldset::Tmyfieldset() : d(new TmyfieldsetData) {}
Tmyfieldset::Tmyfieldset(const Tmyfieldset &other) = default;
Tmyfieldset::Tmyfieldset(Tmyfieldset &&other) noexcept = default;
Tmyfieldset &Tmyfieldset::operator=(const Tmyfieldset &other) = default;
Tmyfieldset &Tmyfieldset::operator=(Tmyfieldset &&other) noexcept = default;
Tmyfieldset::~Tmyfieldset() = default;

const QString &Tmyfieldset::get(int index, TFozellik property) const
{
    // Reading through a const pointer does not detach the shared texts.
    return d->texts[size_t(slotOf(index, property))];
}

void Tmyfieldset::set(int index, TFozellik property, const QString &text)
{
    const int slot = slotOf(index, property);
    // The non-const access detaches first when the texts are shared, so other copies keep theirs.
    d->texts[size_t(slot)] = text;
}

bool Tmyfieldset::isEndOfSet(int index) const
{
    return alanadi(index).isEmpty() && etiket(index).isEmpty();
}

void Tmyfieldset::copyEntry(int index, const Tmyfieldset &from, int fromIndex)
{
    const int target = slotOf(index, TFozellik::alanadi);
    const int source = slotOf(fromIndex, TFozellik::alanadi);
    // Read the source before detaching, which matters when a set copies into itself.
    const Tmyfieldset keep = from;
    for (int property = 0; property < TFozellikCount; ++property)
        d->texts[size_t(target + property)] = keep.d->texts[size_t(source + property)];
}

void Tmyfieldset::clear()
{
    // New data replaces the old rather than emptying it, so copies that shared the old texts keep
    // them.
    d = new TmyfieldsetData;
}

bool Tmyfieldset::operator==(const Tmyfieldset &other) const
{
    // Copies sharing the same data are equal without a comparison; otherwise all 2,560 texts are
    // compared.
    return d == other.d || d->texts == other.d->texts;
}
