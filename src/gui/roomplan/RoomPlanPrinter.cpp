/*
 * Draws the room plan model onto a paged device, in points. Every page repeats the title and the
 * day header, then holds as many room rows as fit. Each cell is painted by the same delegate
 * routine the screen uses, and after all cells of a row are done, each bar's text is laid over
 * them in white. The column count fixes the day width, the page height fixes the rows per page,
 * and print returns the number of pages begun.
 */
#include "roomplan/RoomPlanPrinter.h"

#include "roomplan/RoomPlanDelegate.h"
#include "roomplan/RoomPlanModel.h"

#include <QPagedPaintDevice>
#include <QPainter>

namespace {
// Heights and the room-label column width, all in points, because print scales the painter to 72
// units per inch.
constexpr double kRowHeight = 18.0;
constexpr double kHeaderHeight = 30.0;
constexpr double kTitleHeight = 26.0;
constexpr double kRoomWidth = 56.0;
} // namespace

RoomPlanPrinter::RoomPlanPrinter(const RoomPlanModel &model, const QString &title) : m_model(model), m_title(title) {}

int RoomPlanPrinter::print(QPagedPaintDevice *device) const
{
    device->setPageOrientation(QPageLayout::Landscape);
    QPainter painter(device);
    if (!painter.isActive())
        return 0;
    // Work in points, whatever the device's resolution.
    const double scale = device->logicalDpiX() / 72.0;
    painter.scale(scale, scale);
    // Page size in points: at 600 dpi the scale is about 8.33, so a device 7000 pixels wide gives
    // 840 points.
    const double width = device->width() / scale;
    const double height = device->height() / scale;
    const int days = m_model.columnCount();
    // The days share what is left after the room column, for example (840 - 56) / 31 ≈ 25.3
    // points. With no columns the width stays 0 and nothing is divided by zero.
    const double dayWidth = days > 0 ? (width - kRoomWidth) / days : 0;
    // With a page 595 points high: (595 - 26 - 30) / 18 = 29.9, so 29 rows. The floor of 1 keeps
    // the loop advancing even when a page is too short for a row.
    const int rowsPerPage = std::max(1, int((height - kTitleHeight - kHeaderHeight) / kRowHeight));
    const int rows = m_model.rowCount();
    int pages = 0;
    QFont font = painter.font();
    font.setPointSizeF(7.5);
    painter.setFont(font);
    // Runs at least once, so a plan with no rooms still gives one page with its title and header.
    // newPage is called only before the second and later pages, because the painter's start
    // already opened the first.
    for (int first = 0; first < std::max(rows, 1); first += rowsPerPage) {
        if (pages++ > 0)
            device->newPage();
        // The title font is set on every page and then put back for the header and rows, because
        // the painter keeps whatever font was set last.
        QFont titleFont = font;
        titleFont.setPointSizeF(11);
        titleFont.setBold(true);
        painter.setFont(titleFont);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, 0, width, kTitleHeight), Qt::AlignLeft | Qt::AlignVCenter, m_title);
        painter.setFont(font);
        paintHeader(painter, 0, kTitleHeight, kRoomWidth, dayWidth, kHeaderHeight);
        for (int row = first; row < std::min(rows, first + rowsPerPage); ++row) {
            const double top = kTitleHeight + kHeaderHeight + (row - first) * kRowHeight;
            painter.setPen(Qt::black);
            painter.drawText(QRectF(0, top, kRoomWidth - 4, kRowHeight), Qt::AlignVCenter | Qt::AlignRight,
                             m_model.headerData(row, Qt::Vertical).toString());
            for (int column = 0; column < days; ++column)
                RoomPlanDelegate::paintCell(&painter, QRectF(kRoomWidth + column * dayWidth, top, dayWidth, kRowHeight),
                                            m_model.index(row, column), false);
            // The texts come after every cell of the row, so they lie on top of the coloured bars.
            painter.setPen(Qt::white);
            for (const RoomPlanModel::Bar &bar : m_model.barsOf(row)) {
                // Inset 5 points on the left and 3 on the right. For a bar over columns 2 to 4
                // with a day width of 25: left = 56 + 50 + 5 = 111, width = 75 - 8 = 67.
                const QRectF span(kRoomWidth + bar.firstColumn * dayWidth + 5, top,
                                  (bar.lastColumn - bar.firstColumn + 1) * dayWidth - 8, kRowHeight);
                // The clip cuts a long name at the end of its own bar instead of letting it run
                // into the next stay. save/restore drops the clip again before the next bar is
                // drawn.
                painter.save();
                painter.setClipRect(span);
                painter.drawText(span, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, bar.text);
                painter.restore();
            }
            // A light grey line under each row separates the rooms.
            painter.setPen(QColor(200, 200, 200));
            painter.drawLine(QPointF(0, top + kRowHeight), QPointF(width, top + kRowHeight));
        }
    }
    return pages;
}

// Writes "Oda" over the room column and each day's header text over its column. The model's
// background colour is filled first whenever it returns one. A line under the header spans every
// day column.
void RoomPlanPrinter::paintHeader(QPainter &painter, double left, double top, double roomWidth, double dayWidth,
                                  double height) const
{
    painter.setPen(Qt::black);
    painter.drawText(QRectF(left, top, roomWidth - 4, height), Qt::AlignVCenter | Qt::AlignRight, QStringLiteral("Oda"));
    for (int column = 0; column < m_model.columnCount(); ++column) {
        const QRectF cell(left + roomWidth + column * dayWidth, top, dayWidth, height);
        const QVariant background = m_model.headerData(column, Qt::Horizontal, Qt::BackgroundRole);
        if (background.isValid())
            painter.fillRect(cell, background.value<QColor>());
        painter.drawText(cell, Qt::AlignCenter, m_model.headerData(column, Qt::Horizontal).toString());
    }
    painter.drawLine(QPointF(left, top + height), QPointF(left + roomWidth + m_model.columnCount() * dayWidth, top + height));
}
