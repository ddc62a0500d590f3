#include "occupancy/RoomPlanData.h"

#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/Statement.h"
#include "identity/TKimlikRowValidate.h"
#include "occupancy/StayDays.h"
#include "transliteration/UnwritableCharacters.h"

#include <QHash>

namespace {

QDate storedDay(const QVariant &value)
{
    return value.isNull() ? QDate() : QDate::fromString(value.toString().left(10), Qt::ISODate);
}

// The same test the export window colours a row with: the save check would refuse it, or the
// file would carry "?" in place of one of its letters.
bool incompleteRow(Query &row, TKimlikRowValidate &validator)
{
    validator.Fields = &row;
    try {
        validator.buildReqFieldList();
    } catch (const std::exception &) {
        // A row the validator cannot read is not complete; isvalid says the same.
    }
    return !validator.isvalid() || UnwritableCharacters::anyIn(row);
}

} // namespace

// The stays' rows as read, kept in memory, and what was found about each so far.
struct RoomPlanData::CompletenessCheck {
    explicit CompletenessCheck(Database *db) : rows(db) {}
    Query rows;
    TKimlikRowValidate validator;
    QHash<int, bool> known; // by row
};

QString RoomPlanData::roomStatement()
{
    return QStringLiteral("SELECT IDODAEV,ODAEVNO,ODAEVACIKLAMA FROM ODAEV WHERE _IDTESISLER=:tesis"
                          " ORDER BY LENGTH(ODAEVNO),ODAEVNO,IDODAEV");
}

// A stay is on the plan when it is present on a day of the range: it arrives by the last day,
// and leaves after the first day, has not left yet, or arrives in the range. The three are read
// through the day indexes, so that a register of many years is not read through.
QString RoomPlanData::stayStatement()
{
    return QStringLiteral("SELECT * FROM MISAFIR WHERE IDMISAFIR IN ("
                          "SELECT IDMISAFIR FROM MISAFIR WHERE AYRILISTARIH>:baslangic AND GELISTARIH<=:bitis"
                          " UNION SELECT IDMISAFIR FROM MISAFIR WHERE AYRILISTARIH IS NULL AND GELISTARIH<=:bitis"
                          " UNION SELECT IDMISAFIR FROM MISAFIR WHERE GELISTARIH BETWEEN :baslangic AND :bitis)"
                          " AND _IDODAEV IN (SELECT IDODAEV FROM ODAEV WHERE _IDTESISLER=:tesis)"
                          " ORDER BY _IDODAEV,GELISTARIH,IDMISAFIR");
}

QVariantMap RoomPlanData::params(qint64 facilityId, const QDate &from, const QDate &to)
{
    return {{QStringLiteral("tesis"), facilityId},
            {QStringLiteral("baslangic"), from.toString(Qt::ISODate)},
            {QStringLiteral("bitis"), to.toString(Qt::ISODate)}};
}

RoomPlanData RoomPlanData::load(Database &db, qint64 facilityId, const QDate &from, const QDate &to)
{
    RoomPlanData plan;
    plan.m_facilityId = facilityId;
    plan.m_from = from;
    plan.m_to = to < from ? from : to;
    plan.readRooms(db);
    plan.readStays(db);
    return plan;
}

void RoomPlanData::readRooms(Database &db)
{
    Statement statement(db, roomStatement());
    statement.bindAll(params(m_facilityId, m_from, m_to));
    while (statement.step())
        m_rooms.append({statement.columnValue(0).toLongLong(), statement.columnValue(1).toString(),
                        statement.columnValue(2).toString()});
    m_staysByRoom = QList<QList<int>>(m_rooms.size());
}

void RoomPlanData::readStays(Database &db)
{
    QHash<qint64, int> roomIndex;
    for (int i = 0; i < m_rooms.size(); ++i)
        roomIndex.insert(m_rooms.at(i).id, i);

    m_check = std::make_shared<CompletenessCheck>(&db);
    Query &query = m_check->rows;
    query.setSql(stayStatement());
    query.setReadOnly(true);
    const QVariantMap values = params(m_facilityId, m_from, m_to);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        query.setParam(it.key(), it.value());
    query.open();
    query.fetchAll();
    const int key = query.columnOf(QStringLiteral("IDMISAFIR"));
    const int room = query.columnOf(QStringLiteral("_IDODAEV"));
    const int name = query.columnOf(QStringLiteral("ADI"));
    const int surname = query.columnOf(QStringLiteral("SOYADI"));
    const int nationality = query.columnOf(QStringLiteral("UYRUGU"));
    const int arrival = query.columnOf(QStringLiteral("GELISTARIH"));
    const int departure = query.columnOf(QStringLiteral("AYRILISTARIH"));
    for (int row = 0; row < query.loadedCount(); ++row) {
        Stay stay;
        stay.key = query.rawValue(row, key).toLongLong();
        stay.room = query.rawValue(row, room).toLongLong();
        stay.guestName = (query.rawValue(row, name).toString().trimmed() + u' ' +
                          query.rawValue(row, surname).toString().trimmed()).trimmed();
        stay.nationality = query.rawValue(row, nationality).toString();
        stay.arrival = storedDay(query.rawValue(row, arrival));
        stay.departure = storedDay(query.rawValue(row, departure));
        stay.row = row;
        const auto index = roomIndex.constFind(stay.room);
        if (index == roomIndex.constEnd() || !stay.arrival.isValid())
            continue;
        m_staysByRoom[index.value()].append(int(m_stays.size()));
        m_stays.append(stay);
    }
}

bool RoomPlanData::isIncomplete(int stayIndex) const
{
    if (!m_check || stayIndex < 0 || stayIndex >= m_stays.size())
        return false;
    const int row = m_stays.at(stayIndex).row;
    const auto known = m_check->known.constFind(row);
    if (known != m_check->known.constEnd())
        return known.value();
    if (!m_check->rows.moveTo(row))
        return false;
    const bool incomplete = incompleteRow(m_check->rows, m_check->validator);
    m_check->known.insert(row, incomplete);
    return incomplete;
}

int RoomPlanData::roomIndexOf(qint64 roomId) const
{
    for (int i = 0; i < m_rooms.size(); ++i) {
        if (m_rooms.at(i).id == roomId)
            return i;
    }
    return -1;
}

QList<int> RoomPlanData::staysOn(int roomIndex, const QDate &day) const
{
    QList<int> present;
    for (int index : m_staysByRoom.value(roomIndex)) {
        const Stay &stay = m_stays.at(index);
        if (StayDays(stay.arrival, stay.departure).presentOn(day))
            present.append(index);
    }
    return present;
}

bool RoomPlanData::freeNight(int roomIndex, const QDate &day) const
{
    for (int index : m_staysByRoom.value(roomIndex)) {
        const Stay &stay = m_stays.at(index);
        if (StayDays(stay.arrival, stay.departure).spendsNightOf(day))
            return false;
    }
    return true;
}
