#include "notify/IncompleteGuestRows.h"

#include "db/Field.h"
#include "db/Query.h"
#include "transliteration/UnwritableCharacters.h"

IncompleteGuestRows::IncompleteGuestRows(Query &guests) : m_guests(guests)
{
    m_validator.Fields = &m_guests;
}

bool IncompleteGuestRows::isIncomplete(int row)
{
    // A row not read yet is asked about again once it is.
    if (m_guests.state() != Query::State::Browse || row < 0 || row >= m_guests.loadedCount())
        return false;
    // Every cell of a row asks for the row's colour; the answer is the same until forget().
    if (const auto known = m_known.constFind(row); known != m_known.constEnd())
        return known.value();
    const bool incomplete = check(row);
    m_known.insert(row, incomplete);
    return incomplete;
}

bool IncompleteGuestRows::check(int row)
{
    if (!m_validator.isRowValid(row))
        return true;
    const auto textOf = [this, row](const QString &column) {
        const Field *field = m_guests.findField(column);
        return field ? field->textFor(m_guests.rawValue(row, field->columnIndex())) : QString();
    };
    return !UnwritableCharacters::findAll(textOf).isEmpty();
}
