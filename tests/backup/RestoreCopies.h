#pragma once
// Registers that tell which file they are by their one row, and a register with two days'
// copies beside it, for the tests of a restore.
#include "db/Database.h"

#include "TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QtTest>

namespace restoretest {

inline const QDateTime kMoment(QDate(2026, 12, 10), QTime(14, 5, 9));

// A small register whose one row tells which file it is.
inline void writeRegister(const QString &path, const QString &mark)
{
    Database db;
    db.open(path);
    db.execute("CREATE TABLE IF NOT EXISTS ISARET (ADI VARCHAR(80))");
    db.execute("DELETE FROM ISARET");
    db.execute("INSERT INTO ISARET VALUES (:m)", {{"m", mark}});
}

inline QString markOf(const QString &path)
{
    Database db;
    db.open(path);
    return db.scalar("SELECT ADI FROM ISARET").toString();
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A register "bugün" with copies of 8 and 9 December beside it.
struct RegisterWithCopies {
    testsupport::ScopedWorkDir dir;
    QString copy8 = dir.filePath("yedek/qrt-20261208.db");
    QString copy9 = dir.filePath("yedek/qrt-20261209.db");
    RegisterWithCopies()
    {
        writeRegister("qrt.db", "bugün");
        QDir().mkpath(dir.filePath("yedek"));
        writeRegister(copy8, "8 Aralık");
        writeRegister(copy9, "9 Aralık");
    }
    QStringList folderNames() const { return QDir(dir.filePath("yedek")).entryList(QDir::Files, QDir::Name); }
};

} // namespace restoretest
