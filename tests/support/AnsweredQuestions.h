#pragma once
// Answers what the core asks or tells the operator, directly and without a window, for as long
// as it lives, and keeps every question in the order asked. A confirmation is agreed to only
// when `agree` is set: the operator's default is to decline.
#include "notice/OperatorQuestions.h"

#include <QList>
#include <QString>

#include <algorithm>

namespace testsupport {

class AnsweredQuestions : public OperatorQuestions {
public:
    enum class Kind { Confirmation, Information, Warning };

    struct Question {
        Kind kind;
        QString text;
        Agree agreeButton; // for a confirmation: the button that agrees (Ok or Yes)
        QObject *context;
    };

    QList<Question> asked;
    bool agree = false;

    AnsweredQuestions() : m_previous(&OperatorQuestions::current()) { OperatorQuestions::install(this); }
    ~AnsweredQuestions() override { OperatorQuestions::install(m_previous); }
    AnsweredQuestions(const AnsweredQuestions &) = delete;
    AnsweredQuestions &operator=(const AnsweredQuestions &) = delete;

    bool confirm(QObject *context, const QString &text, Agree agreeButton) override
    {
        asked << Question{Kind::Confirmation, text, agreeButton, context};
        return agree;
    }
    void inform(QObject *context, const QString &text) override
    {
        asked << Question{Kind::Information, text, Agree::Ok, context};
    }
    void warn(QObject *context, const QString &text) override
    {
        asked << Question{Kind::Warning, text, Agree::Ok, context};
    }

    // How many confirmations were asked (the boxes with a Cancel button).
    int confirmations() const
    {
        return int(std::count_if(asked.begin(), asked.end(),
                                 [](const Question &question) { return question.kind == Kind::Confirmation; }));
    }

private:
    OperatorQuestions *m_previous;
};

} // namespace testsupport
