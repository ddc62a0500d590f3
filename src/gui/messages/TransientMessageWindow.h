#pragma once
// The window of a transient message: a small coloured window that shows the notice and closes by
// itself after the message's delay.
#include "notice/TransientMessage.h"

#include <QColor>
#include <QString>
#include <memory>

class QDialog;

// Background of the message area for a kind; the neutral kind takes the palette's highlight.
QColor transientMessageColor(TransientMessageKind kind);

// The configured, not yet shown message window (caption, size, position, label, colours).
std::unique_ptr<QDialog> createTransientMessageWindow(const QString &text,
                                                      const TransientMessageOptions &options);

// Sounds the alert for warnings and errors, shows the window modally and returns once it closed.
void showTransientMessageWindow(const QString &text, const TransientMessageOptions &options);

// Makes every transient message of the program show in this window.
void installTransientMessageWindow();
