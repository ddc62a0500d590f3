/*
 * Chooses between a systemd user timer and a crontab line for one run. Each scheduler's
 * availability is cached as -1 (not asked), 0 or 1. available clears both caches and asks again;
 * the other methods ask only on their first need.
 */
#include "schedule/SystemSchedule.h"

SystemSchedule::SystemSchedule(const ScheduledRun &run) : m_systemd(run), m_crontab(run) {}

bool SystemSchedule::systemdAvailable()
{
    if (m_systemdAvailable < 0)
        m_systemdAvailable = m_systemd.available() ? 1 : 0;
    return m_systemdAvailable == 1;
}

bool SystemSchedule::crontabAvailable()
{
    if (m_crontabAvailable < 0)
        m_crontabAvailable = m_crontab.available() ? 1 : 0;
    return m_crontabAvailable == 1;
}

bool SystemSchedule::available()
{
    m_systemdAvailable = -1;
    m_crontabAvailable = -1;
    return systemdAvailable() || crontabAvailable();
}

DailySchedule::State SystemSchedule::read()
{
    if (systemdAvailable()) {
        const State state = m_systemd.read();
        // systemd's state is returned when it holds the run or there is no crontab; otherwise the
        // crontab is read, so a run left there still shows.
        if (state.installed || !crontabAvailable())
            return state;
    }
    return crontabAvailable() ? m_crontab.read() : State{};
}

void SystemSchedule::install(const QTime &time)
{
    if (systemdAvailable()) {
        // The crontab line is taken out first so that the run is not held by both schedulers.
        if (crontabAvailable())
            m_crontab.remove();
        m_systemd.install(time);
    } else {
        m_crontab.install(time);
    }
}

void SystemSchedule::remove()
{
    // Both are cleared, since either may hold the run.
    if (systemdAvailable())
        m_systemd.remove();
    if (crontabAvailable())
        m_crontab.remove();
}

QString SystemSchedule::note()
{
    return systemdAvailable() ? m_systemd.note() : QString();
}
