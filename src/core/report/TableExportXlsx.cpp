/*
 * Writes a GridReportTable as a one-sheet workbook with libxlsxwriter. write() creates the
 * workbook on a temporary file and builds an exporter instance that holds the sheet and its
 * formats. writeSheet() then adds the sheet, formats, title, header and rows in that order, and
 * the workbook is closed. The closed file is read back and written to the target through
 * TableExportFile. Each library call that returns a status goes through check(), which throws
 * AppError with the library's text. On a throw, the workbook and the temporary file are released
 * by their owners.
 */
#include "report/TableExportXlsx.h"

#include "report/GridReportTable.h"
#include "report/TableExportFile.h"
#include "db/AppError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int kMaxSheetName = 31;
constexpr uint8_t kPaperA4 = 9;
constexpr lxw_color_t kHeaderBackground = 0xFFCF6A;
constexpr double kCellFontSize = 8.25;  // 11 pixels
constexpr double kTitleFontSize = 9.75; // 13 pixels

// Frees a workbook that never reached workbook_close, such as one left behind when a check throws
// partway through.
struct WorkbookFree {
    void operator()(lxw_workbook *workbook) const { lxw_workbook_free(workbook); }
};
using WorkbookPtr = std::unique_ptr<lxw_workbook, WorkbookFree>;

// Spreadsheets count days from 1900; an earlier date stays the text it prints as.
bool isSheetMoment(const GridReportCell &cell)
{
    // Time cells carry no date, so they are always written as moments whatever their date field
    // holds.
    switch (cell.kind) {
    case GridReportCell::Kind::Time:
        return true;
    case GridReportCell::Kind::Date:
    case GridReportCell::Kind::DateTime:
        return cell.date.year() >= 1900;
    default:
        return false;
    }
}

QString libraryText(int error)
{
    return QString::fromUtf8(lxw_strerror(lxw_error(error)));
}

} // namespace

QString TableExportXlsx::sheetName(const QString &title)
{
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    QString name;
    // Drops the forbidden characters and anything unprintable: "Odalar: ön/arka" becomes "Odalar
    // önarka".
    for (const QChar c : title) {
        if (!forbidden.contains(c) && c.isPrint())
            name += c;
    }
    name = name.trimmed();
    // Leading apostrophes are stripped before the cut and trailing ones after it, because
    // truncating to 31 characters can leave an apostrophe at the new end.
    while (name.startsWith(QLatin1Char('\'')))
        name.remove(0, 1);
    name.truncate(kMaxSheetName);
    while (name.endsWith(QLatin1Char('\'')))
        name.chop(1);
    name = name.trimmed();
    return name.isEmpty() ? QStringLiteral("Liste") : name;
}

void TableExportXlsx::write(const GridReportTable &table, const QString &path, GridWorkProgress &progress)
{
    // The library writes to a file name of its own: a temporary file, copied into place once
    // complete, so the target gets the permissions and the all-or-nothing write of every export.
    QTemporaryFile workbookFile(QDir::temp().filePath(QStringLiteral("selvane-XXXXXX.xlsx")));
    // QTemporaryFile fills in the XXXXXX with a unique part and removes the file when workbookFile
    // goes out of scope, whether write returns or throws.
    if (!workbookFile.open())
        throw AppError(TableExportFile::failure(path, workbookFile.errorString()));
    const QByteArray workbookName = QFile::encodeName(workbookFile.fileName());

    // title stays alive for the whole function because properties points into its bytes.
    const QByteArray title = table.title().toUtf8();
    lxw_doc_properties properties{};
    properties.title = const_cast<char *>(title.constData());
    WorkbookPtr workbook(workbook_new(workbookName.constData()));
    if (!workbook)
        throw AppError(TableExportFile::failure(path, QStringLiteral("çalışma kitabı oluşturulamadı")));
    TableExportXlsx exporter(workbook.get(), table, path, progress);
    exporter.check(workbook_set_properties(workbook.get(), &properties));
    exporter.writeSheet();
    // Closing writes the file and frees the workbook, whatever it returns.
    exporter.check(workbook_close(workbook.release()));

    // The library wrote through its own handle; read what it wrote from the start.
    workbookFile.close();
    if (!workbookFile.open())
        throw AppError(TableExportFile::failure(path, workbookFile.errorString()));
    const QByteArray bytes = workbookFile.readAll();
    // Only now is the chosen path touched; any failure before this line leaves it as it was.
    TableExportFile file(path);
    file.write(bytes);
    file.commit();
}

TableExportXlsx::TableExportXlsx(lxw_workbook *workbook, const GridReportTable &table, const QString &path,
                                 GridWorkProgress &progress)
    : m_workbook(workbook), m_table(table), m_path(path), m_progress(progress)
{
}

void TableExportXlsx::check(int error) const
{
    if (error != LXW_NO_ERROR)
        throw AppError(TableExportFile::failure(m_path, libraryText(error)));
}

void TableExportXlsx::writeSheet()
{
    addSheet();
    addFormats();
    writeTitle();
    writeHeader();
    // An empty table starts no stage; advancing after each row lets a stop unwind before the
    // target is written.
    if (m_table.rowCount() > 0)
        m_progress.start(QStringLiteral("Excel dosyası yazılıyor..."), m_table.rowCount());
    for (int row = 0; row < m_table.rowCount(); ++row) {
        writeRow(row);
        m_progress.advance(row + 1);
    }
    setColumnWidths();
    // Freezes everything above the first data row and the record-number column, so both stay in
    // view when scrolling. The header row is also repeated on every printed page.
    worksheet_freeze_panes(m_sheet, lxw_row_t(kHeaderRow + 1), 1);
    check(worksheet_repeat_rows(m_sheet, kHeaderRow, kHeaderRow));
    worksheet_set_landscape(m_sheet);
    worksheet_set_paper(m_sheet, kPaperA4);
}

void TableExportXlsx::addSheet()
{
    QByteArray name = sheetName(m_table.title()).toUtf8();
    // The library's own check has the last word: a name it rejects falls back to "Liste".
    if (workbook_validate_sheet_name(m_workbook, name.constData()) != LXW_NO_ERROR)
        name = QByteArrayLiteral("Liste");
    m_sheet = workbook_add_worksheet(m_workbook, name.constData());
    if (!m_sheet)
        throw AppError(TableExportFile::failure(m_path, QStringLiteral("çalışma sayfası eklenemedi")));
}

// Base of every cell format: the narrow font, a thin frame and vertical centring. Header formats
// also get the header background.
lxw_format *TableExportXlsx::framedFormat(bool header)
{
    lxw_format *format = workbook_add_format(m_workbook);
    format_set_font_name(format, "Arial Narrow");
    format_set_font_size(format, kCellFontSize);
    format_set_border(format, LXW_BORDER_THIN);
    format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
    if (header)
        format_set_bg_color(format, kHeaderBackground);
    return format;
}

void TableExportXlsx::addFormats()
{
    // The title is bold, unframed and larger than the cells.
    m_title = workbook_add_format(m_workbook);
    format_set_font_name(m_title, "Arial");
    format_set_font_size(m_title, kTitleFontSize);
    format_set_bold(m_title);
    m_header = framedFormat(true);
    // The record-number column shares the header's look, centred.
    m_recordNumber = framedFormat(true);
    format_set_align(m_recordNumber, LXW_ALIGN_CENTER);
    m_text = framedFormat(false);
    // Text cells wrap, so a long text stays inside its capped column width instead of spilling
    // into the next cells.
    format_set_text_wrap(m_text);
    m_number = framedFormat(false);
    // Numbers show two decimals, as the printed "%2.2f" does, while the cell keeps the full value
    // for computing.
    format_set_num_format(m_number, "0.00");
    format_set_align(m_number, LXW_ALIGN_RIGHT);
    m_date = momentFormat("dd.mm.yyyy");
    m_time = momentFormat("hh:mm");
    m_dateTime = momentFormat("dd.mm.yyyy hh:mm");
}

// Dates and times are numbers to a spreadsheet; aligned left as the printed texts are.
lxw_format *TableExportXlsx::momentFormat(const char *numberFormat)
{
    lxw_format *format = framedFormat(false);
    format_set_num_format(format, numberFormat);
    format_set_align(format, LXW_ALIGN_LEFT);
    return format;
}

void TableExportXlsx::writeMoment(lxw_row_t sheetRow, lxw_col_t sheetColumn, const GridReportCell &cell)
{
    // Zero-initialized, so a Time cell leaves the date fields at zero and a Date cell leaves the
    // time at midnight.
    lxw_datetime moment{};
    lxw_format *format = m_date;
    if (cell.kind != GridReportCell::Kind::Time) {
        moment.year = cell.date.year();
        moment.month = cell.date.month();
        moment.day = cell.date.day();
    }
    if (cell.kind != GridReportCell::Kind::Date) {
        moment.hour = cell.time.hour();
        moment.min = cell.time.minute();
        // Milliseconds go into the fractional seconds: 12:30:05.250 gives sec 5.25.
        moment.sec = cell.time.second() + cell.time.msec() / 1000.0;
        // A Date cell keeps m_date as its format; only Time and DateTime cells switch formats
        // here.
        format = cell.kind == GridReportCell::Kind::Time ? m_time : m_dateTime;
    }
    check(worksheet_write_datetime(m_sheet, sheetRow, sheetColumn, &moment, format));
}

void TableExportXlsx::writeTitle()
{
    // The title goes in the first column of row kTitleRow, and row 1 stays empty between the title
    // and the header.
    check(worksheet_write_string(m_sheet, kTitleRow, 0, m_table.title().toUtf8().constData(), m_title));
}

void TableExportXlsx::writeHeader()
{
    // The corner above the record numbers is a blank cell in the header format, so the header row
    // is framed and coloured from column 0.
    check(worksheet_write_blank(m_sheet, kHeaderRow, 0, m_header));
    for (int column = 0; column < m_table.columnCount(); ++column)
        check(worksheet_write_string(m_sheet, kHeaderRow, lxw_col_t(column + 1),
                                     m_table.column(column).label.toUtf8().constData(), m_header));
}

void TableExportXlsx::writeRow(int row)
{
    // Data rows start right below the header: table row 0 is sheet row 3, and table column c is
    // sheet column c + 1.
    const lxw_row_t sheetRow = lxw_row_t(kHeaderRow + 1 + row);
    // Record numbers are written as numbers so that the sheet can sort by them.
    check(worksheet_write_number(m_sheet, sheetRow, 0, GridReportTable::recordNumber(row), m_recordNumber));
    for (int column = 0; column < m_table.columnCount(); ++column) {
        const GridReportCell &cell = m_table.cell(row, column);
        const lxw_col_t sheetColumn = lxw_col_t(column + 1);
        // Numbers are tried first, then moments the sheet can hold, then empty cells, which become
        // blanks that keep their frame. A date before 1900 falls through to its printed text.
        if (cell.numeric)
            check(worksheet_write_number(m_sheet, sheetRow, sheetColumn, cell.number, m_number));
        else if (isSheetMoment(cell))
            writeMoment(sheetRow, sheetColumn, cell);
        else if (cell.text.isEmpty())
            check(worksheet_write_blank(m_sheet, sheetRow, sheetColumn, m_text));
        else // always a string cell: a text that looks like a formula is never run
            check(worksheet_write_string(m_sheet, sheetRow, sheetColumn, cell.text.toUtf8().constData(), m_text));
    }
}

// Widths in characters from the longest text of each column, within reason.
void TableExportXlsx::setColumnWidths()
{
    // The record-number column is as wide as the row count's digits plus two, at least 4: 1234
    // rows give 6.
    const int numberWidth = int(QString::number(m_table.rowCount()).size());
    check(worksheet_set_column(m_sheet, 0, 0, std::max(4, numberWidth + 2), nullptr));
    for (int column = 0; column < m_table.columnCount(); ++column) {
        qsizetype longest = m_table.column(column).label.size();
        for (int row = 0; row < m_table.rowCount(); ++row)
            longest = std::max(longest, m_table.cell(row, column).text.size());
        // Longest text plus two, held between 6 and 50: a 3-letter label over empty cells gives 6,
        // and a 60-character text gives 50. Lengths are counted in UTF-16 units, not in bytes.
        const double width = std::clamp(double(longest) + 2, 6.0, 50.0);
        check(worksheet_set_column(m_sheet, lxw_col_t(column + 1), lxw_col_t(column + 1), width, nullptr));
    }
}
