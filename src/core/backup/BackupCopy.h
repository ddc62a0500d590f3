#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>

// One copy of the register in the backup folder: a daily copy, or a register a restore put aside.
struct BackupCopy {
    enum class Kind { Daily, BeforeRestore };
    QDate day;
    QString path;
    qint64 size = 0;
    Kind kind = Kind::Daily;
    // When the copy was taken: the time its file was written (a daily copy; invalid when that
    // time is not on the copy's day), or the moment in its name (a register put aside by a restore).
    QDateTime moment;
};
