#include "sqlite/SqliteTurkishLike.h"

#include "db/LikePattern.h"
#include "sqlite/SqliteError.h"

#include <QList>
#include <QString>
#include <memory>
#include <sqlite3.h>
#include <string_view>

namespace {

// The pattern read by both rules; kept by the engine with the statement while the pattern stays
// the same, so a filter over a million stays reads its pattern once.
struct CompiledPattern {
    std::string text;
    LikePattern turkish;
    LikePattern general;

    CompiledPattern(std::string_view pattern, char32_t escape)
        : text(pattern), turkish(pattern, escape, LetterCaseFolding::Rules::Turkish),
          general(pattern, escape, LetterCaseFolding::Rules::General)
    {
    }

    bool matches(std::string_view value) const
    {
        return turkish.matches(value) || (turkish.dependsOnRules(value) && general.matches(value));
    }
};

void deleteCompiled(void *compiled)
{
    delete static_cast<CompiledPattern *>(compiled);
}

std::string_view textOf(sqlite3_value *value)
{
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_value_text(value));
    return bytes ? std::string_view(bytes, size_t(sqlite3_value_bytes(value))) : std::string_view();
}

// The escape letter of "LIKE ... ESCAPE E"; false (with the engine's error) unless E is one letter.
bool readEscape(sqlite3_context *context, sqlite3_value *value, char32_t &escape)
{
    const QString text = QString::fromUtf8(textOf(value).data(), qsizetype(textOf(value).size()));
    const auto letters = text.toUcs4();
    if (letters.size() != 1) {
        sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
        return false;
    }
    escape = letters.front();
    return true;
}

// like(P, X) and like(P, X, E): the engine passes the pattern first.
void likeFunction(sqlite3_context *context, int argumentCount, sqlite3_value **arguments)
{
    for (int i = 0; i < argumentCount; ++i) {
        if (sqlite3_value_type(arguments[i]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
    }
    char32_t escape = LikePattern::noEscape;
    if (argumentCount == 3 && !readEscape(context, arguments[2], escape))
        return;
    const std::string_view patternText = textOf(arguments[0]);
    const auto *kept = static_cast<const CompiledPattern *>(sqlite3_get_auxdata(context, 0));
    if (kept && kept->text == patternText && kept->turkish.escape() == escape) {
        sqlite3_result_int(context, kept->matches(textOf(arguments[1])) ? 1 : 0);
        return;
    }
    auto compiled = std::make_unique<CompiledPattern>(patternText, escape);
    sqlite3_result_int(context, compiled->matches(textOf(arguments[1])) ? 1 : 0);
    // Handed over last: the engine may free it at once when the pattern is not a constant.
    sqlite3_set_auxdata(context, 0, compiled.release(), deleteCompiled);
}

} // namespace

void SqliteTurkishLike::registerOn(sqlite3 *db)
{
    for (int argumentCount : {2, 3}) {
        const int rc = sqlite3_create_function_v2(db, "like", argumentCount,
                                                  SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                                  likeFunction, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            SqliteError::raise(db, rc);
    }
}
