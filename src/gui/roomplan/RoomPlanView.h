#pragma once
#include <QTableView>

class RoomPlanModel;

// The plan's table: rooms down, days across, a stay's name written once along its bar. Arrows
// move between cells; Enter and a double-click act on the cell (QAbstractItemView::activated).
class RoomPlanView : public QTableView {
    Q_OBJECT
public:
    explicit RoomPlanView(QWidget *parent = nullptr);
    void setPlanModel(RoomPlanModel *model);
    RoomPlanModel *planModel() const { return m_model; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    RoomPlanModel *m_model = nullptr;
};
