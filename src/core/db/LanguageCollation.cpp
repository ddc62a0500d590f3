/*
 * Fixes the Turkish locale of Turkey for every sort.
 */
#include "db/LanguageCollation.h"

QLocale LanguageCollation::sortingLocale()
{
    return QLocale(QLocale::Turkish, QLocale::Turkey);
}
