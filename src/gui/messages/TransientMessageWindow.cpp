#include "messages/TransientMessageWindow.h"

#include "messages/TFlashTimer.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// Outer size of the window, frame and caption bar included.
constexpr QSize kOuterSize(360, 120);
constexpr int kFontPointSize = 11;

QFont messageFont()
{
    QFont font = QApplication::font();
    font.setPointSize(kFontPointSize);
    return font;
}

// The label carries its own style sheet: a widget's own rules win over the application's,
// so a theme installed for the whole program cannot recolour or resize the message.
QString labelStyleSheet(const QColor &background, const QFont &font)
{
    QString family = font.family();
    family.replace(u'"', u' ');
    return QStringLiteral("QLabel { color: rgb(255, 255, 255); background: %1; "
                          "border: none; margin: 0px; padding: 0px; "
                          "font-family: \"%2\"; font-size: %3pt; font-weight: normal; "
                          "font-style: normal; qproperty-alignment: AlignCenter; }")
        .arg(background.name(QColor::HexRgb), family)
        .arg(kFontPointSize);
}

QLabel *createMessageLabel(const QString &text, const QColor &background, QWidget *window)
{
    auto *label = new QLabel(window);
    // Messages quote user data (names, codes); they must never be read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    // The label takes exactly the client area, whatever its text asks for; the rest is cut off.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    label->setFont(window->font());
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    label->setAutoFillBackground(true);
    label->setStyleSheet(labelStyleSheet(background, window->font()));
    return label;
}

// Gives the window the outer size with the frame the window manager reports and centres
// it on the screen. Without a window manager the frame is empty.
void fitOuterFrame(QDialog &window, const QMargins &frame)
{
    window.setFixedSize(kOuterSize.shrunkBy(frame));
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect outer(QPoint(), kOuterSize);
    outer.moveCenter(screen->geometry().center());
    window.move(outer.topLeft());
}

// The frame is known only once the window manager has framed the mapped window, which moves
// the client area; fit again then, and only when the frame differs from the one last fitted,
// so a window the user drags stays where it is put.
void followFrameMargins(QDialog &window)
{
    window.winId();
    QWindow *handle = window.windowHandle();
    if (!handle)
        return;
    auto fitted = std::make_shared<QMargins>();
    const auto refit = [dialog = &window, handle, fitted] {
        const QMargins frame = handle->frameMargins();
        if (frame == *fitted)
            return;
        *fitted = frame;
        fitOuterFrame(*dialog, frame);
    };
    QObject::connect(handle, &QWindow::xChanged, &window, refit);
    QObject::connect(handle, &QWindow::yChanged, &window, refit);
}

} // namespace

QColor transientMessageColor(TransientMessageKind kind)
{
    switch (kind) {
    case TransientMessageKind::Warn:
        return QColor(255, 140, 0);
    case TransientMessageKind::Success:
        return QColor(154, 205, 50);
    case TransientMessageKind::Error:
        return QColor(255, 0, 0);
    case TransientMessageKind::Info:
        return QColor(250, 240, 230);
    case TransientMessageKind::Neutral:
        break;
    }
    return QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
}

std::unique_ptr<QDialog> createTransientMessageWindow(const QString &text,
                                                      const TransientMessageOptions &options)
{
    auto window = std::make_unique<QDialog>(
        nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                     | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    window->setWindowTitle(QStringLiteral("Mesaj"));
    window->setFont(messageFont());
    QPalette palette = window->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    window->setPalette(palette);

    auto *layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(createMessageLabel(text, transientMessageColor(options.kind), window.get()));

    fitOuterFrame(*window, QMargins());
    followFrameMargins(*window);
    return window;
}

void showTransientMessageWindow(const QString &text, const TransientMessageOptions &options)
{
    if (transientMessageBeeps(options.kind))
        QApplication::beep();
    const std::unique_ptr<QDialog> window = createTransientMessageWindow(text, options);
    TFlashTimer timer;
    timer.closeAfter(window.get(), options.delayMs);
    window->exec();
}

void installTransientMessageWindow()
{
    setTransientMessagePresenter(showTransientMessageWindow);
}
