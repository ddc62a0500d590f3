/*
 * Tracks whether a new row still holds only program defaults. applyDefaults sets the flag and
 * ignores notifications made during it; field or state changes after that clear it.
 */
#include "guestentry/UntouchedNewRow.h"

#include "db/Query.h"

#include <QScopeGuard>

void UntouchedNewRow::applyDefaults(const std::function<void()> &giveDefaults)
{
    m_applyingDefaults = true;
    // The guard resets the flag even when giveDefaults throws, in which case the row is not marked
    // untouched.
    const auto done = qScopeGuard([this] { m_applyingDefaults = false; });
    giveDefaults();
    m_untouched = true;
}

void UntouchedNewRow::fieldChanged()
{
    if (!m_applyingDefaults)
        m_untouched = false;
}

void UntouchedNewRow::stateChanged(const Query *query)
{
    if (!m_applyingDefaults && (!query || query->state() != Query::State::Insert))
        m_untouched = false;
}

bool UntouchedNewRow::rowChanged(const Query *query) const
{
    return query && query->isEditing() && query->isModified() && !m_untouched;
}
