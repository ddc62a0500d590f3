/*
 * Installs one MessageBoxQuestions, static for the whole run, and the transient message window as
 * the core's presenters.
 */
#include "messages/OperatorWindows.h"

#include "messages/MessageBoxQuestions.h"
#include "messages/TransientMessageWindow.h"

void installOperatorWindows()
{
    static MessageBoxQuestions questions;
    OperatorQuestions::install(&questions);
    installTransientMessageWindow();
}
