#include "instant/InstantNotifier.h"

#include "db/AppError.h"
#include "db/Database.h"
#include "pending/InstantSettings.h"
#include "pending/PendingNotifications.h"
#include "pending/ProgramSessions.h"
#include "notice/TransientMessage.h"
#include "server/NotificationWriterDesk.h"

#include <QMetaObject>

#include <algorithm>

#include <cstring>

namespace {

constexpr int kMinuteMs = 60 * 1000;
// While the register is busy (a transaction of another operation is open) a due run waits this
// long and looks again.
constexpr int kBusyRetryMs = 1000;

} // namespace

InstantNotifier::InstantNotifier(Database *db, QObject *parent) : QObject(parent), m_db(db)
{
    m_dueTimer.setSingleShot(true);
    connect(&m_dueTimer, &QTimer::timeout, this, &InstantNotifier::runDue);
    m_minuteTimer.setInterval(kMinuteMs);
    connect(&m_minuteTimer, &QTimer::timeout, this, &InstantNotifier::minuteTick);
}

InstantNotifier::~InstantNotifier()
{
    if (m_db && m_started)
        m_db->setRowChangeObserver({});
}

void InstantNotifier::start()
{
    if (m_started || !m_db)
        return;
    m_started = true;
    m_db->setRowChangeObserver([this](const char *table) { noteRowChange(table); });
    m_minuteTimer.start();
    minuteTick();
}

// A save wrote a waiting notification, or the settings changed: the schedule is read again once
// the statement is over (the observer itself may not use the connection).
void InstantNotifier::noteRowChange(const char *table)
{
    if (m_rescheduleQueued || (std::strcmp(table, "BEKLEYENBILDIRIM") != 0 && std::strcmp(table, "AYAR") != 0))
        return;
    m_rescheduleQueued = true;
    QMetaObject::invokeMethod(this, &InstantNotifier::reschedule, Qt::QueuedConnection);
}

// A failure of the register is not the operator's to answer here: the minute's next look tries
// again, and the warning bar says what stays wrong.
template <typename Step>
bool InstantNotifier::guarded(Step step)
{
    try {
        step();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

void InstantNotifier::minuteTick()
{
    if (!m_db || !m_db->isOpen() || m_db->inTransaction())
        return;
    const QDateTime now = QDateTime::currentDateTime();
    guarded([&] {
        if (m_session == 0)
            m_session = ProgramSessions::begin(*m_db, now);
        else
            ProgramSessions::beat(*m_db, m_session, now);
    });
    guarded([&] {
        if (InstantSettings::read(*m_db).enabled)
            PendingNotifications::addOwedByPresentGuests(*m_db, now);
    });
    reschedule();
}

void InstantNotifier::reschedule()
{
    m_rescheduleQueued = false;
    m_nextRun = QDateTime();
    m_dueTimer.stop();
    if (!m_started || !m_db || !m_db->isOpen()) {
        emit changed();
        return;
    }
    guarded([&] {
        const InstantSettings settings = InstantSettings::read(*m_db);
        if (!settings.enabled)
            return;
        for (const PendingNotifications::Due &due : PendingNotifications::schedule(*m_db, settings.delaySeconds, m_retrySeconds)) {
            if (!m_nextRun.isValid() || due.at < m_nextRun)
                m_nextRun = due.at;
        }
    });
    if (m_nextRun.isValid() && !NotificationWriterDesk::writes()) {
        // The waiting notifications stay in the register for the writing desk.
        sayNotWriterOnce();
        m_nextRun = QDateTime();
    }
    if (m_nextRun.isValid() && !m_running)
        m_dueTimer.start(int(std::clamp<qint64>(QDateTime::currentDateTime().msecsTo(m_nextRun), 0, kMinuteMs)));
    emit changed();
}

void InstantNotifier::sayNotWriterOnce()
{
    if (m_notWriterSaid)
        return;
    m_notWriterSaid = true;
    mesajGoster(NotificationWriterDesk::refusal(), QStringLiteral("tip=info,delay=4000"));
}

void InstantNotifier::runDue()
{
    if (m_running || !m_db || !m_db->isOpen() || !NotificationWriterDesk::writes())
        return;
    if (m_db->inTransaction()) {
        m_dueTimer.start(kBusyRetryMs);
        return;
    }
    const QDateTime now = QDateTime::currentDateTime();
    QList<qint64> due;
    guarded([&] {
        const InstantSettings settings = InstantSettings::read(*m_db);
        if (!settings.enabled)
            return;
        for (const PendingNotifications::Due &facility : PendingNotifications::schedule(*m_db, settings.delaySeconds, m_retrySeconds)) {
            if (facility.at <= now)
                due << facility.facilityId;
        }
    });
    if (!due.isEmpty()) {
        m_running = true;
        m_lastRun = InstantDeliveryRun::run(*m_db, due, now);
        m_running = false;
        ++m_runs;
        emit ran();
    }
    reschedule();
}
