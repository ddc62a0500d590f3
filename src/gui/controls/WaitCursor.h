#pragma once
#include <QApplication>

// The wait cursor for as long as work that blocks the window runs (a server answering, a list
// being read): the pointer shows that the window cannot be used meanwhile.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};
