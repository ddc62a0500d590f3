#include "notice/OperatorQuestions.h"

#include "notice/TransientMessage.h"

namespace {

// Nobody is there to answer: nothing is agreed to, and what would have been shown goes to the trace.
class UnansweredQuestions final : public OperatorQuestions {
public:
    bool confirm(QObject *, const QString &text, Agree) override
    {
        writeMessageTrace(text, QStringLiteral("tip=warn"));
        return false;
    }
    void inform(QObject *, const QString &text) override { writeMessageTrace(text, QStringLiteral("tip=info")); }
    void warn(QObject *, const QString &text) override { writeMessageTrace(text, QStringLiteral("tip=warn")); }
};

UnansweredQuestions g_unanswered;
OperatorQuestions *g_answerer = &g_unanswered;

} // namespace

OperatorQuestions &OperatorQuestions::current()
{
    return *g_answerer;
}

void OperatorQuestions::install(OperatorQuestions *answerer)
{
    g_answerer = answerer ? answerer : &g_unanswered;
}
