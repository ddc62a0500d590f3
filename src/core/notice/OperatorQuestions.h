#pragma once
// What a rule of the core asks or tells the operator in a box (the keeping period, a guest
// present twice, the transliteration offer). The GUI answers with its message boxes; a test
// answers directly; without an answerer a question is declined and a message is only traced.
#include <QString>

class QObject;

class OperatorQuestions {
public:
    // The button that agrees to a confirmation question; Cancel is always the other, and the default.
    enum class Agree { Ok, Yes };

    virtual ~OperatorQuestions() = default;

    // True only when the operator agreed. `context` is the window the question belongs to, or null.
    virtual bool confirm(QObject *context, const QString &text, Agree agree) = 0;
    virtual void inform(QObject *context, const QString &text) = 0;
    virtual void warn(QObject *context, const QString &text) = 0;
    // A plain message without the sign of information or warning; an answerer that makes no such
    // difference gives it as information.
    virtual void tell(QObject *context, const QString &text) { inform(context, text); }

    // The answerer of the process; one that declines and traces when none is installed.
    static OperatorQuestions &current();
    // Installs an answerer that outlives its use (null puts the declining one back).
    static void install(OperatorQuestions *answerer);
};
