#pragma once
#include "instant/InstantDeliveryRun.h"
#include "pending/PendingNotifications.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTimer>

class Database;

// Writes a facility's file by itself after the saves that change it. The saves leave waiting
// notifications in the register (the triggers write them in the save's own statement); this
// object sees them arrive, waits the grouping delay of the settings so that a family typed in one
// after another travels in one file, and runs the export for the due facilities at the current
// moment. A facility whose file cannot be written is tried again every minute. Waiting
// notifications left by a program that was closed or killed are written when it starts again.
// Every minute it also gives the session's sign of life and adds the notifications that present
// guests still owe (a stay whose first day has come). On a desk that does not write the files
// (NotificationWriterDesk) it writes none and says so once.
class InstantNotifier : public QObject {
    Q_OBJECT
public:
    explicit InstantNotifier(Database *db, QObject *parent = nullptr);
    ~InstantNotifier() override;

    // Begins the session and writes what is already due; nothing before it.
    void start();
    bool isStarted() const { return m_started; }
    // When the next run is due; invalid when nothing waits or notifying after saves is off.
    QDateTime nextRun() const { return m_nextRun; }
    // The last run's result.
    const InstantDeliveryRun::Result &lastRun() const { return m_lastRun; }
    int runCount() const { return m_runs; }
    // How long a failing facility waits for its next attempt (a minute; tests take less).
    void setRetrySeconds(int seconds) { m_retrySeconds = seconds; }

public slots:
    // Reads the waiting notifications and settings again and sets the timer for the next run.
    void reschedule();
    // The minute's work: sign of life, owed notifications, a new look at the schedule.
    void minuteTick();

signals:
    // The waiting notifications, failures or late guests may read differently now.
    void changed();
    void ran();

private:
    void runDue();
    void noteRowChange(const char *table);
    void sayNotWriterOnce();
    template <typename Step>
    bool guarded(Step step);

    QPointer<Database> m_db;
    QTimer m_dueTimer;
    QTimer m_minuteTimer;
    QDateTime m_nextRun;
    InstantDeliveryRun::Result m_lastRun;
    qint64 m_session = 0;
    int m_runs = 0;
    int m_retrySeconds = PendingNotifications::kRetrySeconds;
    bool m_started = false;
    bool m_running = false;
    bool m_rescheduleQueued = false;
    bool m_notWriterSaid = false;
};
