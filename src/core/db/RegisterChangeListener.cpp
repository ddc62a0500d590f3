#include "db/RegisterChangeListener.h"

#include "db/Database.h"
#include "db/EngineConnection.h"
#include "db/ErrorSink.h"

#include <QSocketNotifier>

namespace {

// Well under the two seconds in which another desk's change is to show.
constexpr int kBeatMs = 500;

} // namespace

RegisterChangeListener::RegisterChangeListener(Database *db) : QObject(db), m_db(db)
{
    m_beat.setInterval(kBeatMs);
    connect(&m_beat, &QTimer::timeout, this, &RegisterChangeListener::takeChanges);
}

RegisterChangeListener::~RegisterChangeListener() = default;

bool RegisterChangeListener::start()
{
    if (isListening())
        return true;
    if (!m_db || !m_db->isOpen())
        return false;
    const int socket = m_db->engine().otherConnectionsChangeSocket();
    if (socket < 0)
        return false;
    m_socket = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read);
    connect(m_socket.get(), &QSocketNotifier::activated, this, &RegisterChangeListener::takeChanges);
    m_beat.start();
    return true;
}

RegisterChangeListener *RegisterChangeListener::of(const Database *db)
{
    if (!db)
        return nullptr;
    for (RegisterChangeListener *listener : db->findChildren<RegisterChangeListener *>(Qt::FindDirectChildrenOnly)) {
        if (listener->isListening())
            return listener;
    }
    return nullptr;
}

void RegisterChangeListener::takeChanges()
{
    if (!m_db || !m_db->isOpen() || !isListening())
        return;
    QStringList tables;
    // A connection that broke shows its error once in the usual way; the lists stay as they are.
    if (!ErrorSink::guard([&] { tables = m_db->engine().takeOtherConnectionsChanges(); })) {
        m_beat.stop();
        m_socket.reset();
        return;
    }
    if (!tables.isEmpty())
        emit tablesChanged(tables);
}
