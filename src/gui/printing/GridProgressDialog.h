#pragma once
#include "report/GridWorkProgress.h"

#include <QElapsedTimer>
#include <QPointer>

#include <QProgressDialog>
class QWidget;

// The progress bar of a long grid print or export, with "İptal". It appears only once the work
// has taken about a second, so that short runs do not flash a window; from then on it keeps the
// window answering (events are handled a few times a second) and the rest of the program out
// of reach until the work ends. "İptal" stops the work at its next step.
class GridProgressDialog : public GridWorkProgress {
public:
    static constexpr int kShowAfterMs = 1000;
    static constexpr int kRefreshMs = 100;

    explicit GridProgressDialog(QWidget *parent);
    ~GridProgressDialog() override;
    GridProgressDialog(const GridProgressDialog &) = delete;
    GridProgressDialog &operator=(const GridProgressDialog &) = delete;

    void start(const QString &label, int total) override;
    void advance(int done) override;

    // The bar while it is shown (tests press its "İptal"); null before the first second.
    QProgressDialog *dialog() const { return m_dialog; }

private:
    void showDialog();

    QPointer<QWidget> m_parent;
    QPointer<QProgressDialog> m_dialog;
    QString m_label;
    int m_total = 0;
    bool m_stopped = false;
    QElapsedTimer m_running;
    QElapsedTimer m_sinceRefresh;
};
