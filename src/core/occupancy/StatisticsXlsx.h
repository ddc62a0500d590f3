#pragma once
#include <QString>

class StatisticsTable;
struct lxw_format;
struct lxw_workbook;
struct lxw_worksheet;

// The statistics as a spreadsheet: the table on the first sheet ("İstatistik") with the rooms,
// the occupancy and the definitions under it, the occupancy per day on "Günlük Doluluk" and the
// arrivals per month of the year on "Aylık Geliş". Every count is a number cell, the average
// stay a number with two decimals and the occupancy a fraction shown as a percentage, so the
// spreadsheet can compute with them.
class StatisticsXlsx {
public:
    static constexpr int kTitleRow = 0;
    static constexpr int kHeaderRow = 2;
    static constexpr int kFirstLineRow = 3;

    // Replaces the file only once it is written completely. Throws AppError with the library's
    // or the system's text.
    static void write(const StatisticsTable &table, const QString &path);

private:
    StatisticsXlsx(lxw_workbook *workbook, const StatisticsTable &table, const QString &path);

    void check(int error) const;
    lxw_worksheet *addSheet(const char *name);
    void addFormats();
    void writeTable();
    void writeDays();
    void writeMonths();

    lxw_workbook *m_workbook;
    const StatisticsTable &m_table;
    QString m_path;
    lxw_format *m_bold = nullptr;
    lxw_format *m_header = nullptr;
    lxw_format *m_count = nullptr;
    lxw_format *m_decimal = nullptr;
    lxw_format *m_percent = nullptr;
};
