// The table links count the dependents of a facility or a room, tell whether there are any, and
// delete the dependents that go with a record, on a real database file. Every statement the
// engine runs is recorded, so the tests see which tables were read or changed and in what order.
#include "TestSupport.h"
#include "data/CreationScript.h"
#include "data/TableLinks.h"
#include "db/AppError.h"
#include "db/Database.h"
#include "db/Query.h"
#include "sqlite/SqliteConnection.h"

#include <QtTest>

#include <sqlite3.h>

#include <memory>

namespace {

// Records the text of every statement the engine starts, with its parameters filled in.
class StatementLog {
public:
    // Installs the trace on this connection, so every statement started on it from now on is
    // recorded; a log made after a test's setup holds only the statements of the calls that follow
    // it.
    explicit StatementLog(sqlite3 *db) : m_db(db)
    {
        // SQLITE_TRACE_STMT calls the callback as each statement starts, and `this` is passed as
        // the context so the static callback can reach this log.
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &StatementLog::record, this);
    }
    // Clears the trace (mask 0, no callback) so the connection no longer calls into a destroyed
    // log; the handle must still be open here, which holds because each test declares its Register
    // before its log.
    ~StatementLog() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    // The trace is registered with this object's address, so a copy would share the handle and its
    // destructor would clear the trace of the original.
    StatementLog(const StatementLog &) = delete;
    StatementLog &operator=(const StatementLog &) = delete;

    // The statements in the order they started, each with its bound values written into the text.
    const QStringList &statements() const { return m_statements; }
    // Matches the table name with a blank on each side, so "SELECT * FROM ODAEV WHERE _IDTESISLER
    // = '3' AND (1)" touches ODAEV but not TESISLER, and "FROM MISAFIR WHERE _IDODAEV" does not
    // touch ODAEV.
    QStringList touching(const QString &table) const
    {
        QStringList found;
        for (const QString &sql : m_statements) {
            if (sql.contains(QLatin1Char(' ') + table + QLatin1Char(' ')))
                found << sql;
        }
        return found;
    }

private:
    // The trace callback: for SQLITE_TRACE_STMT the third argument is the prepared statement, and
    // sqlite3_expanded_sql gives its text with parameters filled in, in memory that must be
    // released with sqlite3_free.
    static int record(unsigned, void *context, void *statement, void *)
    {
        auto *log = static_cast<StatementLog *>(context);
        char *expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(statement));
        log->m_statements << QString::fromUtf8(expanded);
        sqlite3_free(expanded);
        return 0;
    }

    // The connection handle, not owned by the log.
    sqlite3 *m_db;
    QStringList m_statements;
};

// A fresh qrt.db built by the creation script, with helpers to add facilities, rooms and stays
// and to point a query at one record.
struct Register {
    // Members are built in declaration order and destroyed in reverse, so the work folder exists
    // before the database opens and outlives it.
    testsupport::ScopedWorkDir dir;
    Database db;
    // Declared after db so it is built on an already constructed Database.
    TableLinks links{db};

    // The schema from the creation script must exist before any link is followed; the default link
    // list is filled last.
    Register()
    {
        db.open(QStringLiteral("qrt.db"));
        db.executeScript(creationScriptText(), true);
        links.fillDefaultLinks();
    }

    // Returns the connection's last inserted row id, which each helper below hands back as the key
    // of the new record.
    qint64 insert(const QString &sql, const QVariantMap &params = {})
    {
        db.execute(sql, params);
        return db.lastInsertRowId();
    }
    // Code and region are fixed, so two facilities differ only in name and key.
    qint64 addFacility(const QString &name = QStringLiteral("Otel Güneş"))
    {
        return insert(QStringLiteral("INSERT INTO TESISLER (TESISKODU,TESISBOLGE,TESISADI) VALUES (1234,'P',:ad)"),
                      {{QStringLiteral("ad"), name}});
    }
    // The room number defaults to "101", so rooms of different facilities may share a number.
    qint64 addRoom(qint64 facility, const QString &number = QStringLiteral("101"))
    {
        return insert(QStringLiteral("INSERT INTO ODAEV (_IDTESISLER,ODAEVNO) VALUES (:tesis,:no)"),
                      {{QStringLiteral("tesis"), facility}, {QStringLiteral("no"), number}});
    }
    // Inserts count identical stays in the room; a count of 0 inserts none.
    void addStays(qint64 room, int count)
    {
        for (int i = 0; i < count; ++i)
            insert(QStringLiteral("INSERT INTO MISAFIR (_IDODAEV,KIMLIKTURU,KIMLIKSERINO,UYRUGU,ADI,SOYADI,CINSIYET,"
                                  "MEDENIDURUM,DOGUMYERI,DOGUMTARIHI,IKAMETADRESI,GELISTARIH) VALUES "
                                  "(:oda,'N','A1','TC','Ayşe','Yılmaz','K','B','İzmir','1990-01-01','Konak',"
                                  "'2026-03-01')"),
                   {{QStringLiteral("oda"), room}});
    }

    // A query standing on one record, the master record the routines receive.
    std::unique_ptr<Query> record(const QString &sql)
    {
        // The caller owns the opened query; the routines under test read its current record.
        auto query = std::make_unique<Query>(&db);
        query->setSql(sql);
        query->open();
        return query;
    }
    // The key is written into the SQL text, and the query is opened on the matching facility.
    std::unique_ptr<Query> facility(qint64 id)
    {
        return record(QStringLiteral("SELECT * FROM TESISLER WHERE IDTESISLER = %1").arg(id));
    }
    std::unique_ptr<Query> room(qint64 id)
    {
        return record(QStringLiteral("SELECT * FROM ODAEV WHERE IDODAEV = %1").arg(id));
    }
    int count(const QString &sql) { return db.scalar(sql).toInt(); }
};

// The arguments are in the order of TableLink's fields; leaving out the condition gives
// std::nullopt. In the tests below, links with the first flag set are the ones counted and links
// with the second set are the ones deleted.
TableLink link(const char *master, const char *masterField, const char *detail, const char *detailField,
               bool kayituyari, bool kayitsil, std::optional<QString> ekwheresql = std::nullopt)
{
    return TableLink{QString::fromLatin1(master), QString::fromLatin1(masterField), QString::fromLatin1(detail),
                     QString::fromLatin1(detailField), kayituyari, kayitsil, std::move(ekwheresql)};
}

} // namespace

// Each test builds its own Register, so no rows or link changes carry over between tests.
class TstTableLinks : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test, so every test sees the same locale.
    void initTestCase() { testsupport::pinTurkishLocale(); }

    // QtTest runs these slots in declaration order; each _data slot supplies the rows for the slot
    // of the same name.
    void defaultLinksAreTheTwoOfTheRegister();
    void integerColumnMatchesTheTextOfItsNumber();
    void countsDependents_data();
    void countsDependents();
    void depthZeroReadsNothing();
    void linkLimitZeroStillExaminesOneLink();
    void nullKeyHasNoDependents();
    void detayVarmi();
    void spentResultBudgetStaysSpentOnDeeperLevels();
    void badOptionValueIsRefused_data();
    void badOptionValueIsRefused();
    void missingMasterFieldIsRefused();
    void linkDatasetServesTheFirstLevelOnly();
    void extraConditionNarrowsTheDetailRows();
    void deletingEmptyFacilityTouchesRoomsOnly();
    void deletingRoomDependentsKeepsStays();
    void deletingFacilityDependentsRemovesItsRoomsOnly();
    void deletionIsUndoneWithTheCallersTransaction();
    void deletionGoesDeepestFirst();
    void extraConditionWithOrCannotReachOtherMasters();
};

// A row added by hand is gone after filling again, so filling replaces the list rather than
// appending to it.
void TstTableLinks::defaultLinksAreTheTwoOfTheRegister()
{
    Register reg;
    reg.links.fdmtbltablelinks() << link("X", "Y", "Z", "W", true, true);
    reg.links.fillDefaultLinks();
    const TableLinkList &list = reg.links.fdmtbltablelinks();
    QCOMPARE(list.size(), 2);
    // Flags print as 1 or 0, and a missing condition as "<NULL>".
    const auto row = [](const TableLink &l) {
        return QStringList{l.mastertable, l.masterfield, l.detailtable, l.detailfield,
                           QString::number(l.kayituyari), QString::number(l.kayitsil),
                           l.ekwheresql.value_or(QStringLiteral("<NULL>"))};
    };
    // Facility to rooms: counted and deleted.
    QCOMPARE(row(list[0]), (QStringList{"TESISLER", "IDTESISLER", "ODAEV", "_IDTESISLER", "1", "1", "<NULL>"}));
    // Room to stays: counted but never deleted, which is why deleting a room's dependents keeps
    // its stays.
    QCOMPARE(row(list[1]), (QStringList{"ODAEV", "IDODAEV", "MISAFIR", "_IDODAEV", "1", "0", "<NULL>"}));
}

// The master value is bound as text; the INT column of the detail table still matches it.
void TstTableLinks::integerColumnMatchesTheTextOfItsNumber()
{
    Register reg;
    const qint64 facility = reg.addFacility();
    reg.addRoom(facility);
    reg.addRoom(facility);
    // Created after the setup, so only the count's statements are logged.
    StatementLog log(SqliteConnection::handleOf(reg.db));
    QCOMPARE(reg.links.TablolinkDetayKontrol("TESISLER", *reg.facility(facility), "donguderinlik=1"), 2);
    // The quoted key in the expanded text shows it was bound as text; SQLite converts text
    // compared with an INT column to a number, so both rooms match. "AND (1)" stands where no
    // extra condition is set.
    QCOMPARE(log.touching("ODAEV"),
             QStringList{QStringLiteral("SELECT * FROM ODAEV WHERE _IDTESISLER = '%1' AND (1)").arg(facility)});
}

void TstTableLinks::countsDependents_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("record"); // 0 the facility, 1 the room with three stays, 2 the empty room
    QTest::addColumn<QString>("options");
    QTest::addColumn<int>("expected");

    // A facility with two rooms, the first holding three stays.
    QTest::newRow("facility") << "TESISLER" << 0 << "" << 5;
    QTest::newRow("room with stays") << "ODAEV" << 1 << "" << 3;
    QTest::newRow("empty room") << "ODAEV" << 2 << "" << 0;
    QTest::newRow("depth 1: rooms only") << "TESISLER" << 0 << "donguderinlik=1" << 2;
    QTest::newRow("depth 2") << "TESISLER" << 0 << "donguderinlik=2" << 5;
    // Depth 0 counts nothing.
    QTest::newRow("depth 0") << "TESISLER" << 0 << "donguderinlik=0" << 0;
    // -1 in each of the three options means no limit.
    QTest::newRow("-1 is no limit") << "TESISLER" << 0 << "donguderinlik=-1,dongulimit=-1,sonuclimiti=-1" << 5;
    // An empty value also means no limit.
    QTest::newRow("empty values are no limit") << "TESISLER" << 0 << "donguderinlik=,dongulimit=" << 5;
    QTest::newRow("names without regard to case") << "TESISLER" << 0 << "DonguDerinlik=1" << 2;
    // " donguderinlik" with its leading blank is another name, so depth stays unlimited and all 5
    // are counted.
    QTest::newRow("blank before a name makes another entry") << "TESISLER" << 0 << "x=1, donguderinlik=1" << 5;
    QTest::newRow("other entries are carried along") << "TESISLER" << 0 << "renk=mavi,donguderinlik=1" << 2;
    // The second entry of the same name is ignored: depth 1 gives 2.
    QTest::newRow("first entry of a name counts") << "TESISLER" << 0 << "donguderinlik=1,donguderinlik=3" << 2;
    QTest::newRow("result limit above the total") << "TESISLER" << 0 << "sonuclimiti=10" << 5;
    // A result limit of 0 does not cut a level already read: both rooms count, the first is
    // searched for its 3 stays, the empty second adds nothing, 2 + 3 = 5.
    QTest::newRow("result limit 0") << "TESISLER" << 0 << "sonuclimiti=0" << 5;
    // The room's own 3 stays all count even with limit 0.
    QTest::newRow("room, result limit 0") << "ODAEV" << 1 << "sonuclimiti=0" << 3;
}

void TstTableLinks::countsDependents()
{
    QFETCH(QString, table);
    QFETCH(int, record);
    QFETCH(QString, options);
    QFETCH(int, expected);

    Register reg;
    const qint64 facility = reg.addFacility();
    const qint64 busyRoom = reg.addRoom(facility, "101");
    const qint64 emptyRoom = reg.addRoom(facility, "102");
    reg.addStays(busyRoom, 3);
    // Another facility with a room and a stay, which no count of the first may reach.
    reg.addStays(reg.addRoom(reg.addFacility("Pansiyon Çınar")), 1);

    // Record 0 is the facility, 1 the busy room, 2 the empty room.
    const auto master = record == 0 ? reg.facility(facility) : reg.room(record == 1 ? busyRoom : emptyRoom);
    QCOMPARE(reg.links.TablolinkDetayKontrol(table, *master, options), expected);
}

void TstTableLinks::depthZeroReadsNothing()
{
    Register reg;
    const qint64 facility = reg.addFacility();
    reg.addRoom(facility);
    const auto master = reg.facility(facility);
    StatementLog log(SqliteConnection::handleOf(reg.db));
    QCOMPARE(reg.links.TablolinkDetayKontrol("TESISLER", *master, "donguderinlik=0"), 0);
    // Not even one query runs when the depth is 0.
    QCOMPARE(log.statements(), QStringList());
}

// The limit is tested after a link row was examined: 0 and 1 both follow the first link only.
void TstTableLinks::linkLimitZeroStillExaminesOneLink()
{
    Register reg;
    const qint64 facility = reg.addFacility();
    const qint64 room = reg.addRoom(facility);
    reg.addStays(room, 2);
    // Two counting links from the facility: its rooms, and (for the test) rooms that share its id
    // as their own id.
    reg.links.fdmtbltablelinks().insert(1, link("TESISLER", "IDTESISLER", "ODAEV", "IDODAEV", true, false));
    const auto master = reg.facility(facility);

    // Each facility link finds the one room and its two stays: 3 + 3.
    QCOMPARE(reg.links.TablolinkDetayKontrol("TESISLER", *master, ""), 3 + 3);
    for (const char *options : {"dongulimit=0", "dongulimit=1"}) {
        // A fresh log each round, so the size checked below is that call's alone.
        StatementLog log(SqliteConnection::handleOf(reg.db));
        QCOMPARE(reg.links.TablolinkDetayKontrol("TESISLER", *master, options), 3);
        // One statement touching ODAEV: only the first link was followed; the stays query reads
        // "FROM MISAFIR WHERE _IDODAEV" and does not match.
        QCOMPARE(log.touching("ODAEV").size(), 1);
    }
    // With a limit of 2 both links are followed again: 6.
    QCOMPARE(reg.links.TablolinkDetayKontrol("TESISLER", *master, "dongulimit=2"), 6);
}

void TstTableLinks::nullKeyHasNoDependents()
{
    Register reg;
    const qint64 facility = reg.addFacility();
    reg.addRoom(facility);
    // A facility record whose key reads as NULL.
    const auto master = reg.record("SELECT NULL AS IDTESISLER, TESISADI FROM TESISLER");
    StatementLog log(SqliteConnection::handleOf(reg.db));
    QCOMPARE(reg.links.TablolinkDetayKontrol("TESISLER", *master), 0);
    QVERIFY(!reg.links.TablolinkDetayVarmi("TESISLER", *master));
    QCOMPARE(reg.links.TablolinkDetaySil("TESISLER", *master), 0);
    // No query on ODAEV is issued at all for a NULL key.
    QCOMPARE(log.touching("ODAEV"), QStringList());
    // The room is still there after the delete call.
    QCOMPARE(reg.count("SELECT COUNT(*) FROM ODAEV"), 1);
}

void TstTableLinks::detayVarmi()
{
    Register reg;
    const qint64 facility = reg.addFacility();
    const qint64 busyRoom = reg.addRoom(facility);
    const qint64 emptyRoom = reg.addRoom(facility);
    reg.addStays(busyRoom, 3);
    const qint64 bareFacility = reg.addFacility("Boş");

    // A facility with rooms has dependents even when one of its rooms is empty.
    QVERIFY(reg.links.TablolinkDetayVarmi("TESISLER", *reg.facility(facility)));
    QVERIFY(reg.links.TablolinkDetayVarmi("ODAEV", *reg.room(busyRoom)));
    QVERIFY(!reg.links.TablolinkDetayVarmi("ODAEV", *reg.room(emptyRoom)));
    QVERIFY(!reg.links.TablolinkDetayVarmi("TESISLER", *reg.facility(bareFacility)));
    // A table that is nobody's master has no dependents.
    QVERIFY(!reg.links.TablolinkDetayVarmi("MISAFIR", *reg.record("SELECT * FROM MISAFIR")));

    // Only the first link row of a level is followed: one that finds nothing hides the next.
    const TableLinkList firstFindsNothing{
        link("TESISLER", "IDTESISLER", "ODAEV", "_IDTESISLER", true, false, QStringLiteral("0")),
        link("TESISLER", "IDTESISLER", "ODAEV", "_IDTESISLER", true, false)};
    // Counting follows both rows of the own list: the first adds 0, the second the 2 rooms, and
    // the default list one level down the 3 stays, 5 in all.
    QCOMPARE(reg.links.TablolinkDetayKontrol("TESISLER", *reg.facility(facility), "", &firstFindsNothing), 5);
    // The presence check stops after the first row, which finds nothing, and answers false
    // although the count is 5.
    QVERIFY(!reg.links.TablolinkDetayVarmi("TESISLER", *reg.facility(facility), &firstFindsNothing));
}

// The first room is searched (nothing found before it); the second is counted but not searched,
// because the three stays found already exceed the limit.
// A budget passed down below zero is spent whatever its value: with one room the room's level
// gets 0 - 0 - 1 = -1, which must not read as "no limit" and let the search go deeper.
void TstTableLinks::spentResultBudgetStaysSpentOnDeeperLevels()
{
    Register reg;
    // A third level below the stays, so the budget can be seen passing down two levels.
    reg.db.execute("CREATE TABLE EK (IDEK INTEGER PRIMARY KEY AUTOINCREMENT, _IDMISAFIR INT NOT NULL)");
    // Counted, not deleted.
    reg.links.fdmtbltablelinks() << link("MISAFIR", "IDMISAFIR", "EK", "_IDMISAFIR", true, false);

    const qint64 twoRooms = reg.addFacility();
    const qint64 first = reg.addRoom(twoRooms, "101");
    reg.addStays(first, 3);
    reg.addStays(reg.addRoom(twoRooms, "102"), 1);
    // 2 rooms + 3 + 1 stays = 6; EK has no rows yet.
    QCOMPARE(reg.links.TablolinkDetayKontrol("TESISLER", *reg.facility(twoRooms), ""), 6);
    {
        StatementLog log(SqliteConnection::handleOf(reg.db));
        // With limit 0: 2 rooms + the first room's 3 stays = 5; the second room's stay is not
        // reached.
        QCOMPARE(reg.links.TablolinkDetayKontrol("TESISLER", *reg.facility(twoRooms), "sonuclimiti=0"), 5);
        QCOMPARE(log.touching("MISAFIR").size(), 1); // only the first room was searched
    }

    const qint64 oneRoom = reg.addFacility("Tek Oda");
    const qint64 room = reg.addRoom(oneRoom);
    reg.addStays(room, 1);
    // One EK row for the new room's single stay.
    reg.db.execute("INSERT INTO EK (_IDMISAFIR) SELECT IDMISAFIR FROM MISAFIR WHERE _IDODAEV = :oda",
                   {{"oda", room}});
    // 1 room + 1 stay + 1 EK row = 3.
    QCOMPARE(reg.links.TablolinkDetayKontrol("TESISLER", *reg.facility(oneRoom), ""), 3);
    StatementLog log(SqliteConnection::handleOf(reg.db));
    // 1 room + 1 stay = 2: the EK row is never reached.
    QCOMPARE(reg.links.TablolinkDetayKontrol("TESISLER", *reg.facility(oneRoom), "sonuclimiti=0"), 2);
    // EK is never even read.
    QCOMPARE(log.touching("EK"), QStringList());
}

void TstTableLinks::badOptionValueIsRefused_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("message");
    QTest::newRow("word") << "dongulimit=bir" << "'bir' is not a valid integer value";
    QTest::newRow("decimal point") << "donguderinlik=1.5" << "'1.5' is not a valid integer value";
    // Digits only, yet refused.
    QTest::newRow("too large") << "dongulimit=99999999999" << "'99999999999' is not a valid integer value";
    // The name in capitals is still recognized, since its value is checked and refused.
    QTest::newRow("case of name") << "SONUCLIMITI=x" << "'x' is not a valid integer value";
}

void TstTableLinks::badOptionValueIsRefused()
{
    QFETCH(QString, options);
    QFETCH(QString, message);
    Register reg;
    const auto master = reg.facility(reg.addFacility());
    try {
        reg.links.TablolinkDetayKontrol("TESISLER", *master, options);
        QFAIL("the option text was accepted");
    } catch (const AppError &error) {
        // The exception's original text, not a translated message, is compared.
        QCOMPARE(error.originalText(), message);
    }
}

void TstTableLinks::missingMasterFieldIsRefused()
{
    Register reg;
    reg.addRoom(reg.addFacility());
    const auto master = reg.record("SELECT TESISADI FROM TESISLER");
    // Counting and deleting each have to fail on the record without a key.
    for (const auto &run : std::initializer_list<std::function<void()>>{
             [&] { reg.links.TablolinkDetayKontrol("TESISLER", *master); },
             [&] { reg.links.TablolinkDetaySil("TESISLER", *master); }}) {
        try {
            run();
            QFAIL("a master record without its key was accepted");
        } catch (const AppError &error) {
            QCOMPARE(error.originalText(), QStringLiteral("Field 'IDTESISLER' not found"));
        }
    }
    // The room is untouched, so the delete failed before deleting anything.
    QCOMPARE(reg.count("SELECT COUNT(*) FROM ODAEV"), 1);
}

// A list of one's own serves the first level; the rooms found are searched with the data
// module's list.
void TstTableLinks::linkDatasetServesTheFirstLevelOnly()
{
    Register reg;
    const qint64 facility = reg.addFacility();
    const qint64 room = reg.addRoom(facility);
    reg.addStays(room, 3);
    const TableLinkList own{link("TESISLER", "IDTESISLER", "ODAEV", "_IDTESISLER", true, false),
                            link("ODAEV", "IDODAEV", "MISAFIR", "_IDODAEV", false, false)};
    const TableLinkList none;

    // The own list's first row counts the 1 room; below it the default list counts the 3 stays, 4
    // in all; the own list's second row, which does not count, is never used there.
    QCOMPARE(reg.links.TablolinkDetayKontrol("TESISLER", *reg.facility(facility), "", &own), 4);
    // The own list's only ODAEV row does not count, so nothing is counted.
    QCOMPARE(reg.links.TablolinkDetayKontrol("ODAEV", *reg.room(room), "", &own), 0);
    // An empty own list finds nothing, even at the first level.
    QCOMPARE(reg.links.TablolinkDetayKontrol("TESISLER", *reg.facility(facility), "", &none), 0);
    QVERIFY(!reg.links.TablolinkDetayVarmi("ODAEV", *reg.room(room), &own));
    // Without an own list the default room-to-stays link applies and finds the stays.
    QVERIFY(reg.links.TablolinkDetayVarmi("ODAEV", *reg.room(room)));

    // Deleting through an own list that marks the stays: the first level follows it.
    const TableLinkList stays{link("ODAEV", "IDODAEV", "MISAFIR", "_IDODAEV", false, true)};
    // All 3 stays are deleted by the own list's first level.
    QCOMPARE(reg.links.TablolinkDetaySil("ODAEV", *reg.room(room), &stays), 3);
    QCOMPARE(reg.count("SELECT COUNT(*) FROM MISAFIR"), 0);
    // ...and does not reach below it: the default list never deletes stays of a room.
    const qint64 other = reg.addRoom(facility, "102");
    reg.addStays(other, 1);
    const TableLinkList rooms{link("TESISLER", "IDTESISLER", "ODAEV", "_IDTESISLER", false, true),
                              link("ODAEV", "IDODAEV", "MISAFIR", "_IDODAEV", false, true)};
    // The rooms are deleted, but one level down the default list applies, and it does not delete
    // stays, so the second room's stay remains.
    reg.links.TablolinkDetaySil("TESISLER", *reg.facility(facility), &rooms);
    QCOMPARE(reg.count("SELECT COUNT(*) FROM ODAEV"), 0);
    QCOMPARE(reg.count("SELECT COUNT(*) FROM MISAFIR"), 1);
}

void TstTableLinks::extraConditionNarrowsTheDetailRows()
{
    Register reg;
    const qint64 facility = reg.addFacility();
    reg.addStays(reg.addRoom(facility, "101"), 2);
    reg.addStays(reg.addRoom(facility, "102"), 1);
    // Only room 102 matches: 1 room + its 1 stay = 2.
    reg.links.fdmtbltablelinks()[0].ekwheresql = QStringLiteral("ODAEVNO = '102'");
    QCOMPARE(reg.links.TablolinkDetayKontrol("TESISLER", *reg.facility(facility)), 2);
    // An empty condition is no condition.
    reg.links.fdmtbltablelinks()[0].ekwheresql = QString();
    QCOMPARE(reg.links.TablolinkDetayKontrol("TESISLER", *reg.facility(facility)), 5);
}

void TstTableLinks::deletingEmptyFacilityTouchesRoomsOnly()
{
    Register reg;
    const qint64 facility = reg.addFacility();
    reg.addStays(reg.addRoom(reg.addFacility("Başka")), 1);
    const auto master = reg.facility(facility);
    StatementLog log(SqliteConnection::handleOf(reg.db));
    QCOMPARE(reg.links.TablolinkDetaySil("TESISLER", *master), 0);
    const QString key = QStringLiteral("_IDTESISLER = '%1' AND (1)").arg(facility);
    // The rooms are first read and then deleted with the same condition.
    QCOMPARE(log.touching("ODAEV"), (QStringList{"SELECT * FROM ODAEV WHERE " + key,
                                                  "DELETE FROM ODAEV WHERE " + key}));
    // With no rooms found, stays are never looked at.
    QCOMPARE(log.touching("MISAFIR"), QStringList());
    // The other facility's room remains.
    QCOMPARE(reg.count("SELECT COUNT(*) FROM ODAEV"), 1);
}

void TstTableLinks::deletingRoomDependentsKeepsStays()
{
    Register reg;
    const qint64 room = reg.addRoom(reg.addFacility());
    reg.addStays(room, 2);
    StatementLog log(SqliteConnection::handleOf(reg.db));
    // The default stay link does not delete, so 0 is returned.
    QCOMPARE(reg.links.TablolinkDetaySil("ODAEV", *reg.room(room)), 0);
    QCOMPARE(reg.count("SELECT COUNT(*) FROM MISAFIR"), 2);
    // A link that does not delete is skipped without a query on its table.
    QCOMPARE(log.touching("MISAFIR"), QStringList());
}

void TstTableLinks::deletingFacilityDependentsRemovesItsRoomsOnly()
{
    Register reg;
    const qint64 facility = reg.addFacility();
    const qint64 room = reg.addRoom(facility, "101");
    reg.addRoom(facility, "102");
    reg.addStays(room, 2);
    const qint64 other = reg.addFacility("Başka");
    reg.addRoom(other, "101");

    // Returns the 2 rooms deleted; the stays of the first room are not deleted.
    QCOMPARE(reg.links.TablolinkDetaySil("TESISLER", *reg.facility(facility)), 2);
    QCOMPARE(reg.count("SELECT COUNT(*) FROM ODAEV WHERE _IDTESISLER = " + QString::number(facility)), 0);
    QCOMPARE(reg.count("SELECT COUNT(*) FROM ODAEV WHERE _IDTESISLER = " + QString::number(other)), 1);
    QCOMPARE(reg.count("SELECT COUNT(*) FROM MISAFIR"), 2);
    // The master record itself stays, as does the other facility.
    QCOMPARE(reg.count("SELECT COUNT(*) FROM TESISLER"), 2); // the master record itself stays
}

// The routine opens no transaction of its own, so the caller's rollback undoes its deletions.
void TstTableLinks::deletionIsUndoneWithTheCallersTransaction()
{
    Register reg;
    const qint64 facility = reg.addFacility();
    reg.addRoom(facility, "101");
    reg.addRoom(facility, "102");
    const auto master = reg.facility(facility);

    reg.db.beginTransaction();
    QCOMPARE(reg.links.TablolinkDetaySil("TESISLER", *master), 2);
    // The call left the caller's transaction open; it neither committed nor ended it.
    QVERIFY(reg.db.inTransaction());
    reg.db.execute("DELETE FROM TESISLER WHERE IDTESISLER = :id", {{"id", facility}});
    reg.db.rollback();

    QCOMPARE(reg.count("SELECT COUNT(*) FROM ODAEV"), 2);
    QCOMPARE(reg.count("SELECT COUNT(*) FROM TESISLER"), 1);
}

// With links that delete over two levels, every stay of a room is deleted before the room.
void TstTableLinks::deletionGoesDeepestFirst()
{
    Register reg;
    // Row 1 of the defaults is the room-to-stays link; from now on it also deletes.
    reg.links.fdmtbltablelinks()[1].kayitsil = true;
    const qint64 facility = reg.addFacility();
    const qint64 first = reg.addRoom(facility, "101");
    const qint64 second = reg.addRoom(facility, "102");
    reg.addStays(first, 2);
    reg.addStays(second, 1);
    reg.addStays(reg.addRoom(reg.addFacility("Başka")), 1);

    StatementLog log(SqliteConnection::handleOf(reg.db));
    // 2 rooms + 2 stays of the first room + 1 stay of the second = 5.
    QCOMPARE(reg.links.TablolinkDetaySil("TESISLER", *reg.facility(facility)), 2 + 1 + 2);
    QStringList deletes;
    for (const QString &sql : log.statements()) {
        if (sql.startsWith("DELETE"))
            deletes << sql;
    }
    // Each room's stays are deleted room by room, and the rooms last, in one statement keyed on
    // the facility.
    QCOMPARE(deletes, (QStringList{QStringLiteral("DELETE FROM MISAFIR WHERE _IDODAEV = '%1' AND (1)").arg(first),
                                   QStringLiteral("DELETE FROM MISAFIR WHERE _IDODAEV = '%1' AND (1)").arg(second),
                                   QStringLiteral("DELETE FROM ODAEV WHERE _IDTESISLER = '%1' AND (1)").arg(facility)}));
    // The other facility's room and stay remain.
    QCOMPARE(reg.count("SELECT COUNT(*) FROM ODAEV"), 1);
    QCOMPARE(reg.count("SELECT COUNT(*) FROM MISAFIR"), 1);
}

// "AND a OR b" would reach the rooms of every facility; the condition is kept to its master.
void TstTableLinks::extraConditionWithOrCannotReachOtherMasters()
{
    Register reg;
    // Placed in parentheses after the key condition, as "AND (1)" shows elsewhere.
    reg.links.fdmtbltablelinks()[0].ekwheresql = QStringLiteral("ODAEVNO = '101' OR ODAEVNO = '102'");
    const qint64 facility = reg.addFacility();
    reg.addRoom(facility, "101");
    reg.addRoom(facility, "103");
    const qint64 other = reg.addFacility("Başka");
    reg.addRoom(other, "102");

    // Only room 101 matches: 103 fails the condition and 102 belongs to the other facility.
    QCOMPARE(reg.links.TablolinkDetayKontrol("TESISLER", *reg.facility(facility)), 1);
    QCOMPARE(reg.links.TablolinkDetaySil("TESISLER", *reg.facility(facility)), 1);
    QCOMPARE(reg.count("SELECT COUNT(*) FROM ODAEV WHERE _IDTESISLER = " + QString::number(other)), 1);
    // Room 103 of the facility itself remains.
    QCOMPARE(reg.count("SELECT COUNT(*) FROM ODAEV WHERE _IDTESISLER = " + QString::number(facility)), 1);
}

// Starts the tests with a core application and no GUI.
QTEST_GUILESS_MAIN(TstTableLinks)
#include "tst_tablelinks.moc"
