/*
 * Turns protocol messages into single text lines and back. A line is the kind's word, followed for
 * trace, status and refused by a blank and the UTF-8 text, and ends in a line break; decode splits
 * a received line at its first blank and looks the word up in the same table.
 */
#include "instance/InstanceProtocol.h"

#include <array>
#include <utility>

namespace {

using Kind = InstanceProtocol::Kind;

// Unknown has no word, so encode returns an empty array for it and decode reaches it only when no
// word matches.
constexpr std::array<std::pair<Kind, const char *>, 7> kWords = {{
    {Kind::Raise, "raise"},
    {Kind::Raised, "raised"},
    {Kind::Export, "export"},
    {Kind::Accepted, "accepted"},
    {Kind::Trace, "trace"},
    {Kind::Status, "status"},
    {Kind::Refused, "refused"},
}};

bool carriesText(Kind kind)
{
    return kind == Kind::Trace || kind == Kind::Status || kind == Kind::Refused;
}

} // namespace

QByteArray InstanceProtocol::encode(Kind kind, const QString &text)
{
    for (const auto &[wordKind, word] : kWords) {
        if (wordKind != kind)
            continue;
        QByteArray line(word);
        if (carriesText(kind)) {
            // A line break inside the text would split the message; the trace is one line anyway.
            QString oneLine = text;
            // Both kinds of break become blanks: a trace "a\r\nb" is sent as "trace a  b".
            oneLine.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
            line += ' ' + oneLine.toUtf8();
        }
        return line + '\n';
    }
    return {};
}

InstanceProtocol::Message InstanceProtocol::decode(const QByteArray &line)
{
    // For "status 3" the word is "status" and the text "3"; a line with no blank, such as
    // "raised", has an empty text.
    const qsizetype blank = line.indexOf(' ');
    const QByteArray word = blank < 0 ? line : line.left(blank);
    for (const auto &[kind, text] : kWords) {
        if (word == text)
            return {kind, blank < 0 ? QString() : QString::fromUtf8(line.mid(blank + 1))};
    }
    // The whole line is kept as the text, so a caller can quote what it did not understand.
    return {Kind::Unknown, QString::fromUtf8(line)};
}

std::optional<int> InstanceProtocol::statusOf(const Message &message)
{
    if (message.kind != Kind::Status)
        return std::nullopt;
    bool ok = false;
    // A text that is not a whole number, as in "status done", yields nothing.
    const int status = message.text.toInt(&ok);
    return ok ? std::optional<int>(status) : std::nullopt;
}
