/*
 * Table model over a RoomPlanData: one row per room, one column per day. setPlan computes once,
 * for each room and day, the indices of the stays on that night into m_cells, and every role reads
 * them through staysAt. A bar is a run of neighbouring cells holding the identical stay list;
 * barsOf and the BarStart and BarEnd roles share this rule, so the drawn bars and the names
 * written over them agree. Custom roles give the cell's stay keys, the incomplete flag, today, the
 * free night, the room id and the day.
 */
#include "roomplan/RoomPlanModel.h"

#include <QColor>
#include <QLocale>

#include <algorithm>

namespace {
const QString kDateFormat = QStringLiteral("dd.MM.yyyy");
}

RoomPlanModel::RoomPlanModel(QObject *parent) : QAbstractTableModel(parent) {}

void RoomPlanModel::setPlan(const RoomPlanData &plan, const QDate &today)
{
    // The whole rebuild sits inside one reset so views drop indexes into the old plan.
    beginResetModel();
    m_plan = plan;
    m_today = today;
    m_cells.clear();
    m_cells.reserve(m_plan.rooms().size());
    for (int row = 0; row < m_plan.rooms().size(); ++row) {
        QList<QList<int>> days;
        days.reserve(m_plan.dayCount());
        for (int column = 0; column < m_plan.dayCount(); ++column)
            days.append(m_plan.staysOn(row, m_plan.day(column)));
        m_cells.append(days);
    }
    endResetModel();
}

int RoomPlanModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_plan.rooms().size());
}

int RoomPlanModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_plan.dayCount();
}

QList<int> RoomPlanModel::staysAt(int row, int column) const
{
    // Out-of-range cells read as empty, so checks at column -1 or dayCount behave like a free
    // neighbour.
    if (row < 0 || row >= m_cells.size() || column < 0 || column >= m_cells.at(row).size())
        return {};
    return m_cells.at(row).at(column);
}

QList<RoomPlanModel::Bar> RoomPlanModel::barsOf(int row) const
{
    QList<Bar> bars;
    for (int column = 0; column < m_plan.dayCount(); ++column) {
        const QList<int> stays = staysAt(row, column);
        if (stays.isEmpty())
            continue;
        // A bar grows only when the previous column belonged to it with the same stays. A guest
        // alone on columns 2 to 4 gives one bar {2, 4}, but a second guest joining on column 4
        // starts a new bar there.
        if (!bars.isEmpty() && bars.last().lastColumn == column - 1 && staysAt(row, column - 1) == stays) {
            bars.last().lastColumn = column;
            continue;
        }
        // Taken from the bar's first column, where it starts; later columns hold the same stays.
        const bool incomplete = std::any_of(stays.cbegin(), stays.cend(), [this](int stay) { return m_plan.isIncomplete(stay); });
        bars.append({column, column, cellText(row, column), incomplete});
    }
    return bars;
}

QString RoomPlanModel::cellText(int row, int column) const
{
    const QList<int> stays = staysAt(row, column);
    // Shared nights show a count such as "2 kişi" instead of names.
    if (stays.size() > 1)
        return QStringLiteral("%1 kişi").arg(stays.size());
    if (stays.isEmpty())
        return {};
    return m_plan.stays().at(stays.first()).guestName;
}

QString RoomPlanModel::cellToolTip(int row, int column) const
{
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    QStringList lines;
    for (int index : staysAt(row, column)) {
        const RoomPlanData::Stay &stay = m_plan.stays().at(index);
        QString line = QStringLiteral("%1 (%2): %3 – %4")
                           .arg(stay.guestName, stay.nationality, turkish.toString(stay.arrival, kDateFormat),
                                stay.departure.isValid() ? turkish.toString(stay.departure, kDateFormat)
                                                         : QStringLiteral("konaklıyor"));
        if (m_plan.isIncomplete(index))
            line += QStringLiteral(" – bilgileri eksik, bildirime yazılmaz");
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

QVariant RoomPlanModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row();
    const int column = index.column();
    const QList<int> stays = staysAt(row, column);
    const QDate day = m_plan.day(column);
    switch (role) {
    case Qt::DisplayRole: {
        // The name sits where a bar begins; the following days of the same stay stay quiet.
        if (data(index, BarStartRole).toBool() || stays.size() > 1)
            return cellText(row, column);
        return {};
    }
    case Qt::ToolTipRole:
        return stays.isEmpty() ? QVariant() : QVariant(cellToolTip(row, column));
    case Qt::AccessibleTextRole:
        return cellText(row, column);
    case StayKeysRole: {
        QList<qint64> keys;
        for (int stay : stays)
            keys << m_plan.stays().at(stay).key;
        return QVariant::fromValue(keys);
    }
    case IncompleteRole:
        return std::any_of(stays.cbegin(), stays.cend(), [this](int stay) { return m_plan.isIncomplete(stay); });
    case BarStartRole:
        // A bar starts at the first column or where the previous day's list differs, empty
        // included; BarEndRole mirrors this with the next day.
        return !stays.isEmpty() && (column == 0 || staysAt(row, column - 1) != stays);
    case BarEndRole:
        return !stays.isEmpty() && (column + 1 == m_plan.dayCount() || staysAt(row, column + 1) != stays);
    case TodayRole:
        return day == m_today;
    case FreeNightRole:
        return m_plan.freeNight(row, day);
    case RoomIdRole:
        // value() returns a default Room for a row outside the list.
        return m_plan.rooms().value(row).id;
    case DayRole:
        return day;
    default:
        return {};
    }
}

QVariant RoomPlanModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    if (orientation == Qt::Vertical) {
        const RoomPlanData::Room room = m_plan.rooms().value(section);
        if (role == Qt::DisplayRole)
            return room.number;
        if (role == Qt::ToolTipRole)
            return room.description.isEmpty() ? QVariant() : QVariant(room.description);
        return {};
    }
    const QDate day = m_plan.day(section);
    if (role == Qt::DisplayRole)
        return QStringLiteral("%1\n%2").arg(turkish.dayName(day.dayOfWeek(), QLocale::ShortFormat)).arg(day.day());
    if (role == Qt::ToolTipRole)
        return turkish.toString(day, QStringLiteral("d MMMM yyyy dddd"));
    // Today's column header is tinted as well as its cells.
    if (role == Qt::BackgroundRole && day == m_today)
        return QColor(255, 236, 140);
    return {};
}
