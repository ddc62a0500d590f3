/*
 * Child objects of a query that re-read it when the tables it reads change. noteChanges marks a
 * refresh as pending. refreshWhenFree runs it once the query is not being edited and no nested
 * event loop is running. A pending refresh is retried by the single-shot timer or by the query's
 * stateChanged signal, and is dropped if the query closes in the meantime.
 */
#include "db/OpenListRefresh.h"

#include "db/ErrorSink.h"
#include "db/Query.h"
#include "db/RegisterChangeListener.h"

#include <QThread>

namespace {

// A question or window of the program's own runs a second event loop inside the main one.
constexpr int kMainLoopLevel = 1;
// The wait between tries while a nested loop keeps the refresh back.
constexpr int kRetryMs = 500;

} // namespace

void OpenListRefresh::follow(Query &query, RegisterChangeListener &listener)
{
    // At most one follower per query, so calling follow again does nothing.
    if (query.findChild<OpenListRefresh *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    new OpenListRefresh(query, listener); // owned by the query
}

void OpenListRefresh::followWhereListened(Query &query)
{
    if (RegisterChangeListener *listener = RegisterChangeListener::of(query.database()))
        follow(query, *listener);
}

OpenListRefresh::OpenListRefresh(Query &query, RegisterChangeListener &listener) : QObject(&query), m_query(&query)
{
    m_retry.setSingleShot(true);
    m_retry.setInterval(kRetryMs);
    connect(&m_retry, &QTimer::timeout, this, &OpenListRefresh::refreshWhenFree);
    connect(&listener, &RegisterChangeListener::tablesChanged, this, &OpenListRefresh::noteChanges);
    // A row saved or cancelled frees the query for the reading that waited.
    connect(&query, &Query::stateChanged, this, [this] {
        if (m_pending)
            m_retry.start(0);
    });
}

bool OpenListRefresh::reads(const Query &query, const QStringList &tables)
{
    // The update table counts even when no column comes from it.
    if (tables.contains(query.updateTable(), Qt::CaseInsensitive))
        return true;
    for (int index = 0; index < query.fieldCount(); ++index) {
        const QString &table = query.field(index)->originTable();
        if (!table.isEmpty() && tables.contains(table, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

void OpenListRefresh::noteChanges(const QStringList &tables)
{
    if (!m_query || !m_query->isOpen() || !reads(*m_query, tables))
        return;
    // The mark is set before the attempt, so a refresh that has to wait is not lost.
    m_pending = true;
    refreshWhenFree();
}

void OpenListRefresh::refreshWhenFree()
{
    if (!m_pending || !m_query)
        return;
    // A closed query needs no refresh; opening it reads fresh rows anyway.
    if (!m_query->isOpen()) {
        m_pending = false;
        return;
    }
    if (m_query->isEditing())
        return; // stateChanged brings it back
    // A loop level above one means a question or window is waiting for the operator, so the
    // refresh is retried every 500 ms.
    if (QThread::currentThread()->loopLevel() > kMainLoopLevel) {
        m_retry.start();
        return;
    }
    // The mark is cleared before refreshing, so a change noted during the refresh marks it again.
    m_pending = false;
    ErrorSink::guard([this] { m_query->refresh(); });
}
