#pragma once
#include "Measurement.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>

class Database;

// The work selvane-serverbench times, on either engine: a register named "sqlite:FILE" or
// "pg:CONNECTION". Each measure runs in a fresh worker process, so its peak memory is its own,
// and goes through the program's own code: the list windows' Query (rows read by key, a title
// click ordered in the engine) and the export. Beside it, the statements psql runs for the same
// work on the server.
class ServerBenchWork {
public:
    static constexpr int kFirstRows = 50;
    // The lists: "all" ("Tümü"), "present" ("Konaklayanlar"), "checkout", "exportday".
    static QStringList lists();

    static std::unique_ptr<Database> openRegister(const QString &target);

    // Worker side, timed inside: the first screen of a list (open and its first 50 rows), a
    // title click on "Tümü" (the first screen of the sorted list), the export of the day.
    static Measurement firstScreen(const QString &target, const QString &list);
    static Measurement titleClick(const QString &target, const QString &column);
    static Measurement exportDay(const QString &target);

    // psql's scripts for the same work on the server: the list's statement with its first 50
    // rows; every key of "Tümü" in the clicked order; the export's pass over the present guests
    // and their rows.
    static QString psqlFirstScreen(const QString &list, const QDate &day);
    static QString psqlTitleClick(const QString &column);
    static QString psqlExport(const QDate &day);
};
