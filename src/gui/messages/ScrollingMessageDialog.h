#pragma once
#include "messages/MessageBoxes.h"

#include <QDialog>
#include <QMessageBox>

class QAbstractButton;
class QDialogButtonBox;

// A message box for a text too long for the screen (the export's summary of forty facilities,
// a list of left-out guests): the same icon, title and buttons as the standard box, the text in
// a scrolling area, the whole window never taller than the screen it opens on, so that its
// buttons always stay within reach.
class ScrollingMessageDialog : public QDialog {
    Q_OBJECT
public:
    // Room the text may take on the screen before it scrolls.
    static constexpr double kScreenShare = 0.6;
    static constexpr int kTextWidth = 560;

    // True when the text, wrapped at the box's width, is higher than its share of the screen.
    static bool needsScrolling(const QString &text, const QWidget *parent);

    explicit ScrollingMessageDialog(const MessageBoxes::Request &request, QMessageBox::Icon icon);

    // Shows the box and returns the button that closed it (Escape and ✗ answer the default
    // button, as the standard boxes of the program do).
    QMessageBox::StandardButton run();

private:
    void addButtons();
    static int availableHeight(const QWidget *anchor);

    const MessageBoxes::Request m_request;
    QDialogButtonBox *m_buttons = nullptr;
    QMessageBox::StandardButton m_answer = QMessageBox::NoButton;
};
