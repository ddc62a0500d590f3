#pragma once
#include "db/LetterCaseFolding.h"

#include <string>
#include <string_view>

// A LIKE pattern read once and matched against many texts: "%" stands for any run of letters,
// "_" for exactly one, the escape letter (when there is one) makes the next letter plain.
// Letters compare after folding their case by the given rules. Texts are UTF-8; a byte that is
// not part of valid UTF-8 stands for itself and matches only the same byte.
class LikePattern {
public:
    LikePattern(std::string_view utf8Pattern, char32_t escape, LetterCaseFolding::Rules rules);

    bool matches(std::string_view utf8Text) const;
    // Whether Turkish and general rules can give different answers for this text. They fold
    // only I and İ differently: a pattern with either can; a pattern with i or ı can when the
    // text has a capital I or İ; any other pattern cannot.
    bool dependsOnRules(std::string_view utf8Text) const;
    char32_t escape() const { return m_escape; }

    static constexpr char32_t noEscape = 0xFFFFFFFFu;

private:
    // Letters above the Unicode range mark the wildcards in the folded pattern.
    static constexpr char32_t anyRun = 0xFFFFFFF0u;
    static constexpr char32_t anyOne = 0xFFFFFFF1u;

    std::u32string m_folded;
    char32_t m_escape;
    LetterCaseFolding::Rules m_rules;
    bool m_hasCapitalI = false;
    bool m_hasSmallI = false;
    bool m_matchesNothing = false;
};
