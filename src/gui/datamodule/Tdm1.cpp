/*
 * Creates the process's data module, records it in the global dm1, and gives the register a
 * callback that sets the wait cursor when commands start and restores it when they end.
 */
#include "datamodule/Tdm1.h"

#include <QCursor>
#include <QGuiApplication>

Tdm1 *dm1 = nullptr;

namespace {

void showWaitCursorWhileCommandsRun(bool started)
{
    // Without a GUI application there is no cursor to change.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    if (started)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}

} // namespace

Tdm1::Tdm1(QObject *parent)
    : RegisterModule(parent, showWaitCursorWhileCommandsRun)
{
    dm1 = this;
}

Tdm1::~Tdm1()
{
    // Clears the global only when it still points at this instance.
    if (dm1 == this)
        dm1 = nullptr;
}
