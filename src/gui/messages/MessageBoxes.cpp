/*
 * Routes every standard box through ask, which hands the Request to the installed presenter when
 * one is set and otherwise shows a real box. A real box becomes a ScrollingMessageDialog when its
 * wrapped text would exceed its share of the screen. The show functions, confirm and
 * askSaveChanges only build Requests with the program's title and a Cancel or OK default, then
 * read the answer back. The presenter lives in one function-local static; setPresenter swaps it,
 * and ScopedPresenter guards restore it as they are destroyed, innermost first.
 */
#include "messages/MessageBoxes.h"

#include "messages/ScrollingMessageDialog.h"

#include <QAbstractButton>
#include <QApplication>

namespace MessageBoxes {

namespace {

Presenter &currentPresenter()
{
    // Starts empty, so real boxes are shown until a presenter is installed.
    static Presenter presenter;
    return presenter;
}

QString programTitle()
{
    const QString name = QGuiApplication::applicationDisplayName();
    // An empty display name falls back to the fixed program name.
    return name.isEmpty() ? QStringLiteral("Selvane") : name;
}

QMessageBox::Icon iconOf(Kind kind)
{
    switch (kind) {
    case Kind::Information:
        return QMessageBox::Information;
    case Kind::Warning:
        return QMessageBox::Warning;
    case Kind::Error:
        return QMessageBox::Critical;
    case Kind::Message:
        break;
    }
    // The Message kind, and any other value, has no icon.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton showRealBox(const Request &request)
{
    // The standard box grows with its text beyond the screen and its buttons with it.
    if (ScrollingMessageDialog::needsScrolling(request.text, request.parent))
        return ScrollingMessageDialog(request, iconOf(request.kind)).run();
    QMessageBox box(iconOf(request.kind), request.title, request.text, request.buttons, request.parent);
    // box.button returns null for a button that is not in request.buttons, so captions for absent
    // buttons are ignored.
    for (auto caption = request.captions.cbegin(); caption != request.captions.cend(); ++caption) {
        if (QAbstractButton *button = box.button(caption.key()))
            button->setText(caption.value());
    }
    if (request.defaultButton != QMessageBox::NoButton) {
        box.setDefaultButton(request.defaultButton);
        // Escape answers like the default button: never the accepting one of a question.
        box.setEscapeButton(request.defaultButton);
    }
    // exec returns the pressed standard button's value, which is cast back to the enum.
    return QMessageBox::StandardButton(box.exec());
}

void showOk(Kind kind, QWidget *parent, const QString &text)
{
    ask({kind, parent, programTitle(), text, QMessageBox::Ok, QMessageBox::Ok});
}

} // namespace

QMessageBox::StandardButton ask(const Request &request)
{
    // An empty std::function tests false, so clearing the presenter brings real boxes back.
    if (currentPresenter())
        return currentPresenter()(request);
    return showRealBox(request);
}

void showMessage(QWidget *parent, const QString &text) { showOk(Kind::Message, parent, text); }
void showInformation(QWidget *parent, const QString &text) { showOk(Kind::Information, parent, text); }
void showWarning(QWidget *parent, const QString &text) { showOk(Kind::Warning, parent, text); }
void showError(QWidget *parent, const QString &text) { showOk(Kind::Error, parent, text); }

bool confirm(QWidget *parent, const QString &text, QMessageBox::StandardButton accept)
{
    const Request request{Kind::Warning, parent, programTitle(), text, accept | QMessageBox::Cancel,
                          QMessageBox::Cancel};
    // Cancel is both default and escape button, so Cancel, Escape and closing all return false;
    // only `accept` gives true.
    return ask(request) == accept;
}

QString saveChangesQuestion()
{
    return QStringLiteral("Değişiklikler kaydedilsin mi?");
}

PendingChanges askSaveChanges(QWidget *parent)
{
    Request request{Kind::Warning, parent, programTitle(), saveChangesQuestion(),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Cancel};
    request.captions = {{QMessageBox::Save, QStringLiteral("Kaydet")},
                        {QMessageBox::Discard, QStringLiteral("Kaydetme")},
                        {QMessageBox::Cancel, QStringLiteral("Vazgeç")}};
    // Cancel, Escape, closing or any unexpected answer keeps the operator where he is.
    switch (ask(request)) {
    case QMessageBox::Save:
        return PendingChanges::Save;
    case QMessageBox::Discard:
        return PendingChanges::Discard;
    default:
        return PendingChanges::Stay;
    }
}

Presenter setPresenter(Presenter presenter)
{
    // The old presenter is moved out before the new one goes in, so the caller can put it back
    // later.
    Presenter previous = std::move(currentPresenter());
    currentPresenter() = std::move(presenter);
    return previous;
}

ScopedPresenter::ScopedPresenter(Presenter presenter) : m_previous(setPresenter(std::move(presenter))) {}

ScopedPresenter::~ScopedPresenter() { setPresenter(std::move(m_previous)); }

} // namespace MessageBoxes
