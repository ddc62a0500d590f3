#pragma once
#include "backup/BackupProgress.h"

#include <QElapsedTimer>
#include <memory>

class QProgressDialog;

// The progress of the day's copy at start: a bar with "İptal", shown only when the copy runs
// longer than about a second. The start has no window yet, so the bar stands on its own.
class BackupProgressDialog : public BackupProgress {
public:
    BackupProgressDialog();
    ~BackupProgressDialog() override;

    bool advance(qint64 done, qint64 total) override;

    // The bar, once shown (for the tests).
    QProgressDialog *dialog() const { return m_dialog.get(); }

    static constexpr int kShowAfterMs = 1000;

private:
    void show(qint64 total);

    QElapsedTimer m_clock;
    std::unique_ptr<QProgressDialog> m_dialog;
};
