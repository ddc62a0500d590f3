#pragma once
#include "occupancy/RoomPlanData.h"

#include <QAbstractTableModel>
#include <QDate>

// The room plan as a table: a row per room, a column per day. A cell holds the stays present
// in the room on that day: the guest's name where a stay's bar begins, the number of guests
// when several share the room, every name in the tool tip.
class RoomPlanModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        StayKeysRole = Qt::UserRole + 1, // QList<qint64> of the stays present
        IncompleteRole,                  // bool: one of them would be left out of the export
        BarStartRole,                    // bool: a stay's bar begins here
        BarEndRole,                      // bool: a stay's bar ends here (last night or range end)
        TodayRole,                       // bool: the column of today
        FreeNightRole,                   // bool: nobody sleeps in the room this night
        RoomIdRole,                      // qint64
        DayRole,                         // QDate
    };

    explicit RoomPlanModel(QObject *parent = nullptr);

    void setPlan(const RoomPlanData &plan, const QDate &today);
    const RoomPlanData &plan() const { return m_plan; }
    const QDate &today() const { return m_today; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // A run of days with the same guests in a room, and what is written on it.
    struct Bar {
        int firstColumn = 0;
        int lastColumn = 0;
        QString text;
        bool incomplete = false;
    };
    QList<Bar> barsOf(int row) const;

    // "Ayşe Yılmaz" or "3 kişi".
    QString cellText(int row, int column) const;
    QString cellToolTip(int row, int column) const;

private:
    QList<int> staysAt(int row, int column) const;

    RoomPlanData m_plan;
    QDate m_today;
    // The stays of every cell, worked out once per plan: the view asks many times per cell.
    QList<QList<QList<int>>> m_cells;
};
