/*
 * A QTableView whose delegate paints each cell. Its paintEvent then writes each bar's text across
 * the cells the bar spans, cut to fit with an ellipsis. Bar texts are drawn only when the model
 * was given through setPlanModel, since paintEvent relies on m_model and not on the view's own
 * model.
 */
#include "roomplan/RoomPlanView.h"

#include "roomplan/RoomPlanDelegate.h"
#include "roomplan/RoomPlanModel.h"

#include <QHeaderView>
#include <QPainter>

RoomPlanView::RoomPlanView(QWidget *parent) : QTableView(parent)
{
    setItemDelegate(new RoomPlanDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    verticalHeader()->setDefaultSectionSize(24);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumWidth(56);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    horizontalHeader()->setMinimumSectionSize(30);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    setGridStyle(Qt::DotLine);
}

void RoomPlanView::setPlanModel(RoomPlanModel *model)
{
    m_model = model;
    setModel(model);
}

void RoomPlanView::paintEvent(QPaintEvent *event)
{
    // The base class paints first, so the texts land on top of the delegate's bars.
    QTableView::paintEvent(event);
    if (!m_model)
        return;
    QPainter painter(viewport());
    // rowAt gives -1 past the rows: the top is clamped to row 0, and a bottom edge below the last
    // row means the last row. With no rows, lastRow is -1 and the loop does not run. Only visible
    // rows get their texts drawn.
    const int firstRow = std::max(0, rowAt(0));
    const int lastRow = rowAt(viewport()->height()) < 0 ? m_model->rowCount() - 1 : rowAt(viewport()->height());
    for (int row = firstRow; row <= lastRow; ++row) {
        for (const RoomPlanModel::Bar &bar : m_model->barsOf(row)) {
            const QRect first = visualRect(m_model->index(row, bar.firstColumn));
            const QRect last = visualRect(m_model->index(row, bar.lastColumn));
            // The span runs from the first cell's left edge to the last cell's right edge, inset 7
            // pixels on the left and 5 on the right.
            const QRect span = first.united(last).adjusted(7, 0, -5, 0);
            painter.setPen(Qt::white);
            painter.drawText(span, Qt::AlignVCenter | Qt::AlignLeft,
                             painter.fontMetrics().elidedText(bar.text, Qt::ElideRight, span.width()));
        }
    }
}
