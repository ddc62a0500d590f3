/*
 * Builds the whole CSV text in memory from a finished GridReportTable, then hands the bytes to
 * TableExportFile, which puts them in place only once they are completely written.
 */
#include "report/TableExportCsv.h"

#include "report/GridReportTable.h"
#include "report/TableExportFile.h"

#include <QStringList>

namespace {
const QByteArray kUtf8ByteOrderMark("\xEF\xBB\xBF");
const QString kLineEnd = QStringLiteral("\r\n");
} // namespace

QString TableExportCsv::inertText(const QString &text)
{
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    // Empty text passes unchanged, and only the first character is tested, so "a=b" stays as it
    // is.
    if (!text.isEmpty() && formulaStarts.contains(text.front()))
        return QLatin1Char('\'') + text;
    return text;
}

QString TableExportCsv::cellField(const GridReportCell &cell)
{
    // A number's own minus sign stays: the number is the export's, not a typed text.
    return field(cell.numeric ? cell.text : inertText(cell.text));
}

QString TableExportCsv::field(const QString &text)
{
    // Quotes only when the text holds the separator, a quote or a line break: a;"b" becomes
    // "a;""b""", and any other text goes out bare.
    const bool needsQuotes = text.contains(QLatin1Char(kSeparator)) || text.contains(QLatin1Char('"'))
        || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
    if (!needsQuotes)
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QByteArray TableExportCsv::content(const GridReportTable &table, GridWorkProgress &progress)
{
    QString text;
    // The first header field is the empty corner above the record-number column; labels are typed
    // texts too, so they are made inert as well.
    QStringList fields{QString()};
    for (const QString &label : table.labels())
        fields << field(inertText(label));
    text += fields.join(QLatin1Char(kSeparator)) + kLineEnd;
    // An empty table starts no stage, so a file of only the header line shows no progress.
    if (table.rowCount() > 0)
        progress.start(QStringLiteral("CSV dosyası yazılıyor..."), table.rowCount());
    for (int row = 0; row < table.rowCount(); ++row) {
        fields = {QString::number(GridReportTable::recordNumber(row))};
        for (int column = 0; column < table.columnCount(); ++column)
            fields << cellField(table.cell(row, column));
        text += fields.join(QLatin1Char(kSeparator)) + kLineEnd;
        // Advancing after each row lets a stop unwind before any byte reaches the disk.
        progress.advance(row + 1);
    }
    return kUtf8ByteOrderMark + text.toUtf8();
}

void TableExportCsv::write(const GridReportTable &table, const QString &path, GridWorkProgress &progress)
{
    // The file is created before the content is built, so a stop or failure while building leaves
    // only the temporary file, which the destructor removes.
    TableExportFile file(path);
    file.write(content(table, progress));
    file.commit();
}
