/*
 * Defaults a dialect inherits: it does not run server texts, and both clauses are empty.
 */
#include "db/SqlDialect.h"

SqlDialect::~SqlDialect() = default;


bool SqlDialect::runsServerTexts() const
{
    return false;
}

QString SqlDialect::nullsAsSmallest(bool) const
{
    return {};
}

QString SqlDialect::derivedTableName() const
{
    return {};
}
