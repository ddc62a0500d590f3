#pragma once
// The main window's side of the one-program rule: a second start brings it to the front.
#include "instance/InstanceServer.h"

class QWidget;

namespace MainWindowRaise {

// Un-minimises the window, raises and activates it, and then any modal window open over it.
void bringToFront(QWidget *window);

// Starts serving with raise requests bringing `mainWindow` (while it lives) to the front.
void serve(InstanceServer &server, QWidget *mainWindow, InstanceServer::ExportRunner runner);

} // namespace MainWindowRaise
