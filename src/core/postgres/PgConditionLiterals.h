#pragma once
#include <QString>

// The program writes "always" and "never" as the conditions (1) and (0), which the embedded
// engine reads as true and false; the server wants a boolean there. A macro left at "1" ("WHERE
// (1) AND (1) ... HAVING (1)") becomes (TRUE) after WHERE, AND, OR, NOT, HAVING, ON and WHEN;
// 1 and 0 anywhere else (TESISAKTIF=1) stay numbers.
class PgConditionLiterals {
public:
    static QString asBooleans(const QString &sql);
};
