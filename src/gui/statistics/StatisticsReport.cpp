/*
 * Lays out the month's statistics as HTML for a QTextDocument and prints it to any paged device or
 * into a PDF file. html writes the title, the table rows, the summary, the definitions and img
 * tags that point at chart URLs. addCharts registers rendered images under those same URLs, so
 * print adds them before setting the HTML. writePdf runs print into memory and hands the bytes to
 * TableExportFile.
 */
#include "statistics/StatisticsReport.h"

#include "report/TableExportFile.h"
#include "db/AppError.h"
#include "occupancy/MonthStatistics.h"
#include "statistics/StatisticsCharts.h"

#include <QBuffer>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <QUrl>

namespace {

// Charts are rendered at 900×420 and shown at 600×280, the same ratio, so they are scaled to two
// thirds and stay sharp in print.
const QSize kChartSize(900, 420);

QString chartName(StatisticsCharts::Kind kind)
{
    return QStringLiteral("chart://%1").arg(int(kind));
}

QString decimal(double value)
{
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(value, 'f', 2);
}

QString count(qint64 value)
{
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(value);
}

} // namespace

StatisticsReport::StatisticsReport(const StatisticsTable &table) : m_table(table) {}

QString StatisticsReport::html() const
{
    QString html = QStringLiteral("<html><body style=\"font-family: sans-serif; font-size: 9pt;\">");
    html += QStringLiteral("<h3>%1</h3>").arg(m_table.title().toHtmlEscaped());
    html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\"><tr>");
    for (const QString &header : StatisticsTable::headers())
        html += QStringLiteral("<th bgcolor=\"#e8e8e8\">%1</th>").arg(header.toHtmlEscaped());
    html += QStringLiteral("</tr>");
    for (const StatisticsTable::Line &line : m_table.lines()) {
        const bool total = line.kind == StatisticsTable::Kind::Total;
        const QString open = total ? QStringLiteral("<b>") : QString();
        const QString close = total ? QStringLiteral("</b>") : QString();
        // One multi-argument arg call fills every placeholder in a single pass, so escaped text
        // containing % signs is not substituted again. %2 and %4 wrap every cell after the code in
        // <b> on total lines.
        html += QStringLiteral("<tr><td>%1</td><td>%2%3%4</td><td align=\"right\">%2%5%4</td>"
                               "<td align=\"right\">%2%6%4</td><td align=\"right\">%2%7%4</td></tr>")
                    .arg(line.code.toHtmlEscaped(), open, line.label.toHtmlEscaped(), close, count(line.arrivals),
                         count(line.nights), decimal(line.averageStay));
    }
    html += QStringLiteral("</table><p></p><table cellpadding=\"2\">");
    for (const StatisticsTable::Summary &item : m_table.summary()) {
        // A fraction prints as a Turkish percent with the sign first, so 0.4567 becomes %45,67. A
        // whole value such as 12.0 prints as 12, and any other value gets two decimals, so 2.5
        // becomes 2,50.
        const QString value = item.fraction                      ? QStringLiteral("%") + decimal(item.value * 100.0)
                              : item.value == qint64(item.value) ? count(qint64(item.value))
                                                                 : decimal(item.value);
        html += QStringLiteral("<tr><td>%1:</td><td align=\"right\"><b>%2</b></td></tr>").arg(item.label.toHtmlEscaped(), value);
    }
    html += QStringLiteral("</table><p style=\"font-size: 8pt;\">");
    for (const QString &definition : MonthStatistics::definitions(m_table.figures()))
        html += definition.toHtmlEscaped() + QStringLiteral("<br>");
    html += QStringLiteral("</p>");
    for (StatisticsCharts::Kind kind : StatisticsCharts::kinds())
        html += QStringLiteral("<p><img src=\"%1\" width=\"600\" height=\"280\"></p>").arg(chartName(kind));
    html += QStringLiteral("</body></html>");
    return html;
}

void StatisticsReport::addCharts(QTextDocument &document) const
{
    for (StatisticsCharts::Kind kind : StatisticsCharts::kinds())
        document.addResource(QTextDocument::ImageResource, QUrl(chartName(kind)),
                             StatisticsCharts::render(kind, m_table.figures(), kChartSize));
}

void StatisticsReport::print(QPagedPaintDevice *device) const
{
    QTextDocument document;
    addCharts(document);
    document.setHtml(html());
    document.print(device);
}

void StatisticsReport::writePdf(const QString &path) const
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setTitle(m_table.title());
        pdf.setCreator(QStringLiteral("Selvane"));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        print(&pdf);
    }
    TableExportFile file(path);
    file.write(bytes);
    file.commit();
}
