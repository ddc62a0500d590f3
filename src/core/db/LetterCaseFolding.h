#pragma once

// Folds one letter to the form that compares without regard to case. Turkish rules pair I with ı
// and İ with i; the general rules pair I with i (and leave ı and İ alone). Every other letter
// (Ç/ç, Ğ/ğ, Ö/ö, Ş/ş, Ü/ü, Ä/ä, ...) folds the same way under both.
class LetterCaseFolding {
public:
    enum class Rules { Turkish, General };

    static char32_t fold(char32_t codePoint, Rules rules);
};
