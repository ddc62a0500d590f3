#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>

class Database;

// What the room plan shows for one facility and a range of days: its rooms, and every stay in
// them that is present on one of the days, each with the mark the export window gives a row it
// would leave out.
class RoomPlanData {
public:
    struct Room {
        qint64 id = 0;
        QString number;
        QString description;
    };
    struct Stay {
        qint64 key = 0;
        qint64 room = 0;
        QString guestName;
        QString nationality;
        QDate arrival;
        QDate departure; // invalid while the guest is staying
        int row = -1;    // the stay's row among those read, for the completeness check
    };

    RoomPlanData() = default;
    // Throws AppError with the engine's text.
    static RoomPlanData load(Database &db, qint64 facilityId, const QDate &from, const QDate &to);

    // The statements load runs, with their values, for a comparison with the engine's shell.
    static QString roomStatement();
    static QString stayStatement();
    static QVariantMap params(qint64 facilityId, const QDate &from, const QDate &to);

    qint64 facilityId() const { return m_facilityId; }
    const QDate &from() const { return m_from; }
    const QDate &to() const { return m_to; }
    int dayCount() const { return m_from.isValid() ? int(m_from.daysTo(m_to)) + 1 : 0; }
    QDate day(int index) const { return m_from.addDays(index); }
    const QList<Room> &rooms() const { return m_rooms; }
    const QList<Stay> &stays() const { return m_stays; }
    int roomIndexOf(qint64 roomId) const;

    // The stays present in the room on the day, by index into stays(), in order of arrival.
    QList<int> staysOn(int roomIndex, const QDate &day) const;
    // Whether nobody spends the night from the day to the next in the room.
    bool freeNight(int roomIndex, const QDate &day) const;
    // Whether the export would leave the stay out (the export window's mark). Worked out when
    // first asked, from the rows read with the plan: a screen asks for a few stays, not all.
    bool isIncomplete(int stayIndex) const;

private:
    void readRooms(Database &db);
    void readStays(Database &db);

    qint64 m_facilityId = 0;
    QDate m_from;
    QDate m_to;
    QList<Room> m_rooms;
    QList<Stay> m_stays;
    QList<QList<int>> m_staysByRoom; // indices into m_stays, per room
    struct CompletenessCheck;
    std::shared_ptr<CompletenessCheck> m_check; // shared by the copies of one plan
};
