#pragma once
#include "report/GridWorkProgress.h"

#include <QByteArray>
#include <QString>

class GridReportTable;
struct GridReportCell;

// The CSV export of a grid print: UTF-8 text with ";" between fields and CR LF after each line,
// led by a byte-order mark so that spreadsheet programs read the Turkish letters as UTF-8. The
// first line holds the column labels (after the empty corner above the record numbers), then
// one line per row: the record number and the printed texts of its cells. A field holding the
// separator, a quote or a line break is quoted, its quotes doubled. A text that begins with a
// character a spreadsheet takes for the start of a formula gets a leading apostrophe, so that no
// typed value is ever run as a formula when the file is opened.
class TableExportCsv {
public:
    static constexpr char kSeparator = ';';

    static QString field(const QString &text);
    // The text with an apostrophe in front when it begins with "=", "+", "-", "@", a tab or a
    // carriage return; any other text unchanged.
    static QString inertText(const QString &text);
    // The field of a printed cell: numbers as printed, texts made inert, then quoted as needed.
    static QString cellField(const GridReportCell &cell);
    static QByteArray content(const GridReportTable &table, GridWorkProgress &progress = GridWorkProgress::none());
    // Replaces the file only once it is written completely. Throws AppError with the system's
    // text when it cannot be written, SilentAbort when the progress is stopped (nothing written).
    static void write(const GridReportTable &table, const QString &path,
                      GridWorkProgress &progress = GridWorkProgress::none());
};
