/*
 * Turns a long list's row count into the operator's question and the captions of its answers, and
 * estimates the whole list's page count from a printed sample. All members are stateless statics,
 * and counts use the Turkish locale.
 */
#include "report/GridPrintScope.h"

#include <QLocale>

#include <cmath>

namespace {

// Counts as the operator reads them, with the Turkish thousands separator: 200.000.
QString count(qint64 value)
{
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(value);
}

} // namespace

int GridPrintScope::estimatedPages(int samplePages, int sampleRows, int rows)
{
    // With no sample rows there is nothing to scale by, so the sample's own page count is
    // returned.
    if (sampleRows <= 0)
        return samplePages;
    // Scales linearly and rounds up: a 200-row sample of 12 pages for 50 000 rows gives ceil(12 ×
    // 50 000 / 200) = 3000.
    return int(std::ceil(double(samplePages) * double(rows) / double(sampleRows)));
}

QString GridPrintScope::question(int rows, int estimatedPages)
{
    return QStringLiteral("Listede %1 kayıt var; tümünün önizlemesi yaklaşık %2 sayfa tutar, hazırlanması "
                          "uzun sürer ve çok bellek ister.\n\n"
                          "Önizleme yalnızca ilk %3 kayıtla mı açılsın? Önizlemeden yazdırma önizlemedeki "
                          "kayıtları kapsar; tüm liste \"Dışa Aktar\" ile PDF, Excel ya da CSV dosyasına "
                          "yazılabilir.")
        .arg(count(rows), count(estimatedPages), count(kPreviewRowLimit));
}

QString GridPrintScope::firstRowsCaption()
{
    return QStringLiteral("İlk %1 Kayıt").arg(count(kPreviewRowLimit));
}

QString GridPrintScope::allRowsCaption(int rows)
{
    return QStringLiteral("Tümü (%1)").arg(count(rows));
}

QString GridPrintScope::firstRowsNote(int shownRows, int rows)
{
    return QStringLiteral("ilk %1 kayıt / %2").arg(count(shownRows), count(rows));
}
