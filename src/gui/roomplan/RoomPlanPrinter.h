#pragma once
#include <QString>

class QPagedPaintDevice;
class QPainter;
class RoomPlanModel;

// The room plan on paper: landscape, the title and the days across the top of every page, as
// many rooms on a page as fit, the bars and names as on screen.
class RoomPlanPrinter {
public:
    RoomPlanPrinter(const RoomPlanModel &model, const QString &title);
    // Lays the plan out on the device's pages; returns the number of pages.
    int print(QPagedPaintDevice *device) const;

private:
    void paintHeader(QPainter &painter, double left, double top, double roomWidth, double dayWidth, double height) const;

    const RoomPlanModel &m_model;
    QString m_title;
};
