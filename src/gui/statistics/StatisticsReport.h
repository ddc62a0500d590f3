#pragma once
#include "occupancy/StatisticsTable.h"

#include <QString>

class QPagedPaintDevice;
class QTextDocument;

// The printed statistics: the title, the table, the rooms and the occupancy, the definitions
// and the three charts, laid out on A4 pages. The same layout goes to the printer and to PDF.
class StatisticsReport {
public:
    explicit StatisticsReport(const StatisticsTable &table);

    QString html() const;
    void print(QPagedPaintDevice *device) const;
    // Throws AppError with the system's text when the file cannot be written.
    void writePdf(const QString &path) const;

private:
    void addCharts(QTextDocument &document) const;

    const StatisticsTable &m_table;
};
