#include "db/SqlDialect.h"

SqlDialect::~SqlDialect() = default;

#include "db/SqlName.h"

bool SqlDialect::runsServerTexts() const
{
    return false;
}

QString SqlDialect::nullsAsSmallest(bool) const
{
    return {};
}

QString SqlDialect::quotedName(const QString &name) const
{
    return SqlName::quoted(name);
}

QString SqlDialect::derivedTableName() const
{
    return {};
}
