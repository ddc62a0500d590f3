#include "db/LikePattern.h"

namespace {

// Bytes that are not valid UTF-8 are kept apart from every real letter (and from the wildcards).
constexpr char32_t kStrayByteBase = 0x110000u;

// Reads the letter at `position` and moves past it.
char32_t nextCodePoint(std::string_view text, size_t &position)
{
    const auto lead = static_cast<unsigned char>(text[position]);
    if (lead < 0x80) {
        ++position;
        return lead;
    }
    int length = 0;
    char32_t value = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    }
    if (length == 0 || position + size_t(length) > text.size()) {
        ++position;
        return kStrayByteBase + lead;
    }
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[position + size_t(i)]);
        if ((next & 0xC0) != 0x80) {
            ++position;
            return kStrayByteBase + lead;
        }
        value = (value << 6) | (next & 0x3F);
    }
    position += size_t(length);
    return value;
}

// The folded letters of a text, in a buffer kept between calls: a filter calls this once for
// every stay of the register. The filter's "ali" is also looked for as "alİ" on the same value,
// so the last text of each rule is kept folded.
const std::u32string &foldedText(std::string_view text, LetterCaseFolding::Rules rules)
{
    struct Folded {
        std::string source;
        std::u32string letters;
        bool valid = false;
    };
    thread_local Folded lastOf[2];
    Folded &last = lastOf[rules == LetterCaseFolding::Rules::Turkish ? 0 : 1];
    if (last.valid && std::string_view(last.source) == text)
        return last.letters;
    last.source.assign(text);
    last.letters.clear();
    size_t position = 0;
    while (position < text.size())
        last.letters.push_back(LetterCaseFolding::fold(nextCodePoint(text, position), rules));
    last.valid = true;
    return last.letters;
}

} // namespace

LikePattern::LikePattern(std::string_view utf8Pattern, char32_t escape, LetterCaseFolding::Rules rules)
    : m_escape(escape), m_rules(rules)
{
    size_t position = 0;
    bool escaped = false;
    while (position < utf8Pattern.size()) {
        const char32_t letter = nextCodePoint(utf8Pattern, position);
        if (!escaped && letter == escape) {
            escaped = true;
            continue;
        }
        if (!escaped && letter == U'%') {
            if (m_folded.empty() || m_folded.back() != anyRun)
                m_folded.push_back(anyRun);
        } else if (!escaped && letter == U'_') {
            m_folded.push_back(anyOne);
        } else {
            m_hasCapitalI = m_hasCapitalI || letter == U'I' || letter == U'\u0130';
            m_hasSmallI = m_hasSmallI || letter == U'i' || letter == U'\u0131';
            m_folded.push_back(LetterCaseFolding::fold(letter, rules));
        }
        escaped = false;
    }
    // An escape letter with nothing after it: the engine's own LIKE matches nothing then.
    m_matchesNothing = escaped;
}

bool LikePattern::dependsOnRules(std::string_view utf8Text) const
{
    if (m_hasCapitalI)
        return true;
    if (!m_hasSmallI)
        return false;
    // "I" is one byte and "İ" is C4 B0 in UTF-8; neither byte occurs inside another letter.
    return utf8Text.find('I') != std::string_view::npos || utf8Text.find("\xC4\xB0") != std::string_view::npos;
}

// Walks pattern and text together; on a mismatch after a "%", that "%" takes one more letter
// and the walk goes on from there. Only the last "%" needs remembering: whatever an earlier one
// swallowed, a later one can swallow as well.
bool LikePattern::matches(std::string_view utf8Text) const
{
    if (m_matchesNothing)
        return false;
    const std::u32string &text = foldedText(utf8Text, m_rules);
    size_t p = 0;
    size_t t = 0;
    size_t runAt = std::u32string::npos;
    size_t runTextFrom = 0;
    while (t < text.size()) {
        if (p < m_folded.size() && m_folded[p] == anyRun) {
            runAt = ++p;
            runTextFrom = t;
            continue;
        }
        if (p < m_folded.size() && (m_folded[p] == anyOne || m_folded[p] == text[t])) {
            ++p;
            ++t;
            continue;
        }
        if (runAt == std::u32string::npos)
            return false;
        p = runAt;
        t = ++runTextFrom;
    }
    while (p < m_folded.size() && m_folded[p] == anyRun)
        ++p;
    return p == m_folded.size();
}
