#include "db/LetterCaseFolding.h"

#include <unicode/uchar.h>

char32_t LetterCaseFolding::fold(char32_t codePoint, Rules rules)
{
    // Most letters of a register are ASCII; they need no table.
    if (codePoint < 0x80) {
        if (codePoint < U'A' || codePoint > U'Z')
            return codePoint;
        if (codePoint == U'I' && rules == Rules::Turkish)
            return U'\u0131';
        return codePoint + (U'a' - U'A');
    }
    if (codePoint > 0x10FFFF)
        return codePoint; // not a letter: a byte that was not valid UTF-8
    const uint32_t options = rules == Rules::Turkish ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT;
    return char32_t(u_foldCase(UChar32(codePoint), options));
}
