/*
 * Paints room-plan cells from the model's roles alone. TodayRole picks the background, and a
 * non-empty StayKeysRole draws a bar. The bar's colour comes from IncompleteRole or the guest
 * count, and it is rounded only where BarStartRole or BarEndRole hold, so neighbouring cells join
 * into one bar. paint forwards to the static paintCell so printing draws the same cells without a
 * view.
 */
#include "roomplan/RoomPlanDelegate.h"

#include "forms/TFormXmlKaydet.h"
#include "roomplan/RoomPlanModel.h"

#include <QPainter>
#include <QPainterPath>

const QColor RoomPlanDelegate::kStayColor(70, 130, 180);
const QColor RoomPlanDelegate::kSharedColor(46, 95, 150);
const QColor RoomPlanDelegate::kTodayColor(255, 246, 200);

void RoomPlanDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    paintCell(painter, option.rect, index, option.state.testFlag(QStyle::State_Selected));
}

void RoomPlanDelegate::paintCell(QPainter *painter, const QRectF &rect, const QModelIndex &index, bool selected)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillRect(rect, index.data(RoomPlanModel::TodayRole).toBool() ? kTodayColor : QColor(Qt::white));
    const int guests = int(index.data(RoomPlanModel::StayKeysRole).value<QList<qint64>>().size());
    if (guests > 0) {
        const bool start = index.data(RoomPlanModel::BarStartRole).toBool();
        const bool end = index.data(RoomPlanModel::BarEndRole).toBool();
        // Always inset 3 pixels at top and bottom, but at the sides only where the bar begins or
        // ends, so middle cells touch their neighbours.
        QRectF bar = rect.adjusted(start ? 3 : 0, 3, end ? -3 : 0, -3);
        // Incomplete outranks sharing: two guests with one incomplete stay get the export window's
        // colour.
        QColor colour = index.data(RoomPlanModel::IncompleteRole).toBool() ? TFormXmlKaydet::kIncompleteRowColor
                        : guests > 1                                      ? kSharedColor
                                                                          : kStayColor;
        QPainterPath path;
        path.addRoundedRect(bar, start || end ? 5 : 0, start || end ? 5 : 0);
        // The rounded rectangle rounds all four corners; a plain rectangle over the left half
        // squares them off where the bar continues leftwards, and the right half likewise. A
        // middle cell gets both halves and becomes a full square.
        if (!start)
            path.addRect(bar.adjusted(0, 0, -bar.width() / 2, 0));
        if (!end)
            path.addRect(bar.adjusted(bar.width() / 2, 0, 0, 0));
        // WindingFill unites the overlapping shapes instead of cutting holes where they overlap.
        path.setFillRule(Qt::WindingFill);
        painter->fillPath(path.simplified(), colour);
    }
    // The selection frame is drawn after the bar so it stays visible over it.
    if (selected) {
        painter->setPen(QPen(QColor(20, 20, 20), 2));
        painter->drawRect(rect.adjusted(1, 1, -1, -1));
    }
    painter->restore();
}
