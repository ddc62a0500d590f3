#pragma once
#include <QDialog>
#include <QList>
#include <functional>

class Query;
class QKeyEvent;
class QLineEdit;

// The base of every secondary window. Enter moves on to the next field in single-line edits and
// combo boxes, as Tab does; Esc closes the window, asking first when edits would be lost. A window is created once and only hidden when it closes, so that its
// one-time preparations survive every showing; derived windows put their per-showing work in
// FormShow and their clean-up (cancel pending edits, close queries, stop timers) in FormClose.
class TMyformbase : public QDialog {
    Q_OBJECT
public:
    explicit TMyformbase(QWidget *parent = nullptr);

    // Whether Enter in this control moves the focus on: single-line edits (plain and data-bound)
    // and combo boxes (plain, data-bound, lookup), but not the line edit inside a date or number
    // editor, nor a cell editor of a grid, nor a control marked with keepEnterUsual.
    static bool passesEnterAsTab(const QWidget *control);
    // Lets a single-line edit keep the usual effect of Enter (a read-only display field, say).
    static void keepEnterUsual(QWidget *control);
    // Enter in a search field runs its search instead of moving on.
    static void runOnEnter(QLineEdit *field, const std::function<void()> &search);

    void setVisible(bool visible) override;

protected:
    // Runs each time the window is shown.
    virtual void FormShow() {}
    // Runs once each time the window is closed, however it is closed (close control, close(),
    // accept, reject, done). The window is hidden afterwards, never destroyed.
    virtual void FormClose() {}
    // The queries whose unsaved edits Esc asks about before closing ("Değişiklikler kaydedilsin
    // mi?"). A window that asks on every close by itself names none.
    virtual QList<Query *> pendingEditQueries() { return {}; }

    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;

private:
    bool CMDialogKey(QObject *receiver, QKeyEvent *event);
    void stopImplicitDefaultButtons();
    void runFormClose();
    void closeByEscape();

    bool m_closeHandled = true;
};
