#pragma once
#include <QColor>
#include <QStyledItemDelegate>

// Draws a cell of the room plan: a free room-night plain, a stay as a bar with rounded ends
// where it begins and ends (the view writes the names over the bars), a stay the export would leave out in the export window's colour,
// and today's column tinted.
class RoomPlanDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static const QColor kStayColor;
    static const QColor kSharedColor;
    static const QColor kTodayColor;

    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // Paints a cell into a rectangle without a view (the print uses it).
    static void paintCell(QPainter *painter, const QRectF &rect, const QModelIndex &index, bool selected);
};
