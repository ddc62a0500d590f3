// Linked into every test of windows: the program's own operator windows answer what the core
// says and asks, as they do in the program, from the moment the application object exists.
#include "messages/OperatorWindows.h"

#include <QCoreApplication>

namespace {

void installWindowsAtStart()
{
    installOperatorWindows();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installWindowsAtStart)
