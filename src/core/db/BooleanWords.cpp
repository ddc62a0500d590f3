/*
 * Holds the process-wide true and false word lists in function-local statics and converts text to
 * booleans, trying numbers before words.
 */
#include "db/BooleanWords.h"

#include "db/AppError.h"

#include <QLocale>

namespace {
QStringList &trueList()
{
    static QStringList words{QStringLiteral("True")};
    return words;
}
QStringList &falseList()
{
    static QStringList words{QStringLiteral("False")};
    return words;
}
bool sameWord(const QString &a, const QString &b)
{
    // Both sides are lowered by the default locale, so word matching follows that locale's case
    // rules.
    const QLocale locale;
    return locale.toLower(a) == locale.toLower(b);
}
} // namespace

void BooleanWords::setWords(const QStringList &trueWords, const QStringList &falseWords)
{
    trueList() = trueWords;
    falseList() = falseWords;
}

const QStringList &BooleanWords::trueWords() { return trueList(); }
const QStringList &BooleanWords::falseWords() { return falseList(); }

bool BooleanWords::tryToBool(const QString &text, bool *value)
{
    bool isNumber = false;
    // The default locale's number form is tried first, then the C locale's, so a number written in
    // either form counts; "0" gives false and "2" true.
    double number = QLocale().toDouble(text.trimmed(), &isNumber);
    if (!isNumber)
        number = QLocale::c().toDouble(text.trimmed(), &isNumber);
    if (isNumber) {
        *value = number != 0;
        return true;
    }
    // True words are checked before false ones, so a word found in both lists reads as true.
    for (const QString &word : trueList()) {
        if (sameWord(text, word)) {
            *value = true;
            return true;
        }
    }
    for (const QString &word : falseList()) {
        if (sameWord(text, word)) {
            *value = false;
            return true;
        }
    }
    return false;
}

bool BooleanWords::toBool(const QString &text)
{
    bool value = false;
    if (!tryToBool(text, &value))
        throw AppError(QStringLiteral("'%1' is not a valid boolean value").arg(text));
    return value;
}

QString BooleanWords::toText(bool value)
{
    const QStringList &words = value ? trueList() : falseList();
    // An empty list yields a null string rather than an error.
    return words.isEmpty() ? QString() : words.first();
}
