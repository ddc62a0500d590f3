#pragma once
#include <QString>
#include <QStringList>

// The program writes parameters ":name" whatever the engine; the server numbers them ($1, $2...).
// A name used twice is one parameter. Texts in quotes, quoted names, comments and the server's own
// casts ("x::date") are left as they are.
class PgPlaceholders {
public:
    struct Numbered {
        QString sql;
        QStringList names; // names[n - 1] is the name of $n, without the colon
    };
    static Numbered number(const QString &sql);
};
