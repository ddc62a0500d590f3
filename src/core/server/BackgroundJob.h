#pragma once
#include <QObject>
#include <QElapsedTimer>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QThread;

// Runs one long piece of work (a register moved to the server, a server register written to a
// file) on a thread of its own, so that its window keeps drawing and answering "İptal". The work
// opens its own connections there: a connection is never shared between two threads. Progress
// and the end reach the receivers in their own thread; the failure is the operator's text, with
// the engine's own text in parentheses.
class BackgroundJob : public QObject {
    Q_OBJECT
public:
    using Work = std::function<void(BackgroundJob &job)>;

    explicit BackgroundJob(QObject *parent = nullptr);
    // Asks a running work to stop and waits for it: its connections close on its own thread.
    ~BackgroundJob() override;

    // Starts the work; false while another work of this job is running.
    bool start(Work work);
    bool isRunning() const { return m_thread != nullptr; }

    // Asks the work to stop at its next report.
    void requestStop() { m_stopRequested = true; }

    // Called by the work between its steps: passes the progress on (at most every few tens of
    // milliseconds, and always the last of a step). Returns false once a stop was asked.
    bool report(const QString &step, qint64 done, qint64 total);

    // The operator's text of the exception being handled: ours as it is, an engine's text
    // given in Turkish with the original in parentheses.
    static QString currentFailureText();

signals:
    void progressed(const QString &step, qint64 done, qint64 total);
    // The work has ended and its thread with it; `failure` is empty on success.
    void finished(const QString &failure);

private:
    void threadEnded();

    std::unique_ptr<QThread> m_thread;
    std::atomic_bool m_stopRequested{false};
    QString m_failure; // written by the work's thread, read after it has ended
    QElapsedTimer m_lastReport;
    QString m_lastStep;
};
