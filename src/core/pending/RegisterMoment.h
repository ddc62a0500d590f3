#pragma once
#include <QDateTime>
#include <QString>

// A moment as the register's triggers store it, on the local clock: "2026-12-13 10:04:05.123".
// The texts sort as the moments do, so the engine compares them as texts.
class RegisterMoment {
public:
    static QString text(const QDateTime &moment);
    // Also reads a moment without milliseconds or without time of day; invalid for anything else.
    static QDateTime parse(const QString &text);
    static QString day(const QDate &day);
};
