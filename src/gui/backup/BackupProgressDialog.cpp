/*
 * Reports the start-up copy's progress. The copier calls advance repeatedly. The bar is created
 * only on a call made after kShowAfterMs has passed on the clock started in the constructor, and
 * only while work remains. Page counts are then scaled to thousandths, and the return value tells
 * the copier whether to go on.
 */
#include "backup/BackupProgressDialog.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace {

// The engine counts pages; the bar counts thousandths, so that a register of any size fits it.
constexpr int kBarSteps = 1000;

} // namespace

BackupProgressDialog::BackupProgressDialog()
{
    m_clock.start();
}

BackupProgressDialog::~BackupProgressDialog() = default;

void BackupProgressDialog::show(qint64 total)
{
    Q_UNUSED(total);
    m_dialog = std::make_unique<QProgressDialog>(QStringLiteral("Günün yedeği alınıyor…"), QStringLiteral("İptal"), 0, kBarSteps);
    m_dialog->setObjectName(QStringLiteral("BackupProgressDialog"));
    m_dialog->setWindowTitle(QStringLiteral("Yedek"));
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setMinimumDuration(0);
    // With auto close and reset off, reaching the maximum neither hides the bar nor clears its
    // value or its cancel state.
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->show();
}

bool BackupProgressDialog::advance(qint64 done, qint64 total)
{
    // The check done < total means a copy that is already finished never makes a bar appear.
    if (!m_dialog && m_clock.elapsed() >= kShowAfterMs && done < total)
        show(total);
    if (!m_dialog)
        return true;
    // For example, 250 of 1000 pages gives 250. A total of zero gives a full bar rather than a
    // division by zero.
    m_dialog->setValue(total > 0 ? int(done * kBarSteps / total) : kBarSteps);
    // Events are processed here so that the bar repaints and a click on İptal is seen while the
    // copy runs.
    QCoreApplication::processEvents();
    return !m_dialog->wasCanceled();
}
