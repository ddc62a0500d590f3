/*
 * A second start's raise request reaches bringToFront through a QPointer, so once the window has
 * been destroyed it arrives as null and only an open modal dialog is raised.
 */
#include "instance/MainWindowRaise.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace MainWindowRaise {

void bringToFront(QWidget *window)
{
    if (window) {
        // Only the minimised bit is cleared, so a maximised window comes back maximised.
        if (window->isMinimized())
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->show();
        window->raise();
        window->activateWindow();
    }
    // An open dialog stays the window the operator works in.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != window) {
        modal->raise();
        modal->activateWindow();
    }
}

void serve(InstanceServer &server, QWidget *mainWindow, InstanceServer::ExportRunner runner)
{
    server.startServing([window = QPointer<QWidget>(mainWindow)] { bringToFront(window); }, std::move(runner));
}

} // namespace MainWindowRaise
