/*
 * Writes the statistics workbook with libxlsxwriter. write reserves a temporary file and builds an
 * exporter over the open workbook. The exporter adds the formats, writes the three sheets in order
 * and closes the workbook, and the finished file is then copied into place through
 * TableExportFile. Every library call goes through check, which turns an error code into an
 * AppError naming the target path, so the first failure stops the export. The formats must exist
 * before any sheet uses them. The exporter holds the table by reference, so it lives only within
 * write.
 */
#include "occupancy/StatisticsXlsx.h"

#include "report/TableExportFile.h"
#include "db/AppError.h"
#include "occupancy/MonthStatistics.h"
#include "occupancy/StatisticsTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <memory>

namespace {

// Frees a workbook that was never closed when a throw comes before workbook_close.
struct WorkbookFree {
    void operator()(lxw_workbook *workbook) const { lxw_workbook_free(workbook); }
};
using WorkbookPtr = std::unique_ptr<lxw_workbook, WorkbookFree>;

QString libraryText(int error)
{
    return QString::fromUtf8(lxw_strerror(lxw_error(error)));
}

} // namespace

void StatisticsXlsx::write(const StatisticsTable &table, const QString &path)
{
    // The library writes to a name of its own: a temporary file, copied into place once complete.
    QTemporaryFile workbookFile(QDir::temp().filePath(QStringLiteral("selvane-XXXXXX.xlsx")));
    // Opening creates the file and fixes its name, and the library then writes under that name.
    if (!workbookFile.open())
        throw AppError(TableExportFile::failure(path, workbookFile.errorString()));
    const QByteArray workbookName = QFile::encodeName(workbookFile.fileName());
    WorkbookPtr workbook(workbook_new(workbookName.constData()));
    if (!workbook)
        throw AppError(TableExportFile::failure(path, QStringLiteral("çalışma kitabı oluşturulamadı")));
    StatisticsXlsx exporter(workbook.get(), table, path);
    exporter.addFormats();
    exporter.writeTable();
    exporter.writeDays();
    exporter.writeMonths();
    // workbook_close writes the file and frees the workbook. Ownership is released first so that
    // the pointer does not free it a second time.
    exporter.check(workbook_close(workbook.release()));

    workbookFile.close();
    // Reopening reads, from the start, the bytes the library wrote under the same name.
    if (!workbookFile.open())
        throw AppError(TableExportFile::failure(path, workbookFile.errorString()));
    TableExportFile file(path);
    file.write(workbookFile.readAll());
    file.commit();
}

StatisticsXlsx::StatisticsXlsx(lxw_workbook *workbook, const StatisticsTable &table, const QString &path)
    : m_workbook(workbook), m_table(table), m_path(path)
{
}

void StatisticsXlsx::check(int error) const
{
    if (error != LXW_NO_ERROR)
        throw AppError(TableExportFile::failure(m_path, libraryText(error)));
}

lxw_worksheet *StatisticsXlsx::addSheet(const char *name)
{
    lxw_worksheet *sheet = workbook_add_worksheet(m_workbook, name);
    if (!sheet)
        throw AppError(TableExportFile::failure(m_path, QStringLiteral("çalışma sayfası eklenemedi")));
    return sheet;
}

void StatisticsXlsx::addFormats()
{
    // Counts show thousands grouping, averages two decimals, and fractions a percentage with two
    // decimals. Header cells are bold with a thin bottom border.
    m_bold = workbook_add_format(m_workbook);
    format_set_bold(m_bold);
    m_header = workbook_add_format(m_workbook);
    format_set_bold(m_header);
    format_set_bottom(m_header, LXW_BORDER_THIN);
    m_count = workbook_add_format(m_workbook);
    format_set_num_format(m_count, "#,##0");
    m_decimal = workbook_add_format(m_workbook);
    format_set_num_format(m_decimal, "0.00");
    m_percent = workbook_add_format(m_workbook);
    format_set_num_format(m_percent, "0.00%");
}

void StatisticsXlsx::writeTable()
{
    lxw_worksheet *sheet = addSheet("İstatistik");
    check(worksheet_write_string(sheet, kTitleRow, 0, m_table.title().toUtf8().constData(), m_bold));
    const QStringList headers = StatisticsTable::headers();
    for (int column = 0; column < headers.size(); ++column)
        check(worksheet_write_string(sheet, kHeaderRow, lxw_col_t(column), headers.at(column).toUtf8().constData(), m_header));
    // With four nationalities, the seven lines fill rows 3 to 9 and row 10 stays empty. The five
    // summary rows take rows 11 to 15, and the definitions start at row 17.
    lxw_row_t row = kFirstLineRow;
    for (const StatisticsTable::Line &line : m_table.lines()) {
        lxw_format *label = line.kind == StatisticsTable::Kind::Total ? m_bold : nullptr;
        // Total lines have no code, so their first cell is left unwritten.
        if (!line.code.isEmpty())
            check(worksheet_write_string(sheet, row, 0, line.code.toUtf8().constData(), nullptr));
        check(worksheet_write_string(sheet, row, 1, line.label.toUtf8().constData(), label));
        check(worksheet_write_number(sheet, row, 2, double(line.arrivals), m_count));
        check(worksheet_write_number(sheet, row, 3, double(line.nights), m_count));
        check(worksheet_write_number(sheet, row, 4, line.averageStay, m_decimal));
        ++row;
    }
    ++row;
    for (const StatisticsTable::Summary &item : m_table.summary()) {
        check(worksheet_write_string(sheet, row, 1, item.label.toUtf8().constData(), m_bold));
        // A whole summary value such as 30 uses the count format and 2.5 uses the decimal one. The
        // occupancy stays a fraction, which the percent format shows.
        lxw_format *format = item.fraction ? m_percent : item.value == qint64(item.value) ? m_count : m_decimal;
        check(worksheet_write_number(sheet, row, 2, item.value, format));
        ++row;
    }
    ++row;
    for (const QString &definition : MonthStatistics::definitions(m_table.figures()))
        check(worksheet_write_string(sheet, row++, 0, definition.toUtf8().constData(), nullptr));
    worksheet_set_column(sheet, 0, 0, 8, nullptr);
    worksheet_set_column(sheet, 1, 1, 34, nullptr);
    worksheet_set_column(sheet, 2, 4, 14, nullptr);
}

void StatisticsXlsx::writeDays()
{
    lxw_worksheet *sheet = addSheet("Günlük Doluluk");
    const char *headers[] = {"Gün", "Dolu oda", "Oda sayısı", "Doluluk"};
    for (lxw_col_t column = 0; column < 4; ++column)
        check(worksheet_write_string(sheet, 0, column, headers[column], m_header));
    const MonthFigures &figures = m_table.figures();
    for (int day = 0; day < figures.occupiedRoomsPerDay.size(); ++day) {
        // Row 0 holds the headers, so day index d goes to row d + 1.
        const lxw_row_t row = lxw_row_t(day + 1);
        const QByteArray date = figures.firstDay.addDays(day).toString(QStringLiteral("dd.MM.yyyy")).toUtf8();
        check(worksheet_write_string(sheet, row, 0, date.constData(), nullptr));
        check(worksheet_write_number(sheet, row, 1, figures.occupiedRoomsPerDay.at(day), m_count));
        // The room count is repeated on every day, beside the occupied rooms.
        check(worksheet_write_number(sheet, row, 2, figures.rooms, m_count));
        check(worksheet_write_number(sheet, row, 3, figures.occupancyOn(day), m_percent));
    }
    worksheet_set_column(sheet, 0, 3, 12, nullptr);
}

void StatisticsXlsx::writeMonths()
{
    lxw_worksheet *sheet = addSheet("Aylık Geliş");
    check(worksheet_write_string(sheet, 0, 0, "Ay", m_header));
    check(worksheet_write_string(sheet, 0, 1, "Geliş", m_header));
    const MonthFigures &figures = m_table.figures();
    // Index 0 is the first month of the figures' year, written one row below the header.
    for (int month = 0; month < figures.arrivalsPerMonth.size(); ++month) {
        const QByteArray name = StatisticsTable::monthName(figures.year, month + 1).toUtf8();
        check(worksheet_write_string(sheet, lxw_row_t(month + 1), 0, name.constData(), nullptr));
        check(worksheet_write_number(sheet, lxw_row_t(month + 1), 1, double(figures.arrivalsPerMonth.at(month)), m_count));
    }
    worksheet_set_column(sheet, 0, 1, 14, nullptr);
}
