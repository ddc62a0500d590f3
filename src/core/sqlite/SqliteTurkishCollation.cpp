#include "sqlite/SqliteTurkishCollation.h"

#include "db/DatabaseError.h"
#include "db/LanguageCollation.h"
#include "sqlite/SqliteError.h"

#include <cstring>
#include <sqlite3.h>
#include <unicode/ucol.h>

namespace {

// Compares two UTF-8 texts straight from the engine's records: no conversion to UTF-16, since a
// sort of a million stays calls this about twenty million times.
int compareUtf8(void *collator, int leftBytes, const void *left, int rightBytes, const void *right)
{
    // Equal texts are equal in every language; names repeat a great deal down a list, and this
    // spares the collator about a third of the sort's time.
    if (leftBytes == rightBytes && std::memcmp(left, right, size_t(leftBytes)) == 0)
        return 0;
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result = ucol_strcollUTF8(static_cast<UCollator *>(collator),
                                                     static_cast<const char *>(left), leftBytes,
                                                     static_cast<const char *>(right), rightBytes, &status);
    return U_SUCCESS(status) ? int(result) : 0;
}

void closeCollator(void *collator)
{
    ucol_close(static_cast<UCollator *>(collator));
}

} // namespace

void SqliteTurkishCollation::registerOn(sqlite3 *db)
{
    UErrorCode status = U_ZERO_ERROR;
    // ICU is asked for "tr" by name: the session's LANG must not choose the order.
    UCollator *collator = ucol_open("tr", &status);
    if (U_FAILURE(status))
        throw DatabaseError(QStringLiteral("ICU collator: %1").arg(QLatin1String(u_errorName(status))),
                            DatabaseErrorKind::Other);
    // The same settings as a case-insensitive QCollator: letters and accents count, case does not.
    ucol_setAttribute(collator, UCOL_STRENGTH, UCOL_SECONDARY, &status);
    const int rc = sqlite3_create_collation_v2(db, LanguageCollation::name, SQLITE_UTF8, collator, compareUtf8,
                                               closeCollator);
    if (rc != SQLITE_OK) {
        ucol_close(collator);
        SqliteError::raise(db, rc);
    }
}
