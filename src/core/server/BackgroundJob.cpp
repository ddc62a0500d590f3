#include "server/BackgroundJob.h"

#include "db/AppError.h"
#include "db/DatabaseError.h"

#include <QThread>

namespace {

// Often enough for a bar that moves smoothly, seldom enough not to flood the window's queue.
constexpr int kReportEveryMs = 40;

} // namespace

BackgroundJob::BackgroundJob(QObject *parent) : QObject(parent) {}

BackgroundJob::~BackgroundJob()
{
    if (m_thread) {
        m_stopRequested = true;
        m_thread->wait();
    }
}

bool BackgroundJob::start(Work work)
{
    if (m_thread)
        return false;
    m_stopRequested = false;
    m_failure.clear();
    m_lastStep.clear();
    m_thread.reset(QThread::create([this, work = std::move(work)] {
        try {
            work(*this);
        } catch (...) {
            m_failure = currentFailureText();
        }
    }));
    // Queued to this object's thread: by the time the receivers hear of the end, the thread is over.
    connect(m_thread.get(), &QThread::finished, this, &BackgroundJob::threadEnded, Qt::QueuedConnection);
    m_thread->start();
    return true;
}

void BackgroundJob::threadEnded()
{
    m_thread->wait();
    m_thread.reset();
    emit finished(m_failure);
}

bool BackgroundJob::report(const QString &step, qint64 done, qint64 total)
{
    const bool newStep = step != m_lastStep;
    if (newStep || !m_lastReport.isValid() || m_lastReport.elapsed() >= kReportEveryMs || done >= total) {
        m_lastStep = step;
        m_lastReport.restart();
        emit progressed(step, done, total);
    }
    return !m_stopRequested;
}

QString BackgroundJob::currentFailureText()
{
    try {
        throw;
    } catch (const DatabaseError &error) {
        // An engine's text the translation does not know stays as it is: name where it came from.
        if (error.message() == error.originalText())
            return QStringLiteral("Veritabanı hata verdi (%1).").arg(error.originalText());
        return error.message();
    } catch (const AppError &error) {
        return error.message();
    } catch (const std::exception &error) {
        return QStringLiteral("Beklenmeyen hata (%1).").arg(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        return QStringLiteral("Beklenmeyen hata.");
    }
}
