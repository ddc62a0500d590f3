#pragma once
#include <QByteArray>
#include <QString>

class StatisticsTable;

// The statistics as CSV in the form of every export of the program (UTF-8 with a byte-order
// mark, ";" between fields, CR LF): the title, the table with its header, the rooms and the
// occupancy, the days' occupancy and the definitions. Numbers are plain, decimals with a comma.
class StatisticsCsv {
public:
    static QByteArray content(const StatisticsTable &table);
    // Replaces the file only once it is written completely. Throws AppError with the system's text.
    static void write(const StatisticsTable &table, const QString &path);
};
