#pragma once
// Puts the GUI's windows behind what the core says and asks: transient messages in their window,
// questions in message boxes. Called once at start-up, before the core speaks.
void installOperatorWindows();
