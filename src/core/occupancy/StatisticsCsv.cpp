/*
 * Builds the statistics CSV as text, line by line, and writes it through TableExportFile. content
 * puts the sections one after another with empty lines between them, and quotes each field with
 * TableExportCsv. write only hands the bytes on and commits them.
 */
#include "occupancy/StatisticsCsv.h"

#include "report/TableExportCsv.h"
#include "report/TableExportFile.h"
#include "occupancy/MonthStatistics.h"
#include "occupancy/StatisticsTable.h"

#include <QLocale>
#include <QStringList>

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

// Gives two decimals with a comma and no grouping, so 1234.5 becomes "1234,50".
QString decimal(double value)
{
    QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    turkish.setNumberOptions(QLocale::OmitGroupSeparator);
    return turkish.toString(value, 'f', 2);
}

QString line(const QStringList &fields)
{
    QStringList quoted;
    for (const QString &field : fields)
        quoted << TableExportCsv::field(field);
    return quoted.join(QLatin1Char(TableExportCsv::kSeparator)) + kLineEnd;
}

} // namespace

QByteArray StatisticsCsv::content(const StatisticsTable &table)
{
    // The title has its own line, followed by an empty line before the header.
    QString text = line({table.title()}) + kLineEnd;
    text += line(StatisticsTable::headers());
    for (const StatisticsTable::Line &row : table.lines())
        text += line({row.code, row.label, QString::number(row.arrivals), QString::number(row.nights), decimal(row.averageStay)});
    text += kLineEnd;
    for (const StatisticsTable::Summary &item : table.summary()) {
        // A fraction becomes a percentage with the sign first, so 0.735 gives "%73,50". A whole
        // value such as 30.0 is written as "30", and any other value with two decimals.
        const QString value = item.fraction ? QStringLiteral("%") + decimal(item.value * 100.0)
                              : item.value == qint64(item.value) ? QString::number(qint64(item.value))
                                                                 : decimal(item.value);
        // The empty first field puts the label in the nationality column and the value in the
        // arrivals column.
        text += line({QString(), item.label, value});
    }
    text += kLineEnd + line({QStringLiteral("Gün"), QStringLiteral("Dolu oda"), QStringLiteral("Doluluk (%)")});
    const MonthFigures &figures = table.figures();
    for (int day = 0; day < figures.occupiedRoomsPerDay.size(); ++day)
        text += line({figures.firstDay.addDays(day).toString(QStringLiteral("dd.MM.yyyy")),
                      QString::number(figures.occupiedRoomsPerDay.at(day)), decimal(figures.occupancyOn(day) * 100.0)});
    text += kLineEnd;
    for (const QString &definition : MonthStatistics::definitions(figures))
        text += line({definition});
    // The byte-order mark goes before the UTF-8 text.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

void StatisticsCsv::write(const StatisticsTable &table, const QString &path)
{
    TableExportFile file(path);
    file.write(content(table));
    file.commit();
}
