#pragma once
// The tests of Turkish text run under the session languages CTest gives them (LANG/LC_ALL).
#include <QByteArray>
#include <QtTest>

#include <clocale>

namespace testsupport {

// A locale that is not installed would silently run the test in "C": fail instead.
inline void verifySessionLocale()
{
    const QByteArray wanted = qgetenv("LC_ALL");
    if (!wanted.isEmpty())
        QCOMPARE(QByteArray(std::setlocale(LC_ALL, nullptr)), wanted);
}

} // namespace testsupport
