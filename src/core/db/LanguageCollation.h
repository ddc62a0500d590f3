#pragma once
#include <QLocale>

// The collation "TURKCE" that every engine offers its statements: text compared as Turkish sorts
// it (Ç after C, ı before i, Ş after S), ignoring case, so that a title-click ordering can run in
// the engine and give the same order as sorting the rows in memory. The order is Turkish whatever
// language the desktop session speaks: the register's names are Turkish, and an English session
// would put "Cagri" between "Çağla" and "Çağrı".
class LanguageCollation {
public:
    static constexpr const char *name = "TURKCE";

    // The language whose order every sort of the program follows.
    static QLocale sortingLocale();
};
