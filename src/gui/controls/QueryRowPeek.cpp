/*
 * Moves a browsing query to a loaded row while the object lives, then back; its signals stay
 * blocked and its after-scroll handler is set aside throughout.
 */
#include "controls/QueryRowPeek.h"

#include <utility>

QueryRowPeek::QueryRowPeek(Query &query, int row)
    : m_query(query), m_silence(&query), m_afterScroll(std::exchange(query.onAfterScroll, nullptr)), m_savedRow(query.row())
{
    if (query.state() != Query::State::Browse || row < 0 || row >= query.loadedCount())
        return;
    m_positioned = query.moveTo(row);
}

QueryRowPeek::~QueryRowPeek()
{
    if (m_positioned && m_savedRow >= 0 && m_savedRow < m_query.loadedCount()) {
        try {
            m_query.moveTo(m_savedRow);
        } catch (...) {
            // A browsing query moves between loaded rows without touching the engine.
        }
    }
    // The handler returns only after the move back, so it sees neither move.
    m_query.onAfterScroll = std::move(m_afterScroll);
}
