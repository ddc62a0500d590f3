/*
 * Decides when a message is too tall for the screen, then shows it in a dialog built to match
 * QMessageBox. The icon comes from a hidden QMessageBox, the text sits in a fixed-width scroll
 * area, and the request's buttons carry its captions. needsScrolling and the constructor both
 * measure against the available height of the parent's screen. run records the clicked button and
 * turns Escape or closing into the default button's answer.
 */
#include "messages/ScrollingMessageDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kFallbackScreenHeight = 768;

} // namespace

int ScrollingMessageDialog::availableHeight(const QWidget *anchor)
{
    // Without an anchor the primary screen is measured, and with no screen at all the fallback
    // height is used.
    const QScreen *screen = anchor ? anchor->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().height() : kFallbackScreenHeight;
}

bool ScrollingMessageDialog::needsScrolling(const QString &text, const QWidget *parent)
{
    const QFontMetrics metrics(QApplication::font("QMessageBox"));
    // The 2^20-pixel-tall rectangle lets the text wrap at kTextWidth without being clipped, giving
    // its full height. With 768 pixels available the limit is 460.8, so text taller than 460
    // pixels scrolls.
    const int height = metrics.boundingRect(QRect(0, 0, kTextWidth, 1 << 20), Qt::TextWordWrap, text).height();
    return height > availableHeight(parent) * kScreenShare;
}

ScrollingMessageDialog::ScrollingMessageDialog(const MessageBoxes::Request &request, QMessageBox::Icon icon)
    : QDialog(request.parent), m_request(request)
{
    setWindowTitle(request.title);

    auto *iconLabel = new QLabel(this);
    // This QMessageBox is never shown; it only supplies the style's pixmap for the icon.
    QMessageBox iconSource(icon, QString(), QString());
    iconLabel->setPixmap(iconSource.iconPixmap());
    iconLabel->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto *text = new QLabel(request.text);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    text->setFixedWidth(kTextWidth);
    text->setObjectName(QStringLiteral("messageText"));

    auto *scroll = new QScrollArea(this);
    scroll->setWidget(text);
    scroll->setWidgetResizable(false);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    const int textHeight = text->heightForWidth(kTextWidth);
    // Fixing the label at its full wrapped height, with widget resizing off, makes the area scroll
    // over the whole text instead of shrinking the label.
    text->setFixedHeight(textHeight);
    // The width adds the vertical scroll bar and a few pixels, so the bar never covers the text.
    scroll->setFixedWidth(kTextWidth + scroll->verticalScrollBar()->sizeHint().width() + 4);
    // The area asks for the whole text when it fits and otherwise for the screen share, for
    // example 460 pixels of a 768-pixel screen.
    scroll->setMinimumHeight(std::min(textHeight, int(availableHeight(request.parent) * kScreenShare)));

    auto *body = new QHBoxLayout;
    body->addWidget(iconLabel);
    body->addWidget(scroll, 1);

    m_buttons = new QDialogButtonBox(this);
    addButtons();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(m_buttons);

    // Never taller than the screen, whatever the text.
    const int maximum = int(availableHeight(request.parent) * 0.9);
    setMaximumHeight(maximum);
    // For example, on a 768-pixel screen the window is at most 691 pixels tall, and the scroll
    // area gives up the difference.
    resize(sizeHint().width(), std::min(sizeHint().height(), maximum));
}

void ScrollingMessageDialog::addButtons()
{
    // Walks each single-bit standard button value from FirstButton to LastButton and adds those
    // the request names.
    for (int bit = QMessageBox::FirstButton; bit <= QMessageBox::LastButton; bit <<= 1) {
        const auto standard = QMessageBox::StandardButton(bit);
        if (!m_request.buttons.testFlag(standard))
            continue;
        // Each QDialogButtonBox standard button shares its value with the QMessageBox one; a bit
        // with no matching button returns null and is skipped.
        QPushButton *button = m_buttons->addButton(QDialogButtonBox::StandardButton(bit));
        if (!button)
            continue;
        const auto caption = m_request.captions.constFind(standard);
        if (caption != m_request.captions.cend())
            button->setText(caption.value());
        if (standard == m_request.defaultButton) {
            button->setDefault(true);
            button->setFocus();
        }
        // The button is stored before accept, so run can tell a click from Escape or closing,
        // which leave NoButton.
        connect(button, &QPushButton::clicked, this, [this, standard] {
            m_answer = standard;
            accept();
        });
    }
}

QMessageBox::StandardButton ScrollingMessageDialog::run()
{
    m_answer = QMessageBox::NoButton;
    exec();
    // Escape or ✗: the default button's answer, never an accepting one of a question.
    if (m_answer == QMessageBox::NoButton)
        return m_request.defaultButton != QMessageBox::NoButton ? m_request.defaultButton : QMessageBox::Cancel;
    return m_answer;
}
