#pragma once
#include <QString>

// A table or column name as it is written into a statement: always in double quotes, a quote
// inside the name doubled, so that a name that is a keyword or holds a space still names it.
class SqlName {
public:
    static QString quoted(const QString &name)
    {
        QString quoted = name;
        quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
        return QLatin1Char('"') + quoted + QLatin1Char('"');
    }
    // "table"."column"
    static QString qualified(const QString &table, const QString &column)
    {
        return quoted(table) + QLatin1Char('.') + quoted(column);
    }
};
