/*
 * Turns a message and its options text into a trace line and, when a window is wanted, a shown
 * window. mesajGoster parses the options, writes the trace first, then gives the message to the
 * installed hook, or else to the presenter. The hook receives the raw options text, while the
 * presenter receives them parsed. The trace goes to the installed sink, or else to standard error
 * only while that switch is on. Hook, sink, presenter and switch are process-wide globals without
 * locking, replaced by the setters and by the scoped guards, which put back what they replaced.
 */
#include "notice/TransientMessage.h"

#include <QStringList>
#include <cstdio>
#include <utility>

namespace {

// The display time when delay is absent, empty, not a decimal number or negative.
constexpr int kDefaultDelayMs = 1000;

MesajGosterHook g_hook;
MesajGosterTraceSink g_traceSink;
TransientMessagePresenter g_presenter;
bool g_stderrTrace = false;

// Splits a name=value list the way callers write it: items separated by commas or blanks,
// an item that holds a blank or a comma enclosed in double quotes ("" inside stands for ").
QStringList splitOptionItems(const QString &text)
{
    QStringList items;
    const qsizetype length = text.size();
    qsizetype pos = 0;
    // Any character at or below U+0020 counts as blank, so tabs and line breaks separate items
    // like spaces.
    const auto isBlank = [&](qsizetype at) { return at < length && text.at(at).unicode() <= u' '; };
    const auto skipBlanks = [&] {
        while (isBlank(pos))
            ++pos;
    };
    // Example: `tip=warn ,  delay=500` gives "tip=warn" and "delay=500", because blanks on both
    // sides of one comma are skipped.
    skipBlanks();
    while (pos < length) {
        QString item;
        // A quote opens a quoted item only at the item's start; in tip="warn" the quotes stay part
        // of the value, which then matches no kind.
        if (text.at(pos) == u'"') {
            ++pos;
            while (pos < length) {
                if (text.at(pos) == u'"') {
                    // A doubled quote inside a quoted item gives one quote and keeps the item
                    // open; a quote never closed takes the rest of the text.
                    if (pos + 1 < length && text.at(pos + 1) == u'"') {
                        item += u'"';
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                item += text.at(pos++);
            }
        } else {
            const qsizetype start = pos;
            while (pos < length && text.at(pos) != u',' && !isBlank(pos))
                ++pos;
            item = text.mid(start, pos - start);
        }
        // Empty items are kept, as from `a,,b` or `""`; having no '=', they match no name.
        items.append(item);
        skipBlanks();
        if (pos < length && text.at(pos) == u',') {
            ++pos;
            skipBlanks();
        }
    }
    return items;
}

// The value of the first item whose name matches without regard to case; empty when absent.
QString optionValue(const QStringList &items, QStringView name)
{
    for (const QString &item : items) {
        // The name ends at the first '=', so a value may itself hold '='; only the name ignores
        // case, so TIP=warn is Warn while tip=Warn is neutral.
        const qsizetype equals = item.indexOf(u'=');
        if (equals >= 0 && QStringView(item).left(equals).compare(name, Qt::CaseInsensitive) == 0)
            return item.mid(equals + 1);
    }
    return {};
}

TransientMessageKind kindFromTip(const QString &tip)
{
    // The value is compared exactly: "Error" is not "error".
    if (tip == u"warn")
        return TransientMessageKind::Warn;
    if (tip == u"success")
        return TransientMessageKind::Success;
    if (tip == u"error")
        return TransientMessageKind::Error;
    if (tip == u"info")
        return TransientMessageKind::Info;
    return TransientMessageKind::Neutral;
}

int delayFromText(const QString &delay)
{
    bool isNumber = false;
    // Letters, a fraction or a number beyond the range of int fail the conversion and give the
    // default.
    const int value = delay.toInt(&isNumber, 10);
    // A negative time cannot be waited for; it would leave the window up for good.
    return isNumber && value >= 0 ? value : kDefaultDelayMs;
}

QString traceLine(TransientMessageKind kind, const QString &text)
{
    QString oneLine = text;
    // A CR LF pair is replaced first, so it becomes one blank rather than two.
    oneLine.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (const QChar lineBreak : {QChar(u'\n'), QChar(u'\r'), QChar(QChar::LineSeparator),
                                  QChar(QChar::ParagraphSeparator)})
        oneLine.replace(lineBreak, u' ');
    return QStringLiteral("Selvane: [%1] %2").arg(transientMessageKindName(kind), oneLine);
}

void writeTraceLine(const QString &line)
{
    // The line and its line break go out in one write and are flushed at once.
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

} // namespace

TransientMessageOptions parseTransientMessageOptions(const QString &options)
{
    const QStringList items = splitOptionItems(options);
    TransientMessageOptions parsed;
    parsed.kind = kindFromTip(optionValue(items, u"tip"));
    const QString delay = optionValue(items, u"delay");
    // "delay=" with nothing after it counts as absent.
    parsed.delayMs = delay.isEmpty() ? kDefaultDelayMs : delayFromText(delay);
    return parsed;
}

bool transientMessageBeeps(TransientMessageKind kind)
{
    return kind == TransientMessageKind::Warn || kind == TransientMessageKind::Error;
}

QString transientMessageKindName(TransientMessageKind kind)
{
    switch (kind) {
    case TransientMessageKind::Warn:
        return QStringLiteral("warn");
    case TransientMessageKind::Success:
        return QStringLiteral("success");
    case TransientMessageKind::Error:
        return QStringLiteral("error");
    case TransientMessageKind::Info:
        return QStringLiteral("info");
    case TransientMessageKind::Neutral:
        break;
    }
    return QStringLiteral("neutral");
}

void writeMessageTrace(const QString &text, const QString &options)
{
    const TransientMessageOptions parsed = parseTransientMessageOptions(options);
    // A sink takes the line in place of standard error; the copy keeps the function alive if the
    // sink replaces itself while it runs.
    if (g_traceSink) {
        const MesajGosterTraceSink sink = g_traceSink;
        sink(traceLine(parsed.kind, text));
    } else if (g_stderrTrace) {
        writeTraceLine(traceLine(parsed.kind, text));
    }
}

void mesajGoster(const QString &text, const QString &options)
{
    // The options are parsed here for the presenter and parsed again inside writeMessageTrace.
    const TransientMessageOptions parsed = parseTransientMessageOptions(options);
    // Tracing comes before showing, so the line is written before the presenter blocks until its
    // window closes.
    writeMessageTrace(text, options);
    // While a hook is set, the presenter is never called.
    if (g_hook) {
        // A copy, so a hook that replaces itself is not destroyed while it runs.
        const MesajGosterHook hook = g_hook;
        hook(text, options);
        return;
    }
    // Without a hook or a presenter, the message is only traced.
    if (g_presenter) {
        const TransientMessagePresenter presenter = g_presenter;
        presenter(text, parsed);
    }
}

void setTransientMessagePresenter(TransientMessagePresenter presenter)
{
    g_presenter = std::move(presenter);
}

MesajGosterHook setMesajGosterHook(MesajGosterHook hook)
{
    // The replaced hook is returned so that the caller can put it back.
    MesajGosterHook previous = std::move(g_hook);
    g_hook = std::move(hook);
    return previous;
}

ScopedMesajGosterHook::ScopedMesajGosterHook(MesajGosterHook hook)
    : m_previous(setMesajGosterHook(std::move(hook)))
{
}

ScopedMesajGosterHook::~ScopedMesajGosterHook()
{
    // Guards must end in the reverse order of their creation: each one puts back exactly what it
    // replaced.
    setMesajGosterHook(std::move(m_previous));
}

void setMesajGosterStderrTrace(bool on)
{
    g_stderrTrace = on;
}

bool mesajGosterStderrTrace()
{
    return g_stderrTrace;
}

// The same line that writeMessageTrace produces, without its line break.
QString transientMessageTraceLine(const QString &text, const QString &options)
{
    return traceLine(parseTransientMessageOptions(options).kind, text);
}

// std::exchange installs the new sink and keeps the old one in a single step.
ScopedMesajGosterTraceSink::ScopedMesajGosterTraceSink(MesajGosterTraceSink sink)
    : m_previous(std::exchange(g_traceSink, std::move(sink)))
{
}

ScopedMesajGosterTraceSink::~ScopedMesajGosterTraceSink()
{
    g_traceSink = std::move(m_previous);
}
