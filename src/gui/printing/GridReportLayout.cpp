/*
 * Lays out a GridReportTable as framed pages. The constructor measures every column width and row
 * height once, in report pixels; paginate cuts the table into row strips and column bands for a
 * printable size; paintPage draws one page, and render scales the painter to the device. Measuring
 * depends only on the table and cutting only on the page, so a new page setup repaginates without
 * measuring again. Cells that do not fit their column on one line are recorded in m_wrappedCells
 * during measure and painted wrapped later.
 */
#include "printing/GridReportLayout.h"

#include "db/AppError.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kMillimetresPerInch = 25.4;
constexpr qreal kTitleWidthMm = 123;
constexpr qreal kTitleHeightMm = 5;
// Room between the title and the table.
constexpr qreal kTitleSpacingMm = 2;
constexpr qreal kMarginMm = 10;
constexpr qreal kFrameWidth = 1;
const QColor kHeaderBackground(255, 207, 106);

qreal pixelsFromMillimetres(qreal mm)
{
    return mm / kMillimetresPerInch * GridReportLayout::kPixelsPerInch;
}

QTextOption wrappingOption(Qt::Alignment alignment)
{
    QTextOption option(alignment);
    // Breaks between words, and inside a word only when that word alone is wider than the line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

} // namespace

GridReportLayout::GridReportLayout(const GridReportTable &table, GridWorkProgress &progress)
    : m_table(table), m_cellFont(cellFont()), m_titleFont(titleFont())
{
    measure(progress);
}

QPageLayout GridReportLayout::defaultPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                       QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
}

QSizeF GridReportLayout::printableSize(const QPageLayout &pageLayout)
{
    // For the default layout the paint rect is 277 × 190 mm: A4 landscape less 10 mm on each side.
    const QRectF area = pageLayout.paintRect(QPageLayout::Millimeter);
    return QSizeF(pixelsFromMillimetres(area.width()), pixelsFromMillimetres(area.height()));
}

// Pixel heights as the report asks for them; unhinted, so that what is measured here is what
// any device draws.
QFont GridReportLayout::titleFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setPixelSize(13);
    font.setBold(true);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont GridReportLayout::cellFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Arial Narrow")});
    font.setPixelSize(11);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

Qt::Alignment GridReportLayout::alignment(int row, int column) const
{
    const Qt::Alignment horizontal = m_table.cell(row, column).numeric ? Qt::AlignRight : Qt::AlignLeft;
    return horizontal | Qt::AlignVCenter;
}

qreal GridReportLayout::textHeight(const QString &text, qreal innerWidth) const
{
    QTextLayout layout(text, m_cellFont);
    layout.setTextOption(wrappingOption(Qt::AlignLeft));
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(innerWidth);
        ++lines;
    }
    layout.endLayout();
    // An empty text yields no line but still takes one line's height; three wrapped lines give 3 ×
    // m_lineHeight.
    return std::max(1, lines) * m_lineHeight;
}

// Columns are as wide as their widest text (label or value) up to the maximum; every row is as
// high as its highest cell, so a row lines up across the pages of a strip.
void GridReportLayout::measure(GridWorkProgress &progress)
{
    const QFontMetricsF metrics(m_cellFont);
    m_lineHeight = metrics.height();
    // Many values repeat (facility, nationality, dates): each text is measured once.
    QHash<QString, qreal> widths;
    auto widthOf = [&](const QString &text) {
        auto found = widths.constFind(text);
        if (found != widths.constEnd())
            return found.value();
        const qreal width = metrics.horizontalAdvance(text);
        widths.insert(text, width);
        return width;
    };

    // The band includes the spacing below the title, so the first strip's table starts at this
    // height.
    m_titleBandHeight = pixelsFromMillimetres(kTitleHeightMm + kTitleSpacingMm);
    // Wide enough for the digits of the row count, e.g. "1234" for 1234 rows, plus a gap each side
    // and one frame line, but never under kMinColumnWidth.
    m_rowHeaderWidth = std::max(kMinColumnWidth,
                                std::ceil(metrics.horizontalAdvance(QString::number(m_table.rowCount())))
                                    + 2 * kCellGap + kFrameWidth);

    const int columns = m_table.columnCount();
    const int rows = m_table.rowCount();
    // The bar runs over two passes, widths then heights: with 500 rows it counts 1–500 in the
    // first loop and 501–1000 in the second; an empty table starts no bar.
    if (rows > 0)
        progress.start(QStringLiteral("Sayfalar hazırlanıyor..."), 2 * rows);
    std::vector<qreal> widest(size_t(columns), 0);
    for (int column = 0; column < columns; ++column)
        widest[size_t(column)] = widthOf(m_table.column(column).label);
    // Each cell's width is kept, so the height pass can compare it with the final column width
    // without measuring again.
    std::vector<qreal> textWidths(size_t(rows) * size_t(columns));
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const qreal width = widthOf(m_table.cell(row, column).text);
            textWidths[size_t(row) * size_t(columns) + size_t(column)] = width;
            widest[size_t(column)] = std::max(widest[size_t(column)], width);
        }
        progress.advance(row + 1);
    }
    m_columnWidths.assign(size_t(columns), 0);
    for (int column = 0; column < columns; ++column)
        m_columnWidths[size_t(column)] =
            std::clamp(std::ceil(widest[size_t(column)]) + 2 * kCellGap + kFrameWidth, kMinColumnWidth, kMaxColumnWidth);

    auto innerWidth = [this](int column) { return m_columnWidths[size_t(column)] - 2 * kCellGap - kFrameWidth; };
    const qreal singleLine = m_lineHeight + 2 * kCellGap + kFrameWidth;

    m_headerHeight = singleLine;
    for (int column = 0; column < columns; ++column) {
        const QString &label = m_table.column(column).label;
        if (widthOf(label) <= innerWidth(column))
            continue;
        m_headerHeight = std::max(m_headerHeight, textHeight(label, innerWidth(column)) + 2 * kCellGap + kFrameWidth);
        // Row -1 stands for the header in cellKey, so paintPage looks up header labels in the same
        // set as cells.
        m_wrappedCells.insert(cellKey(-1, column));
    }

    m_rowHeights.assign(size_t(rows), singleLine);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Only texts wider than the inner width are laid out with QTextLayout, which keeps
            // that costly step to the long texts.
            if (textWidths[size_t(row) * size_t(columns) + size_t(column)] <= innerWidth(column))
                continue;
            const qreal height = textHeight(m_table.cell(row, column).text, innerWidth(column));
            m_rowHeights[size_t(row)] = std::max(m_rowHeights[size_t(row)], height + 2 * kCellGap + kFrameWidth);
            m_wrappedCells.insert(cellKey(row, column));
        }
        progress.advance(rows + row + 1);
    }
}

std::vector<int> GridReportLayout::columnBandStarts(qreal printableWidth) const
{
    std::vector<int> starts{0};
    qreal x = m_rowHeaderWidth;
    for (int column = 0; column < m_table.columnCount(); ++column) {
        const qreal width = m_columnWidths[size_t(column)];
        // A band starts at a column that would overflow the page, unless that column already opens
        // the band, so each band holds at least one column even when that column is wider than the
        // page. Example: printable width 1000, row header 40 and four 300-wide columns give starts
        // {0, 3}.
        if (x + width > printableWidth && column > starts.back()) {
            starts.push_back(column);
            x = m_rowHeaderWidth;
        }
        x += width;
    }
    return starts;
}

// The first strip has the title above it; a row taller than a whole page stands alone on its
// pages and is cut at the page's edge.
std::vector<int> GridReportLayout::rowStripStarts(qreal printableHeight) const
{
    std::vector<int> starts{0};
    // Only the first strip loses the title band; later strips have room for the header and rows
    // alone.
    qreal room = printableHeight - m_titleBandHeight - m_headerHeight;
    qreal used = 0;
    for (int row = 0; row < m_table.rowCount(); ++row) {
        const qreal height = m_rowHeights[size_t(row)];
        // As with bands, a strip is never opened at its own first row, so a row taller than the
        // room is still placed.
        if (used + height > room && row > starts.back()) {
            starts.push_back(row);
            room = printableHeight - m_headerHeight;
            used = 0;
        }
        used += height;
    }
    return starts;
}

QVector<GridReportLayout::Page> GridReportLayout::paginate(const QSizeF &printable) const
{
    const std::vector<int> bands = columnBandStarts(printable.width());
    const std::vector<int> strips = rowStripStarts(printable.height());
    QVector<Page> pages;
    pages.reserve(int(bands.size() * strips.size()));
    // Bands vary fastest: with two strips and two bands the pages run strip 0 band 0, strip 0 band
    // 1, strip 1 band 0, strip 1 band 1. An empty table still gives one page per band, holding the
    // header.
    for (size_t strip = 0; strip < strips.size(); ++strip) {
        for (size_t band = 0; band < bands.size(); ++band) {
            Page page;
            page.strip = int(strip);
            page.band = int(band);
            page.firstRow = strips[strip];
            page.endRow = strip + 1 < strips.size() ? strips[strip + 1] : m_table.rowCount();
            page.firstColumn = bands[band];
            page.endColumn = band + 1 < bands.size() ? bands[band + 1] : m_table.columnCount();
            page.showsTitle = strip == 0 && band == 0;
            pages << page;
        }
    }
    return pages;
}

void GridReportLayout::paintTitle(QPainter &painter, qreal printableWidth) const
{
    const qreal width = pixelsFromMillimetres(kTitleWidthMm);
    const QRectF box((printableWidth - width) / 2, 0, width, pixelsFromMillimetres(kTitleHeightMm));
    painter.setFont(m_titleFont);
    painter.setPen(Qt::black);
    // A title longer than its box is not cut off.
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, m_table.title());
}

void GridReportLayout::paintText(QPainter &painter, const QRectF &cellRect, const QString &text,
                                 Qt::Alignment alignment, bool wraps) const
{
    if (text.isEmpty())
        return;
    // Inset by the gap on all sides and by one frame line more on the right and bottom, matching
    // the 2 × kCellGap + kFrameWidth that measure added to every width and height.
    const QRectF inner = cellRect.adjusted(kCellGap, kCellGap, -kCellGap - kFrameWidth, -kCellGap - kFrameWidth);
    if (wraps)
        painter.drawText(inner, text, wrappingOption(alignment));
    else
        painter.drawText(inner, int(alignment) | Qt::TextSingleLine | Qt::TextDontClip, text);
}

void GridReportLayout::paintPage(QPainter &painter, const Page &page, const QSizeF &printable) const
{
    painter.save();
    // Clipping to the printable area cuts a row taller than the page at its edge instead of
    // drawing into the margin.
    painter.setClipRect(QRectF(QPointF(0, 0), printable));
    if (page.showsTitle)
        paintTitle(painter, printable.width());

    // Column edges across the page and row edges down it.
    std::vector<qreal> xs{0, m_rowHeaderWidth};
    for (int column = page.firstColumn; column < page.endColumn; ++column)
        xs.push_back(xs.back() + m_columnWidths[size_t(column)]);
    // The table starts below the title band on every page of the first strip, not only the one
    // with the title, so its rows line up across the bands.
    std::vector<qreal> ys{page.strip == 0 ? m_titleBandHeight : 0};
    ys.push_back(ys.back() + m_headerHeight);
    for (int row = page.firstRow; row < page.endRow; ++row)
        ys.push_back(ys.back() + m_rowHeights[size_t(row)]);
    const qreal left = xs.front();
    const qreal right = xs.back();
    const qreal top = ys.front();
    const qreal bottom = ys.back();

    // The header row and the row-number column get the header colour; cell text and frame lines
    // are drawn over it afterwards.
    painter.fillRect(QRectF(left, top, right - left, ys[1] - top), kHeaderBackground);
    painter.fillRect(QRectF(left, ys[1], m_rowHeaderWidth, bottom - ys[1]), kHeaderBackground);

    painter.setFont(m_cellFont);
    painter.setPen(Qt::black);
    for (int column = page.firstColumn; column < page.endColumn; ++column) {
        const size_t x = size_t(column - page.firstColumn) + 1;
        const QRectF cell(xs[x], ys[0], xs[x + 1] - xs[x], ys[1] - ys[0]);
        paintText(painter, cell, m_table.column(column).label, Qt::AlignLeft | Qt::AlignVCenter,
                  m_wrappedCells.contains(cellKey(-1, column)));
    }
    for (int row = page.firstRow; row < page.endRow; ++row) {
        const size_t y = size_t(row - page.firstRow) + 1;
        const qreal height = ys[y + 1] - ys[y];
        paintText(painter, QRectF(xs[0], ys[y], m_rowHeaderWidth, height),
                  QString::number(GridReportTable::recordNumber(row)), Qt::AlignCenter, false);
        for (int column = page.firstColumn; column < page.endColumn; ++column) {
            const size_t x = size_t(column - page.firstColumn) + 1;
            paintText(painter, QRectF(xs[x], ys[y], xs[x + 1] - xs[x], height), m_table.cell(row, column).text,
                      alignment(row, column), m_wrappedCells.contains(cellKey(row, column)));
        }
    }

    // Every cell is framed on all four sides.
    QPen frame(Qt::black);
    frame.setWidthF(kFrameWidth);
    painter.setPen(frame);
    for (qreal y : ys)
        painter.drawLine(QPointF(left, y), QPointF(right, y));
    for (qreal x : xs)
        painter.drawLine(QPointF(x, top), QPointF(x, bottom));
    painter.restore();
}

int GridReportLayout::render(QPagedPaintDevice &device, GridWorkProgress &progress,
                             const std::function<void()> &abandon) const
{
    // The printable size is read from the device each time, so a page setup changed in the preview
    // cuts the pages anew.
    const QSizeF printable = printableSize(device.pageLayout());
    const QVector<Page> pages = paginate(printable);
    QPainter painter;
    if (!painter.begin(&device))
        throw AppError(QStringLiteral("Sayfalar çizilemedi: yazıcı ya da dosya açılamadı."));
    // Report pixels to device units: kPixelsPerInch report pixels become one inch at the device's
    // logical DPI, so a 1200 dpi printer gets a scale of 1200 / kPixelsPerInch.
    painter.scale(device.logicalDpiX() / kPixelsPerInch, device.logicalDpiY() / kPixelsPerInch);
    progress.start(QStringLiteral("Sayfalar çiziliyor..."), int(pages.size()));
    try {
        for (int i = 0; i < pages.size(); ++i) {
            // The device starts on its first page; each further page needs newPage, and a refusal
            // ends the render with an AppError.
            if (i > 0 && !device.newPage())
                throw AppError(QStringLiteral("Sayfalar çizilemedi: yeni sayfa açılamadı."));
            paintPage(painter, pages[i], printable);
            progress.advance(i + 1);
        }
    } catch (const SilentAbort &) {
        // On İptal the caller's abandon callback runs first, then SilentAbort goes on to the
        // caller.
        if (abandon)
            abandon();
        throw;
    }
    painter.end();
    return int(pages.size());
}
