/*
 * Adapts the core's OperatorQuestions to the MessageBoxes functions. Each call takes its parent
 * window from the context object and forwards the text. confirm maps Agree::Yes to a Yes button
 * and any other value to OK.
 */
#include "messages/MessageBoxQuestions.h"

#include "messages/MessageBoxes.h"

#include <QWidget>

namespace {

QWidget *windowOf(QObject *context)
{
    // The cast gives null for a null context or one that is not a widget, and the box then opens
    // without a parent.
    return qobject_cast<QWidget *>(context);
}

} // namespace

bool MessageBoxQuestions::confirm(QObject *context, const QString &text, Agree agree)
{
    return MessageBoxes::confirm(windowOf(context), text, agree == Agree::Yes ? QMessageBox::Yes : QMessageBox::Ok);
}

void MessageBoxQuestions::inform(QObject *context, const QString &text)
{
    MessageBoxes::showInformation(windowOf(context), text);
}

void MessageBoxQuestions::warn(QObject *context, const QString &text)
{
    MessageBoxes::showWarning(windowOf(context), text);
}

void MessageBoxQuestions::tell(QObject *context, const QString &text)
{
    MessageBoxes::showMessage(windowOf(context), text);
}
