// One generated register, edge rows included, in both engines: the guest lists, the check-out
// list, the export's day list and present guests, and a Turkish title sort give the same rows in
// the same order with the same values on the server as on the embedded register. The windows'
// own statements run through the program's classes on a connection to each register: the lists
// with the filter bar's conditions and title-click orders, the returning-guest look-up, the
// statistics, the export's files (byte for byte), its ledger and the history window's list.
#include "TestSupport.h"
#include "StartedRegister.h"
#include "ThrowawayCluster.h"

#include "GeneratorOptions.h"
#include "SampleDataGenerator.h"

#include "data/ListStatements.h"
#include "db/Database.h"
#include "db/Query.h"
#include "filter/TVrnFiltreMetniCozucu2.h"
#include "ledger/DeliveryGaps.h"
#include "ledger/NotificationHistoryStatement.h"
#include "notify/ExportOutcome.h"
#include "notify/PresentGuestsByCode.h"
#include "notify/XmlKaydet.h"
#include "occupancy/MonthStatistics.h"
#include "occupancy/RoomPlanData.h"
#include "occupancy/TodayFigures.h"
#include "delivery/MissedDays.h"
#include "instant/AuditReport.h"
#include "pending/LateGuests.h"
#include "pending/PendingNotifications.h"
#include "person/PersonKey.h"
#include "presence/PresentTwiceCheck.h"
#include "returning/ReturningGuestLookup.h"
#include "db/EngineStatement.h"
#include "db/Statement.h"
#include "privacy/PersonSearch.h"
#include "postgres/PgConnection.h"
#include "postgres/PgEngineConnection.h"
#include "postgres/ServerListStatements.h"
#include "postgres/ServerRegisterMove.h"

#include <QtTest>

#include <memory>

namespace {

// Tags each value with its kind so that values which print alike still differ when the engines
// disagree on the type: the integer 5 gives "I:5", the double 5.0 gives "R:5" and the text "5"
// gives "T:5". Any type other than LongLong and Double, including a plain int, falls to the text
// tag through toString.
QString tagged(const QVariant &value)
{
    // Null is tested before the type, so a NULL integer column gives "N" and not "I:0". An empty
    // text still gives "T:", which keeps NULL and empty apart.
    if (value.isNull())
        return QStringLiteral("N");
    switch (value.typeId()) {
    case QMetaType::LongLong:
        return QStringLiteral("I:") + QString::number(value.toLongLong());
    case QMetaType::Double:
        // Seventeen significant digits are printed so that two doubles differing only in their
        // last bits give different strings.
        return QStringLiteral("R:") + QString::number(value.toDouble(), 'g', 17);
    default:
        return QStringLiteral("T:") + value.toString();
    }
}

// Fills a list statement's macros the way a window would with an empty filter bar: the given
// static filter, and "1" for the filter and having places so that those conditions keep every row.
QString withMacros(QString sql, const QString &staticFilter)
{
    sql.replace(QStringLiteral("&staticfilter"), staticFilter);
    sql.replace(QStringLiteral("&filter"), QStringLiteral("1"));
    sql.replace(QStringLiteral("&having"), QStringLiteral("1"));
    return sql;
}

// The result's column names and then every row, each value tagged with its kind.
QList<QStringList> embeddedRows(Database &db, const QString &sql, const QVariantMap &params)
{
    // The statement runs on whatever engine the Database holds, so the server register opened as a
    // Database can be read here as well.
    Statement statement(db, sql);
    statement.bindAll(params);
    QList<QStringList> rows;
    QStringList names;
    // Names are read before the first step, so even a result with no rows gives a one-element list
    // holding the header.
    for (int column = 0; column < statement.columnCount(); ++column)
        names << statement.columnName(column);
    rows << names;
    while (statement.step()) {
        QStringList row;
        for (int column = 0; column < statement.columnCount(); ++column)
            row << tagged(statement.columnValue(column));
        rows << row;
    }
    return rows;
}

// Has the same shape as embeddedRows but goes through the bare engine connection and binds
// parameters one by one by name, so the two results can be compared element by element. It also
// runs the saves, whose results have no columns and are discarded.
QList<QStringList> serverRows(EngineConnection &engine, const QString &sql, const QVariantMap &params)
{
    auto statement = engine.prepare(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        statement->bind(it.key(), it.value());
    QList<QStringList> rows;
    QStringList names;
    for (int column = 0; column < statement->columnCount(); ++column)
        names << statement->columnName(column);
    rows << names;
    while (statement->step()) {
        QStringList row;
        for (int column = 0; column < statement->columnCount(); ++column)
            row << tagged(statement->columnValue(column, nullptr));
        rows << row;
    }
    return rows;
}

// What a list window shows: the list of its register's engine with its static filter, one filter
// bar cell's condition and a title-click order, read once through the ordered statement and once
// page by page as the grid reads a windowed list.
struct ListCase {
    int list = 0; // 0 guest list, 1 check-out list, 2 export window's day list
    // Used only when list is 0; it swaps the present-today static filter for "1", so every stay in
    // the register is listed.
    bool everyStay = false;
    QString filterField;
    QString filterText;
    FieldType filterType = FieldType::Unknown;
    // Empty keeps the statement's own order; otherwise comma-separated "FIELD:A" or "FIELD:D"
    // items, as in "ADI:A,SOYADI:D".
    QString sortOrder;
    // Left invalid for the guest list, which then binds no "tarih" parameter.
    QVariant tarih;
};

// Reads the condition from the ListStatements of the Database being read, so each engine gets its
// own spelling of the static filter. Any list number other than 0 and 1 gets the export day.
QString staticFilterOf(const ListStatements &lists, const ListCase &c)
{
    switch (c.list) {
    case 0:
        return c.everyStay ? QStringLiteral("1") : lists.presentToday();
    case 1:
        return lists.checkOutMoment();
    default:
        return lists.exportDay();
    }
}

// Drives a Query the way a list window does: the list's statement, its static filter, one filter
// bar cell, a title-click order, and then either the whole result or the rows one by one through
// moveTo. The first element is the column names and each later one a tagged row.
QList<QStringList> listRows(Database &db, const ListCase &c, bool pageByPage)
{
    const ListStatements lists(&db);
    Query query(&db);
    // 0 picks the guest list, 1 the check-out list and anything else the export window's day list,
    // matching staticFilterOf.
    query.setSql(c.list == 0 ? lists.guestList() : c.list == 1 ? lists.checkOutList() : lists.exportDayList());
    query.setMacro(QStringLiteral("staticfilter"), staticFilterOf(lists, c));
    QString filter = QStringLiteral("1");
    // An empty cell leaves the filter as "1", which is how the "no filter" cases keep every row.
    if (!c.filterText.isEmpty()) {
        TVrnFiltreMetniCozucu2 cell;
        cell.filterval = c.filterText;
        cell.fieldtype = c.filterType;
        cell.fieldname = c.filterField;
        // The cell is given the register's dialect, so the condition it builds is written for the
        // engine it runs on.
        cell.dialect = &db.dialect();
        cell.coz();
        // The parentheses keep the cell's condition one term wherever the filter macro sits, even
        // when it joins alternatives such as "Ş|ğ".
        filter = QLatin1Char('(') + cell.sqlSarti() + QLatin1Char(')');
    }
    query.setMacro(QStringLiteral("filter"), filter);
    query.setMacro(QStringLiteral("having"), QStringLiteral("1"));
    // Only the check-out and export day cases carry a date; the guest list binds nothing.
    if (c.tarih.isValid())
        query.setParam(QStringLiteral("tarih"), c.tarih);
    query.setRowWindow(true);
    query.setSortOrder(c.sortOrder);
    query.open();
    QList<QStringList> rows;
    QStringList names;
    for (int column = 0; column < query.fieldCount(); ++column)
        names << query.field(column)->name();
    rows << names;
    if (pageByPage) {
        // Walks the rows as the grid does, moving one row past the current one until moveTo
        // returns false. The cap keeps at most 400 data rows: the list starts with only the
        // header, and the last row is added when its size is 400. Both engines are cut at the same
        // count.
        for (bool more = query.moveTo(0); more && rows.size() <= 400; more = query.moveTo(query.row() + 1)) {
            QStringList row;
            for (int column = 0; column < query.fieldCount(); ++column)
                row << tagged(query.currentRawValue(column));
            rows << row;
        }
    } else {
        // The ordered statement is read in one pass with no row cap.
        query.forEachRow([&](const Query::Row &values) {
            QStringList row;
            for (const QVariant &value : values)
                row << tagged(value);
            rows << row;
        });
    }
    return rows;
}

// Turns a looked-up earlier stay into one comparable string: id, ISO arrival date, facility and
// room, then each extra value as name=tag. Everything is joined by "|", and "none" stands for no
// stay found.
QString describedStay(const std::optional<ReturningGuestLookup::PreviousStay> &stay)
{
    if (!stay)
        return QStringLiteral("none");
    QStringList parts{QString::number(stay->id), stay->arrival.toString(Qt::ISODate), stay->facility, stay->room};
    for (auto it = stay->values.cbegin(); it != stay->values.cend(); ++it)
        parts << it.key() + u'=' + tagged(it.value());
    return parts.join(u'|');
}

// A file's name ends with the moment it was written ("P20261213_120604"), the clock's and not
// the register's.
const QRegularExpression writtenAt(QStringLiteral("[PJ]\\d{8}_\\d{6}"));

// Every file under folder, by its path below it, with its bytes.
QMap<QString, QByteArray> filesUnder(const QString &folder)
{
    QMap<QString, QByteArray> files;
    // Subdirectories take in the akbs and jkbs folders. Hidden files are listed too, so a stray
    // file on one side alone also shows up.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // A file that cannot be opened is left out of the map, and the key comparison then reports
        // its path.
        if (file.open(QIODevice::ReadOnly))
            files.insert(QDir(folder).relativeFilePath(path).replace(writtenAt, QStringLiteral("P<written>")), file.readAll());
    }
    return files;
}

} // namespace

// The test functions run in the order they are declared. The last one reads the ledger that
// exportWritesTheSameFiles has filled.
class TestServerDifferential : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::ThrowawayCluster> m_cluster;
    // The work folder holding the generated register file and the two export folders.
    std::unique_ptr<testsupport::ScopedWorkDir> m_dir;
    // The embedded register: the generated data plus the start-up additions and the odd stays. It
    // is the reference side of every comparison.
    std::unique_ptr<Database> m_embedded;
    // A bare engine connection to the server register, used by serverRows for statements run
    // outside the program's Database.
    std::unique_ptr<PgEngineConnection> m_server;
    // The program's connection to the server register, as start-up opens it.
    std::unique_ptr<Database> m_serverDb;
    QString m_serverConnection;
    // Taken once at start, so every date the tests build is relative to the same day the register
    // was generated around.
    QDate m_today;

    // Stays present today whose arrival times and names the export and the lists read in odd
    // ways: a clock of "24:00:00", milliseconds, one digit of hours, a whole moment, letters
    // that sort and fold differently in Turkish, an empty father's name beside a NULL one.
    void addOddStays()
    {
        // Each odd stay arrives today, so the present-today list, the export's day list and the
        // present guests all read it.
        const QString today = m_today.toString(Qt::ISODate);
        // Each entry is, in order, the arrival clock, the given name, the surname and the father's
        // name.
        const QList<QStringList> stays = {
            {QStringLiteral("24:00:00"), QStringLiteral("ılgaz"), QStringLiteral("IŞIK"), QString()},
            {QStringLiteral("10:00:00.500"), QStringLiteral("İsmail"), QStringLiteral("ısık"), QStringLiteral("")},
            {QStringLiteral("9:00"), QStringLiteral("Çağla"), QStringLiteral("Ünal"), QStringLiteral("Ömer")},
            {today + QStringLiteral(" 23:59:59.999"), QStringLiteral("Gül"), QStringLiteral("ÇELİK"), QStringLiteral("şükrü")},
            {QStringLiteral("07:30"), QStringLiteral("ilker"), QStringLiteral("Ilgın"), QStringLiteral("Ğ")},
            {QStringLiteral("saat"), QStringLiteral("Zeynep"), QStringLiteral("öztürk"), QStringLiteral("i")},
        };
        // Keys run from 800001 to 800006. The room is 1 + key % 3, so it goes 1, 2, 3, 1, 2, 3
        // because 800001 is a multiple of 3.
        qint64 key = 800001;
        for (const QStringList &stay : stays) {
            // These rows go only into the embedded register, before the move, so the server
            // receives them through ServerRegisterMove like every other row.
            m_embedded->execute(
                QStringLiteral("INSERT INTO MISAFIR (IDMISAFIR,_IDODAEV,KIMLIKTURU,KIMLIKSERINO,UYRUGU,ADI,SOYADI,BABAADI,CINSIYET,"
                               "MEDENIDURUM,DOGUMYERI,DOGUMTARIHI,IKAMETADRESI,GELISTARIH,GELISSAAT) VALUES "
                               "(:id,:oda,'N',:seri,'TC',:adi,:soyadi,:baba,'E','B','x','1990-01-01','x',:gelis,:saat)"),
                {{QStringLiteral("id"), key}, {QStringLiteral("oda"), 1 + key % 3}, {QStringLiteral("seri"), QStringLiteral("ODD%1").arg(key)},
                 {QStringLiteral("adi"), stay.at(1)}, {QStringLiteral("soyadi"), stay.at(2)},
                 {QStringLiteral("baba"), stay.at(3).isNull() ? QVariant() : QVariant(stay.at(3))},
                 {QStringLiteral("gelis"), today}, {QStringLiteral("saat"), stay.at(0)}});
            // Each stay also gets its own serial "ODD<key>", so no two odd stays share a document
            // serial.
            ++key;
        }
    }

private slots:
    // The order matters: the locale is pinned before any Turkish text is compared, the register is
    // generated and completed before the move, and the server connections open only once the move
    // has filled the server database.
    void initTestCase()
    {
        testsupport::pinTurkishLocale();
        m_cluster = std::make_unique<testsupport::ThrowawayCluster>();
        // Without a running cluster nothing else can run, so the cluster's error fails the whole
        // case here.
        QVERIFY2(m_cluster->error().isEmpty(), qPrintable(m_cluster->error()));
        m_dir = std::make_unique<testsupport::ScopedWorkDir>();
        // The lists' "present today" reads the clock: the register is built around today.
        m_today = QDate::currentDate();
        GeneratorOptions options;
        options.outputPath = m_dir->filePath(QStringLiteral("qrt.db"));
        options.facilities = 4;
        options.roomsPerFacility = 8;
        // 4000 stays with 80 present across 4 facilities of 8 rooms each, one of the facilities
        // inactive, which gives every list and statistic rows to compare.
        options.stays = 4000;
        options.present = 80;
        options.inactiveFacilities = 1;
        options.today = m_today;
        // A fixed seed makes the generator give the same register on every run, apart from the
        // dates that follow today.
        options.seed = 7;
        SampleDataGenerator(options).run();

        m_embedded = std::make_unique<Database>();
        m_embedded->open(options.outputPath);
        // What the program adds to a register at every start.
        testsupport::addWhatEveryStartAdds(*m_embedded);
        // The odd stays are added after the start-up additions and before the move, so both
        // registers hold them.
        addOddStays();
        const QString server = m_cluster->createDatabase(QStringLiteral("differential"));
        {
            PgConnection moving(server);
            ServerRegisterMove(*m_embedded, moving).run();
        }
        m_server = std::make_unique<PgEngineConnection>(server);
        m_serverConnection = server;
        m_serverDb = std::make_unique<Database>();
        // The program's Database is opened on a second engine connection of its own, separate from
        // m_server.
        m_serverDb->open(std::make_unique<PgEngineConnection>(server), QStringLiteral("differential"));
        // The generated register holds rows the save check refuses; the comparison needs them.
        QVERIFY(m_embedded->scalar(QStringLiteral("SELECT count(*) FROM MISAFIR WHERE GELISSAAT IS NULL OR DOGUMTARIHI=''")).toLongLong() > 0);
    }
    // Released in the reverse order of creation, so every connection to the cluster is closed
    // before the cluster itself goes.
    void cleanupTestCase()
    {
        m_serverDb.reset();
        m_server.reset();
        m_embedded.reset();
        m_dir.reset();
        m_cluster.reset();
    }

    // Each row pairs the embedded and server spellings of one statement with the parameters bound
    // to both.
    void sameRowsOnBothEngines_data()
    {
        QTest::addColumn<QString>("embedded");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QVariantMap>("params");
        const ListStatements lists(m_embedded.get());
        const QString today = m_today.toString(Qt::ISODate);
        // Gives the "tarih" parameter as an ISO day relative to today; moment below adds a clock
        // to it.
        const auto day = [&](int offset) { return QVariantMap{{QStringLiteral("tarih"), m_today.addDays(offset).toString(Qt::ISODate)}}; };
        const auto moment = [&](int offset, const char *clock) {
            return QVariantMap{{QStringLiteral("tarih"), m_today.addDays(offset).toString(Qt::ISODate) + u' ' + QLatin1String(clock)}};
        };

        // The embedded side's present-today condition is taken from ServerListStatements'
        // constant, not from the embedded ListStatements.
        QTest::newRow("guest list, present today")
            << withMacros(lists.guestList(), QLatin1String(ServerListStatements::kPresentTodayEmbedded))
            << withMacros(ServerListStatements::guestList(), ServerListStatements::presentToday()) << QVariantMap{};
        QTest::newRow("guest list, every stay") << withMacros(lists.guestList(), QStringLiteral("1"))
                                                << withMacros(ServerListStatements::guestList(), QStringLiteral("1"))
                                                << QVariantMap{};
        // Check-out moments at today noon, yesterday morning and the last millisecond of a day a
        // year back.
        for (const auto &[name, params] : {std::pair{"check-out list, today noon", moment(0, "12:00:00.000")},
                                           std::pair{"check-out list, yesterday morning", moment(-1, "08:30:00.000")},
                                           std::pair{"check-out list, a year ago", moment(-365, "23:59:59.999")}})
            QTest::newRow(name) << withMacros(lists.checkOutList(), QLatin1String(ServerListStatements::kCheckOutMomentEmbedded))
                                << withMacros(ServerListStatements::checkOutList(), ServerListStatements::checkOutMoment())
                                << params;
        for (const auto &[name, params] :
             {std::pair{"export day list, today", day(0)}, std::pair{"export day list, tomorrow", day(1)},
              std::pair{"export day list, 40 days ago", day(-40)}})
            QTest::newRow(name) << withMacros(lists.exportDayList(), QLatin1String(ServerListStatements::kExportDayEmbedded))
                                << withMacros(ServerListStatements::exportDayList(), ServerListStatements::exportDay())
                                << params;
        // Present guests is not a macro statement: both spellings run as they are, with only the
        // day bound.
        for (const auto &[name, params] :
             {std::pair{"present guests, today", day(0)}, std::pair{"present guests, 3 days ago", day(-3)},
              std::pair{"present guests, in a week", day(7)}})
            QTest::newRow(name) << QString::fromLatin1(ServerListStatements::kPresentGuestsEmbedded)
                                << ServerListStatements::presentGuests() << params;
        // The same text runs on both engines, so the TURKCE collation has to exist on each.
        // IDMISAFIR at the end makes the order total, so ties between equal names cannot order
        // differently.
        const QString titleSort =
            QStringLiteral("SELECT IDMISAFIR, SOYADI, ADI FROM MISAFIR ORDER BY SOYADI COLLATE TURKCE, ADI COLLATE TURKCE, IDMISAFIR");
        QTest::newRow("Turkish title sort") << titleSort << titleSort << QVariantMap{};
        // today is not read in this function.
        Q_UNUSED(today);
    }
    void sameRowsOnBothEngines()
    {
        QFETCH(QString, embedded);
        QFETCH(QString, server);
        QFETCH(QVariantMap, params);
        const QList<QStringList> expected = embeddedRows(*m_embedded, embedded, params);
        const QList<QStringList> actual = serverRows(*m_server, server, params);
        // A case whose reference side lists nothing would pass on any server result, so at least
        // one data row is required.
        QVERIFY2(expected.size() > 1, "the case lists no row on the embedded register");
        // Column names are compared first, so a renamed column is reported as such rather than as
        // a row mismatch.
        QCOMPARE(actual.first(), expected.first());
        QCOMPARE(actual.size(), expected.size());
        // Rows are compared one by one, so a failure names the first row that differs instead of
        // the whole list.
        for (qsizetype row = 1; row < expected.size(); ++row)
            QCOMPARE(actual.at(row), expected.at(row));
    }

    // The person search finds the same stays by each of its keys (Turkish upper-casing and blanks
    // folded on both engines), for people picked from the register, Turkish letters first.
    void personSearchFindsTheSameStays()
    {
        // The folding is registered on the embedded connection before any condition that uses it
        // runs there.
        PersonSearch::registerFolding(*m_embedded);
        // The GLOB test is true for names holding a character outside space to tilde, and DESC
        // puts those first, so the twelve people chosen are those with Turkish letters, taken by
        // id.
        Statement people(*m_embedded, QStringLiteral(
            "SELECT ADI, SOYADI, DOGUMTARIHI, TCNO, KIMLIKSERINO, UYRUGU FROM MISAFIR "
            "WHERE DOGUMTARIHI<>'' ORDER BY (ADI || SOYADI) GLOB '*[^ -~]*' DESC, IDMISAFIR LIMIT 12"));
        QList<PersonSearch::Condition> conditions;
        while (people.step()) {
            static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
            // The given name is lower-cased the Turkish way and two blanks are added, so the
            // search has to undo both to find the stored name.
            const QString given = turkish.toLower(people.columnValue(0).toString()) + QStringLiteral("  ");
            conditions << PersonSearch::byNameAndBirthDate(given, people.columnValue(1).toString(),
                                                           QDate::fromString(people.columnValue(2).toString(), Qt::ISODate));
            // The TC number condition is added only for people who have one.
            if (!people.columnValue(3).isNull())
                conditions << PersonSearch::byTcNo(QString::number(people.columnValue(3).toLongLong()));
            conditions << PersonSearch::byDocumentSerial(turkish.toLower(people.columnValue(4).toString()), people.columnValue(5).toString());
        }
        // Each of the twelve people gives at least a name and a serial condition, so 24 shows that
        // all twelve were read.
        QVERIFY(conditions.size() >= 24);
        for (const PersonSearch::Condition &condition : conditions) {
            const QString sql = QStringLiteral("SELECT IDMISAFIR, ADI, SOYADI FROM MISAFIR WHERE %1 ORDER BY IDMISAFIR").arg(condition.sql);
            const QList<QStringList> expected = embeddedRows(*m_embedded, sql, condition.params);
            // Every condition is built from a stored person, so it must find at least that
            // person's stay on the embedded register.
            QVERIFY2(expected.size() > 1, qPrintable(condition.sql));
            QCOMPARE(serverRows(*m_server, sql, condition.params), expected);
        }
    }

    // The same saves queue the same notifications and note the same save and departure moments
    // on both engines (the moments themselves are the clock's; whether they are set is compared).
    void savesQueueTheSameNotifications()
    {
        // The clock's day is used here rather than m_today, matching the moments the saves
        // themselves note.
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        const QString yesterday = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
        // The saves cover an arrival today, a closed stay in the past, a name change, a change to
        // NOTLAR alone, a departure, a reopened stay moved to yesterday, a room change and a
        // delete.
        const QStringList saves = {
            QStringLiteral("INSERT INTO MISAFIR (IDMISAFIR,_IDODAEV,KIMLIKTURU,KIMLIKSERINO,UYRUGU,ADI,SOYADI,CINSIYET,MEDENIDURUM,"
                           "DOGUMYERI,DOGUMTARIHI,IKAMETADRESI,GELISTARIH,GELISSAAT) VALUES "
                           "(900001,1,'N','Q1','TC','Deniz','Kaya','E','B','x','1990-01-01','x','%1','10:00:00.000')").arg(today),
            QStringLiteral("INSERT INTO MISAFIR (IDMISAFIR,_IDODAEV,KIMLIKTURU,KIMLIKSERINO,UYRUGU,ADI,SOYADI,CINSIYET,MEDENIDURUM,"
                           "DOGUMYERI,DOGUMTARIHI,IKAMETADRESI,GELISTARIH,AYRILISTARIH) VALUES "
                           "(900002,2,'P','Q2','DEU','Anna','Berg','K','B','x','1990-01-01','x','2001-01-01','2001-01-05')"),
            QStringLiteral("UPDATE MISAFIR SET ADI='Derya' WHERE IDMISAFIR=900001"),
            QStringLiteral("UPDATE MISAFIR SET NOTLAR='yalnız not' WHERE IDMISAFIR=900001"),
            QStringLiteral("UPDATE MISAFIR SET AYRILISTARIH='%1' WHERE IDMISAFIR=900001").arg(today),
            QStringLiteral("UPDATE MISAFIR SET GELISTARIH='%1', AYRILISTARIH=NULL WHERE IDMISAFIR=900002").arg(yesterday),
            QStringLiteral("UPDATE MISAFIR SET _IDODAEV=3 WHERE IDMISAFIR=900002"),
            QStringLiteral("DELETE FROM MISAFIR WHERE IDMISAFIR=900002"),
        };
        // The save moment is compared only as whether it is set, since its value comes from each
        // engine's clock.
        const QString queue = QStringLiteral("SELECT _IDTESISLER,_IDMISAFIR,NEDEN,KAYITTARIH IS NULL,HATA FROM BEKLEYENBILDIRIM "
                                             "WHERE _IDMISAFIR>=900001 ORDER BY IDBEKLEYENBILDIRIM");
        const QString stays = QStringLiteral("SELECT _IDMISAFIR,KAYITTARIH IS NULL,CIKISKAYITTARIH IS NULL,_IDBILDIRIMLER "
                                             "FROM MISAFIRBILDIRIM WHERE _IDMISAFIR>=900001 ORDER BY _IDMISAFIR");
        // The saves run inside a transaction and are rolled back after reading, so the registers
        // the later tests compare stay as generated.
        m_embedded->beginTransaction();
        for (const QString &save : saves)
            m_embedded->execute(save);
        const QList<QStringList> expectedQueue = embeddedRows(*m_embedded, queue, {});
        const QList<QStringList> expectedStays = embeddedRows(*m_embedded, stays, {});
        m_embedded->rollback();
        // The server side gets the same treatment through BEGIN and ROLLBACK on the bare
        // connection.
        m_server->executeScript(QStringLiteral("BEGIN"), false);
        for (const QString &save : saves)
            serverRows(*m_server, save, {});
        const QList<QStringList> actualQueue = serverRows(*m_server, queue, {});
        const QList<QStringList> actualStays = serverRows(*m_server, stays, {});
        m_server->executeScript(QStringLiteral("ROLLBACK"), false);
        // The header and more than two queued notifications are required, so the comparison is not
        // made on a near-empty queue.
        QVERIFY(expectedQueue.size() > 3);
        // Only the rows are compared; the names of expression columns such as "KAYITTARIH IS NULL"
        // are left out.
        QCOMPARE(actualQueue.mid(1), expectedQueue.mid(1));
        QCOMPARE(actualStays.mid(1), expectedStays.mid(1));
    }

    // The three list windows as their Query reads them on each register: the engine's list and
    // static filter, one cell of the filter bar (Turkish letters, wildcards, negation, ranges,
    // dates, numbers, empties) and a title-click order (Turkish collation, both directions,
    // columns with NULLs), once through the ordered statement and once page by page.
    void listWindowsGiveTheSameRows_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<bool>("everyStay");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("filterText");
        QTest::addColumn<int>("filterType");
        QTest::addColumn<QString>("sortOrder");
        QTest::addColumn<QVariant>("tarih");
        QTest::addColumn<bool>("pageByPage");
        // Dates in a filter bar cell are written day first with dots, as "05.03.2024".
        const auto dotted = [&](int offset) { return m_today.addDays(offset).toString(QStringLiteral("dd.MM.yyyy")); };
        // The check-out list is read at today noon and the export day list on today.
        const QVariant noon = QVariant(m_today.toString(Qt::ISODate) + QStringLiteral(" 12:00:00.000"));
        const QVariant day = QVariant(m_today.toString(Qt::ISODate));
        const int text = int(FieldType::String);
        const int date = int(FieldType::Date);
        const int id = int(FieldType::Id);
        struct Filter {
            const char *name;
            QString field;
            QString text;
            int type;
        };
        // Type 0 goes with the "no filter" entry, whose empty text makes listRows skip the cell
        // altogether.
        const QList<Filter> filters = {
            {"no filter", {}, {}, 0},
            {"yıl", QStringLiteral("SOYADI"), QStringLiteral("yıl"), text},
            {"YIL", QStringLiteral("SOYADI"), QStringLiteral("YIL"), text},
            {"is", QStringLiteral("SOYADI"), QStringLiteral("is"), text},
            {"İS", QStringLiteral("SOYADI"), QStringLiteral("İS"), text},
            {"ç", QStringLiteral("SOYADI"), QStringLiteral("ç"), text},
            {"Ş|ğ", QStringLiteral("SOYADI"), QStringLiteral("Ş|ğ"), text},
            {"ö%", QStringLiteral("SOYADI"), QStringLiteral("ö%"), text},
            {"%Ü%n", QStringLiteral("ADI"), QStringLiteral("%Ü%n"), text},
            {"!a", QStringLiteral("ADI"), QStringLiteral("!a"), text},
            {"i&!e", QStringLiteral("ADI"), QStringLiteral("i&!e"), text},
            {"=text", QStringLiteral("UYRUGU"), QStringLiteral("=TC"), text},
            {">M", QStringLiteral("SOYADI"), QStringLiteral(">M"), text},
            {"C-Ş range", QStringLiteral("SOYADI"), QStringLiteral("C-Ş"), text},
            {"empty", QStringLiteral("TCNO"), QStringLiteral("?"), int(FieldType::UInt64)},
            {"not empty", QStringLiteral("AYRILISTARIH"), QStringLiteral("!?"), date},
            {"date from", QStringLiteral("GELISTARIH"), QStringLiteral(">=") + dotted(-10), date},
            {"date range", QStringLiteral("GELISTARIH"), dotted(-60) + u'-' + dotted(-20), date},
            {"number below", QStringLiteral("IDMISAFIR"), QStringLiteral("<900"), id},
            {"number range", QStringLiteral("IDMISAFIR"), QStringLiteral("100-2500"), id},
            {"room text", QStringLiteral("ODAEVNO"), QStringLiteral("1"), text},
        };
        // An empty entry keeps the statement's own order. The others sort by Turkish text,
        // facility and room, and by columns that hold NULLs (departure, TC number, father's name)
        // in both directions.
        const QStringList sorts = {
            QString(), QStringLiteral("SOYADI:A"), QStringLiteral("SOYADI:D"), QStringLiteral("ADI:A,SOYADI:D"),
            QStringLiteral("TESISADI:A"), QStringLiteral("ODAEVNO:D"), QStringLiteral("AYRILISTARIH:A"),
            QStringLiteral("AYRILISTARIH:D"), QStringLiteral("DOGUMTARIHI:A"), QStringLiteral("TCNO:D"),
            QStringLiteral("BABAADI:A"), QStringLiteral("BABAADI:D"),
        };
        // Each of the 12 orders runs on all four lists, read whole and page by page: 96 rows.
        for (const bool pages : {false, true}) {
            for (const QString &sort : sorts) {
                const QByteArray suffix = (u' ' + (sort.isEmpty() ? QStringLiteral("own order") : sort)
                                           + (pages ? QStringLiteral(", by pages") : QString())).toUtf8();
                QTest::newRow("every stay" + suffix) << 0 << true << QString() << QString() << 0 << sort << QVariant() << pages;
                QTest::newRow("present today" + suffix) << 0 << false << QString() << QString() << 0 << sort << QVariant() << pages;
                QTest::newRow("check-out" + suffix) << 1 << false << QString() << QString() << 0 << sort << noon << pages;
                QTest::newRow("export day" + suffix) << 2 << false << QString() << QString() << 0 << sort << day << pages;
            }
        }
        for (const Filter &filter : filters) {
            // Each of the 21 filters runs on every stay sorted by surname and read whole, and on
            // the check-out list in its own order read page by page, adding 42 rows.
            QTest::newRow(QByteArray("every stay, filter ") + filter.name)
                << 0 << true << filter.field << filter.text << filter.type << QStringLiteral("SOYADI:A") << QVariant() << false;
            QTest::newRow(QByteArray("check-out, filter ") + filter.name)
                << 1 << false << filter.field << filter.text << filter.type << QString() << noon << true;
        }
    }
    void listWindowsGiveTheSameRows()
    {
        ListCase c;
        QFETCH(int, list);
        QFETCH(bool, everyStay);
        QFETCH(QString, field);
        QFETCH(QString, filterText);
        QFETCH(int, filterType);
        QFETCH(QString, sortOrder);
        QFETCH(QVariant, tarih);
        QFETCH(bool, pageByPage);
        c.list = list;
        c.everyStay = everyStay;
        c.filterField = field;
        c.filterText = filterText;
        c.filterType = FieldType(filterType);
        c.sortOrder = sortOrder;
        c.tarih = tarih;
        // Both sides go through listRows, so the Query, the filter cell and the ordering run once
        // on each register.
        const QList<QStringList> expected = listRows(*m_embedded, c, pageByPage);
        const QList<QStringList> actual = listRows(*m_serverDb, c, pageByPage);
        // A filter may rightly match nothing, so only the unfiltered cases must list rows.
        QVERIFY2(expected.size() > 1 || !filterText.isEmpty(), "the case lists no row on the embedded register");
        QCOMPARE(actual.first(), expected.first());
        QCOMPARE(actual.size(), expected.size());
        for (qsizetype row = 1; row < expected.size(); ++row)
            QCOMPARE(actual.at(row), expected.at(row));
    }

    // The entry window's look-up of a returning guest brings the same earlier stay with the same
    // values, by TC number and by document serial with nationality.
    void returningGuestLookupFindsTheSameStay()
    {
        // Forty people with a document serial, those with Turkish letters in their names first.
        Statement people(*m_embedded, QStringLiteral(
            "SELECT TCNO, KIMLIKSERINO, UYRUGU FROM MISAFIR WHERE KIMLIKSERINO IS NOT NULL "
            "ORDER BY (ADI || SOYADI) GLOB '*[^ -~]*' DESC, IDMISAFIR LIMIT 40"));
        int found = 0;
        while (people.step()) {
            QList<PersonKey> keys;
            PersonKey byTc;
            // A NULL TC number reads as 0.
            byTc.tcNo = quint64(people.columnValue(0).toLongLong());
            PersonKey bySerial;
            bySerial.serial = people.columnValue(1).toString();
            bySerial.nationality = people.columnValue(2).toString();
            // Each person is looked up twice: once by TC number alone and once by serial with
            // nationality.
            for (const PersonKey &key : {byTc, bySerial}) {
                // Keys that isEmpty reports as empty are skipped, so they are not looked up on
                // either side.
                if (key.isEmpty())
                    continue;
                const auto expected = ReturningGuestLookup::find(*m_embedded, key);
                found += expected ? 1 : 0;
                // The server's answer is compared in describedStay's form, so any difference in
                // id, date, place or values fails.
                QCOMPARE(describedStay(ReturningGuestLookup::find(*m_serverDb, key)), describedStay(expected));
            }
        }
        // Up to 80 lookups run; at least 40 must find an earlier stay on the embedded register for
        // the comparison to mean something.
        QVERIFY(found >= 40);
    }

    // The statistics window's statements and the day figures of the occupancy view.
    void statisticsGiveTheSameFigures()
    {
        // The month's statements give their rows in no order; their reader sums them.
        // They are read by column number: the names of counted columns are the engine's own.
        const auto unordered = [](QList<QStringList> rows) {
            // The header is dropped and the rows are sorted, so only the set of rows is compared.
            rows.removeFirst();
            std::sort(rows.begin(), rows.end());
            return rows;
        };
        const QList<qint64> facilities = {0, 1, 2, 5};
        // This month, last month, three months back and a year back.
        for (const int months : {0, -1, -3, -12}) {
            const QDate month = m_today.addMonths(months);
            for (const qint64 facility : facilities) {
                for (const MonthStatistics::Step &step : MonthStatistics::steps(month.year(), month.month(), facility)) {
                    const QList<QStringList> expected = unordered(embeddedRows(*m_embedded, step.sql, step.params));
                    // embeddedRows reads the server side too, through the program's Database on
                    // the server register.
                    QCOMPARE(unordered(embeddedRows(*m_serverDb, step.sql, step.params)), expected);
                }
            }
        }
        for (const qint64 facility : {1, 2}) {
            // A room plan reaching from twenty days back to ten days ahead, for facilities 1 and
            // 2.
            const QVariantMap params = RoomPlanData::params(facility, m_today.addDays(-20), m_today.addDays(10));
            for (const QString &sql : {RoomPlanData::roomStatement(), RoomPlanData::stayStatement()})
                QCOMPARE(embeddedRows(*m_serverDb, sql, params), embeddedRows(*m_embedded, sql, params));
        }
        for (const int offset : {0, -2, -30}) {
            // One line per facility (id, name, room count), then one line each for arrivals,
            // departures and stays in house, then the rooms free tonight. Each stay is written as
            // key/room/number/name/arrival/departure.
            const auto describe = [](const QList<TodayFigures::Facility> &figures) {
                QStringList lines;
                for (const TodayFigures::Facility &facility : figures) {
                    lines << QStringLiteral("%1 %2 %3").arg(facility.id).arg(facility.name).arg(facility.rooms);
                    for (const auto *stays : {&facility.arrivals, &facility.departures, &facility.inHouse}) {
                        QStringList keys;
                        for (const TodayFigures::StayLine &stay : *stays)
                            keys << QStringLiteral("%1/%2/%3/%4/%5/%6").arg(stay.key).arg(stay.room).arg(stay.roomNumber, stay.guestName,
                                                                                           stay.arrival.toString(Qt::ISODate),
                                                                                           stay.departure.toString(Qt::ISODate));
                        lines << keys.join(u',');
                    }
                    QStringList free;
                    for (const TodayFigures::RoomLine &room : facility.freeTonight)
                        free << QString::number(room.id) + u'/' + room.number;
                    lines << free.join(u',');
                }
                return lines;
            };
            const QDate day = m_today.addDays(offset);
            // Today, two days back and thirty days back.
            QCOMPARE(describe(TodayFigures::read(*m_serverDb, day)), describe(TodayFigures::read(*m_embedded, day)));
        }
    }

    // The export's statements: the present guests of every active facility with its code, each
    // guest's row as the file is written from it.
    void exportStatementsGiveTheSameRows()
    {
        for (const int offset : {0, -3, -40}) {
            // The export is read on today, three days back and forty days back.
            const QVariantMap day{{QStringLiteral("tarih"), m_today.addDays(offset).toString(Qt::ISODate)}};
            const QString onePass = PresentGuestsByCode::onePassSql();
            const QList<QStringList> present = embeddedRows(*m_embedded, onePass, day);
            // Each of these days must have present guests on the embedded register, so the
            // comparison has rows.
            QVERIFY(present.size() > 1);
            QCOMPARE(embeddedRows(*m_serverDb, onePass, day), present);
            // Every seventh present guest is read again by id: rows 1, 8, 15 and so on.
            for (qsizetype row = 1; row < present.size(); row += 7) {
                // mid(2) drops the two-character tag, so "I:1234" gives 1234.
                const QVariantMap guest{{QStringLiteral("idmisafir"), present.at(row).at(1).mid(2).toLongLong()}};
                // The server side passes its dialect to guestByIdSql, while the embedded side uses
                // the argument-free form.
                QCOMPARE(embeddedRows(*m_serverDb, PresentGuestsByCode::guestByIdSql(m_serverDb->dialect()), guest),
                         embeddedRows(*m_embedded, PresentGuestsByCode::guestByIdSql(), guest));
            }
            QVariantMap perCode = day;
            // The facility code is taken from the first present guest's first column, with its tag
            // dropped the same way.
            perCode.insert(QStringLiteral("tesiskodu"), present.at(1).at(0).mid(2).toLongLong());
            QCOMPARE(embeddedRows(*m_serverDb, PresentGuestsByCode::perCodeSql(m_serverDb->dialect()), perCode),
                     embeddedRows(*m_embedded, PresentGuestsByCode::perCodeSql(), perCode));
        }
    }

    // The notification files of every active facility written from each register into a folder
    // of its own are the same byte for byte: today, a day in the past, a day without guests. The
    // ledger then holds the same runs, the history window lists them alike and the delivery
    // gaps read the same.
    void exportWritesTheSameFiles()
    {
        const QDateTime now = QDateTime::currentDateTime();
        // A morning today, a late evening twelve days back, and a day forty years back on which
        // there are no guests.
        const QList<QDateTime> moments = {QDateTime(m_today, QTime(9, 30, 5)), QDateTime(m_today.addDays(-12), QTime(23, 10, 0)),
                                          QDateTime(m_today.addYears(-40), QTime(12, 0, 0))};
        QStringList folders;
        // Points the register's AKBS and JKBS folders at a folder of its own, with both subfolders
        // made first, so the two registers' exports cannot overwrite each other.
        const auto folderFor = [&](Database &db, const QString &name) {
            const QString folder = m_dir->filePath(name);
            QDir().mkpath(folder + QStringLiteral("/akbs"));
            QDir().mkpath(folder + QStringLiteral("/jkbs"));
            db.execute(QStringLiteral("UPDATE AYAR SET AKBXMLDIZIN=:a, JKBXMLDIZIN=:j WHERE IDAYAR=1"),
                       {{QStringLiteral("a"), folder + QStringLiteral("/akbs")}, {QStringLiteral("j"), folder + QStringLiteral("/jkbs")}});
            return folder;
        };
        const QString embeddedFolder = folderFor(*m_embedded, QStringLiteral("files-embedded"));
        const QString serverFolder = folderFor(*m_serverDb, QStringLiteral("files-server"));
        for (const QDateTime &moment : moments) {
            // Each moment is exported from the embedded register and then from the server
            // register.
            const ExportOutcome expected = XmlDosyalariKaydet(*m_embedded, moment);
            const ExportOutcome actual = XmlDosyalariKaydet(*m_serverDb, moment);
            // A run that did not take place fails with its own failure text.
            QVERIFY2(expected.ran, qPrintable(expected.failure));
            QVERIFY2(actual.ran, qPrintable(actual.failure));
            QCOMPARE(actual.filesWritten(), expected.filesWritten());
            QCOMPARE(actual.guestsWritten(), expected.guestsWritten());
            QCOMPARE(actual.guestsLeftOut(), expected.guestsLeftOut());
            QCOMPARE(actual.exitStatus(), expected.exitStatus());
        }
        const QMap<QString, QByteArray> expectedFiles = filesUnder(embeddedFolder);
        // At least four files must have been written, so the byte comparison covers real output.
        QVERIFY(expectedFiles.size() >= 4);
        const QMap<QString, QByteArray> actualFiles = filesUnder(serverFolder);
        // The sets of paths are compared first, so a file written on one side alone is reported by
        // name.
        QCOMPARE(actualFiles.keys(), expectedFiles.keys());
        for (auto it = expectedFiles.cbegin(); it != expectedFiles.cend(); ++it)
            QVERIFY2(actualFiles.value(it.key()) == it.value(), qPrintable(it.key()));

        // The runs' moments are the clock's and the files' paths name each register's folder.
        const auto history = [&](Database &db, const QString &folder) {
            // The history window's statement with its filter and having macros set to "1", read as
            // tagged rows.
            QList<QStringList> rows = embeddedRows(db, NotificationHistoryStatement::text(db.dialect())
                                                           .replace(QStringLiteral("&filter"), QStringLiteral("1"))
                                                           .replace(QStringLiteral("&having"), QStringLiteral("1")),
                                                   {});
            // indexOf gives -1 when there is no TARIH column, and then no moment is replaced.
            const qsizetype moment = rows.first().indexOf(QStringLiteral("TARIH"));
            for (QStringList &row : rows) {
                // The header row is found by address and left alone.
                if (moment >= 0 && &row != &rows.first())
                    row[moment] = row[moment].isEmpty() ? row[moment] : QStringLiteral("moment");
                for (QString &value : row)
                    value.replace(folder, QStringLiteral("<folder>")).replace(writtenAt, QStringLiteral("P<written>"));
            }
            return rows;
        };
        QCOMPARE(history(*m_serverDb, serverFolder), history(*m_embedded, embeddedFolder));
        // Three filter bar texts are tried on the written flag and the source name columns; only
        // the number of rows each leaves is compared.
        for (const QString &filterText : {QStringLiteral("Evet"), QStringLiteral("!evet"), QStringLiteral("zaman")}) {
            const auto filtered = [&](Database &db, const QString &field) {
                TVrnFiltreMetniCozucu2 cell;
                cell.filterval = filterText;
                cell.fieldtype = FieldType::String;
                cell.fieldname = field;
                cell.dialect = &db.dialect();
                cell.coz();
                return embeddedRows(db, NotificationHistoryStatement::text(db.dialect())
                                            .replace(QStringLiteral("&filter"), cell.sqlSarti())
                                            .replace(QStringLiteral("&having"), QStringLiteral("1")),
                                    {}).size();
            };
            for (const QString &field : {QStringLiteral("YAZILDI"), QStringLiteral("KAYNAKADI")})
                QCOMPARE(filtered(*m_serverDb, field), filtered(*m_embedded, field));
        }
        for (const int offset : {0, 1, 13}) {
            // The days are taken from the clock's date: today, tomorrow and thirteen days ahead.
            const QDate day = now.date().addDays(offset);
            QCOMPARE(DeliveryGaps::describe(DeliveryGaps::find(*m_serverDb, day)), DeliveryGaps::describe(DeliveryGaps::find(*m_embedded, day)));
            QCOMPARE(DeliveryGaps::describe(DeliveryGaps::findLate(*m_serverDb, day)),
                     DeliveryGaps::describe(DeliveryGaps::findLate(*m_embedded, day)));
        }
    }

    // The entry window's check of a person present twice, the late guests of the warning bar,
    // the waiting notifications, the missed days of the catch-up and the audit report answer
    // alike (after the files of the export above are in the ledger).
    void checksAndReportsGiveTheSameAnswers()
    {
        // The thirty stays with the highest ids that have a document serial.
        Statement people(*m_embedded, QStringLiteral(
            "SELECT TCNO, KIMLIKSERINO, UYRUGU, GELISTARIH, AYRILISTARIH, IDMISAFIR FROM MISAFIR "
            "WHERE KIMLIKSERINO IS NOT NULL ORDER BY IDMISAFIR DESC LIMIT 30"));
        while (people.step()) {
            PersonKey key;
            key.tcNo = quint64(people.columnValue(0).toLongLong());
            key.serial = people.columnValue(1).toString();
            key.nationality = people.columnValue(2).toString();
            // left(10) keeps the date part of a stored moment. A NULL departure gives an empty
            // text and so an invalid QDate.
            const QDate arrival = QDate::fromString(people.columnValue(3).toString().left(10), Qt::ISODate);
            const QDate departure = QDate::fromString(people.columnValue(4).toString().left(10), Qt::ISODate);
            const auto describe = [](const std::optional<PresentTwiceCheck::OtherStay> &other) {
                return other ? QStringLiteral("%1 %2 %3 %4 %5").arg(other->id).arg(other->facility, other->room,
                                                                               other->arrival.toString(Qt::ISODate),
                                                                               other->departure.toString(Qt::ISODate))
                             : QStringLiteral("none");
            };
            // Each stay is checked once with its own id passed as except and once with 0.
            for (const qint64 except : {people.columnValue(5).toLongLong(), qint64(0)})
                QCOMPARE(describe(PresentTwiceCheck::find(*m_serverDb, key, arrival, departure, except)),
                         describe(PresentTwiceCheck::find(*m_embedded, key, arrival, departure, except)));
        }
        // A fixed moment at 18:00 today, so both engines judge lateness against the same time.
        const QDateTime now = QDateTime(m_today, QTime(18, 0));
        QCOMPARE(LateGuests::describe(LateGuests::find(*m_serverDb, now, 30), now, 50),
                 LateGuests::describe(LateGuests::find(*m_embedded, now, 30), now, 50));
        QCOMPARE(PendingNotifications::waitingCount(*m_serverDb), PendingNotifications::waitingCount(*m_embedded));
        const auto missed = [](const QList<MissedDays::Day> &days) {
            QStringList lines;
            for (const MissedDays::Day &day : days) {
                // The facility ids are sorted, so the order in which each engine collected them
                // does not count.
                QList<qint64> ids(day.facilityIds.cbegin(), day.facilityIds.cend());
                std::sort(ids.begin(), ids.end());
                QStringList named;
                for (const qint64 id : ids)
                    named << QString::number(id);
                lines << day.day.toString(Qt::ISODate) + u' ' + named.join(u',');
            }
            return lines;
        };
        // Today and three days ahead.
        for (const int offset : {0, 3})
            QCOMPARE(missed(MissedDays::find(*m_serverDb, m_today.addDays(offset))), missed(MissedDays::find(*m_embedded, m_today.addDays(offset))));
        // Failed waiting notifications: per facility, the error of its earliest waiting save; a
        // facility that is gone sorts first.
        const QString failedRows = QStringLiteral("INSERT INTO BEKLEYENBILDIRIM(_IDTESISLER,_IDMISAFIR,NEDEN,KAYITTARIH,HATA) VALUES "
                                   "(2,1,'Y','2026-01-02 10:00:00.000','ikinci'),(2,2,'Y','2026-01-01 09:00:00.000','ilk'),"
                                   "(1,3,'Y','2026-01-03 08:00:00.000','klasör yok'),(99,4,'Y','2026-01-05 08:00:00.000','tesis yok')");
        // The same four rows go into both registers: two for facility 2, one for facility 1, and
        // one for facility 99.
        for (Database *db : {m_embedded.get(), m_serverDb.get()})
            db->execute(failedRows);
        const auto failures = [](Database &db) {
            QStringList lines;
            for (const PendingNotifications::Failure &failure : PendingNotifications::failures(db))
                lines << failure.facilityName + u'|' + failure.reason + u'|' + failure.waitingSince.toString(Qt::ISODateWithMs);
            return lines;
        };
        QCOMPARE(failures(*m_serverDb), failures(*m_embedded));
        // The rows name three facilities, so three failure lines are expected.
        QCOMPARE(failures(*m_embedded).size(), 3);
        for (Database *db : {m_embedded.get(), m_serverDb.get()})
            db->execute(QStringLiteral("DELETE FROM BEKLEYENBILDIRIM WHERE HATA IS NOT NULL AND KAYITTARIH LIKE '2026-01-0%'"));
        for (const qint64 facility : {1, 2}) {
            // Facilities 1 and 2 over the last thirty days.
            const AuditReport::Summary expected = AuditReport::fill(*m_embedded, facility, m_today.addDays(-30), m_today);
            const AuditReport::Summary actual = AuditReport::fill(*m_serverDb, facility, m_today.addDays(-30), m_today);
            QCOMPARE(actual.text(), expected.text());
            // AuditReport::rowsSql is given each Database, so each engine runs its own statement;
            // only the rows are compared, not the header.
            QCOMPARE(embeddedRows(*m_serverDb, AuditReport::rowsSql(*m_serverDb), {}).mid(1),
                     embeddedRows(*m_embedded, AuditReport::rowsSql(*m_embedded), {}).mid(1));
        }
    }
};

// A test without a GUI: QTEST_GUILESS_MAIN builds a core application and runs the slots of
// TestServerDifferential.
QTEST_GUILESS_MAIN(TestServerDifferential)
#include "tst_serverdifferential.moc"
