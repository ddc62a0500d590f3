#pragma once
// The operator's questions of the core, asked in the program's standard message boxes.
#include "notice/OperatorQuestions.h"

class MessageBoxQuestions final : public OperatorQuestions {
public:
    bool confirm(QObject *context, const QString &text, Agree agree) override;
    void inform(QObject *context, const QString &text) override;
    void warn(QObject *context, const QString &text) override;
    void tell(QObject *context, const QString &text) override;
};
