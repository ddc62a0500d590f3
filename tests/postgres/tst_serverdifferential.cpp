// One generated register, edge rows included, in both engines: the guest lists, the check-out
// list, the export's day list and present guests, and a Turkish title sort give the same rows in
// the same order with the same values on the server as on the embedded register.
#include "TestSupport.h"
#include "ThrowawayCluster.h"

#include "GeneratorOptions.h"
#include "SampleDataGenerator.h"

#include "data/ListStatements.h"
#include "db/Database.h"
#include "db/EngineStatement.h"
#include "db/Statement.h"
#include "pending/InstantSchema.h"
#include "ledger/DeliveryLedgerSchema.h"
#include "privacy/PersonSearch.h"
#include "privacy/PrivacySchema.h"
#include "postgres/PgConnection.h"
#include "postgres/PgEngineConnection.h"
#include "postgres/ServerListStatements.h"
#include "postgres/ServerRegisterMove.h"

#include <QtTest>

#include <memory>

namespace {

QString tagged(const QVariant &value)
{
    if (value.isNull())
        return QStringLiteral("N");
    switch (value.typeId()) {
    case QMetaType::LongLong:
        return QStringLiteral("I:") + QString::number(value.toLongLong());
    case QMetaType::Double:
        return QStringLiteral("R:") + QString::number(value.toDouble(), 'g', 17);
    default:
        return QStringLiteral("T:") + value.toString();
    }
}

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
    Statement statement(db, sql);
    statement.bindAll(params);
    QList<QStringList> rows;
    QStringList names;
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

} // namespace

class TestServerDifferential : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::ThrowawayCluster> m_cluster;
    std::unique_ptr<testsupport::ScopedWorkDir> m_dir;
    std::unique_ptr<Database> m_embedded;
    std::unique_ptr<PgEngineConnection> m_server;
    QDate m_today;

private slots:
    void initTestCase()
    {
        testsupport::pinTurkishLocale();
        m_cluster = std::make_unique<testsupport::ThrowawayCluster>();
        QVERIFY2(m_cluster->error().isEmpty(), qPrintable(m_cluster->error()));
        m_dir = std::make_unique<testsupport::ScopedWorkDir>();
        // The lists' "present today" reads the clock: the register is built around today.
        m_today = QDate::currentDate();
        GeneratorOptions options;
        options.outputPath = m_dir->filePath(QStringLiteral("qrt.db"));
        options.facilities = 4;
        options.roomsPerFacility = 8;
        options.stays = 4000;
        options.present = 80;
        options.inactiveFacilities = 1;
        options.today = m_today;
        options.seed = 7;
        SampleDataGenerator(options).run();

        m_embedded = std::make_unique<Database>();
        m_embedded->open(options.outputPath);
        // What the program adds to a register at every start.
        PrivacySchema::ensure(*m_embedded);
        DeliveryLedgerSchema::ensure(*m_embedded);
        InstantSchema::ensure(*m_embedded);
        const QString server = m_cluster->createDatabase(QStringLiteral("differential"));
        {
            PgConnection moving(server);
            ServerRegisterMove(*m_embedded, moving).run();
        }
        m_server = std::make_unique<PgEngineConnection>(server);
        // The generated register holds rows the save check refuses; the comparison needs them.
        QVERIFY(m_embedded->scalar(QStringLiteral("SELECT count(*) FROM MISAFIR WHERE GELISSAAT IS NULL OR DOGUMTARIHI=''")).toLongLong() > 0);
    }
    void cleanupTestCase()
    {
        m_server.reset();
        m_embedded.reset();
        m_dir.reset();
        m_cluster.reset();
    }

    void sameRowsOnBothEngines_data()
    {
        QTest::addColumn<QString>("embedded");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QVariantMap>("params");
        const ListStatements lists(m_embedded.get());
        const QString today = m_today.toString(Qt::ISODate);
        const auto day = [&](int offset) { return QVariantMap{{QStringLiteral("tarih"), m_today.addDays(offset).toString(Qt::ISODate)}}; };
        const auto moment = [&](int offset, const char *clock) {
            return QVariantMap{{QStringLiteral("tarih"), m_today.addDays(offset).toString(Qt::ISODate) + u' ' + QLatin1String(clock)}};
        };

        QTest::newRow("guest list, present today")
            << withMacros(lists.guestList(), QLatin1String(ServerListStatements::kPresentTodayEmbedded))
            << withMacros(ServerListStatements::guestList(), ServerListStatements::presentToday()) << QVariantMap{};
        QTest::newRow("guest list, every stay") << withMacros(lists.guestList(), QStringLiteral("1"))
                                                << withMacros(ServerListStatements::guestList(), QStringLiteral("1"))
                                                << QVariantMap{};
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
        for (const auto &[name, params] :
             {std::pair{"present guests, today", day(0)}, std::pair{"present guests, 3 days ago", day(-3)},
              std::pair{"present guests, in a week", day(7)}})
            QTest::newRow(name) << QString::fromLatin1(ServerListStatements::kPresentGuestsEmbedded)
                                << ServerListStatements::presentGuests() << params;
        const QString titleSort =
            QStringLiteral("SELECT IDMISAFIR, SOYADI, ADI FROM MISAFIR ORDER BY SOYADI COLLATE TURKCE, ADI COLLATE TURKCE, IDMISAFIR");
        QTest::newRow("Turkish title sort") << titleSort << titleSort << QVariantMap{};
        Q_UNUSED(today);
    }
    void sameRowsOnBothEngines()
    {
        QFETCH(QString, embedded);
        QFETCH(QString, server);
        QFETCH(QVariantMap, params);
        const QList<QStringList> expected = embeddedRows(*m_embedded, embedded, params);
        const QList<QStringList> actual = serverRows(*m_server, server, params);
        QVERIFY2(expected.size() > 1, "the case lists no row on the embedded register");
        QCOMPARE(actual.first(), expected.first());
        QCOMPARE(actual.size(), expected.size());
        for (qsizetype row = 1; row < expected.size(); ++row)
            QCOMPARE(actual.at(row), expected.at(row));
    }

    // The person search finds the same stays by each of its keys (Turkish upper-casing and blanks
    // folded on both engines), for people picked from the register, Turkish letters first.
    void personSearchFindsTheSameStays()
    {
        PersonSearch::registerFolding(*m_embedded);
        Statement people(*m_embedded, QStringLiteral(
            "SELECT ADI, SOYADI, DOGUMTARIHI, TCNO, KIMLIKSERINO, UYRUGU FROM MISAFIR "
            "WHERE DOGUMTARIHI<>'' ORDER BY (ADI || SOYADI) GLOB '*[^ -~]*' DESC, IDMISAFIR LIMIT 12"));
        QList<PersonSearch::Condition> conditions;
        while (people.step()) {
            static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
            const QString given = turkish.toLower(people.columnValue(0).toString()) + QStringLiteral("  ");
            conditions << PersonSearch::byNameAndBirthDate(given, people.columnValue(1).toString(),
                                                           QDate::fromString(people.columnValue(2).toString(), Qt::ISODate));
            if (!people.columnValue(3).isNull())
                conditions << PersonSearch::byTcNo(QString::number(people.columnValue(3).toLongLong()));
            conditions << PersonSearch::byDocumentSerial(turkish.toLower(people.columnValue(4).toString()), people.columnValue(5).toString());
        }
        QVERIFY(conditions.size() >= 24);
        for (const PersonSearch::Condition &condition : conditions) {
            const QString sql = QStringLiteral("SELECT IDMISAFIR, ADI, SOYADI FROM MISAFIR WHERE %1 ORDER BY IDMISAFIR").arg(condition.sql);
            const QList<QStringList> expected = embeddedRows(*m_embedded, sql, condition.params);
            QVERIFY2(expected.size() > 1, qPrintable(condition.sql));
            QCOMPARE(serverRows(*m_server, sql, condition.params), expected);
        }
    }

    // The same saves queue the same notifications and note the same save and departure moments
    // on both engines (the moments themselves are the clock's; whether they are set is compared).
    void savesQueueTheSameNotifications()
    {
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        const QString yesterday = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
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
        const QString queue = QStringLiteral("SELECT _IDTESISLER,_IDMISAFIR,NEDEN,KAYITTARIH IS NULL,HATA FROM BEKLEYENBILDIRIM "
                                             "WHERE _IDMISAFIR>=900001 ORDER BY IDBEKLEYENBILDIRIM");
        const QString stays = QStringLiteral("SELECT _IDMISAFIR,KAYITTARIH IS NULL,CIKISKAYITTARIH IS NULL,_IDBILDIRIMLER "
                                             "FROM MISAFIRBILDIRIM WHERE _IDMISAFIR>=900001 ORDER BY _IDMISAFIR");
        m_embedded->beginTransaction();
        for (const QString &save : saves)
            m_embedded->execute(save);
        const QList<QStringList> expectedQueue = embeddedRows(*m_embedded, queue, {});
        const QList<QStringList> expectedStays = embeddedRows(*m_embedded, stays, {});
        m_embedded->rollback();
        m_server->executeScript(QStringLiteral("BEGIN"), false);
        for (const QString &save : saves)
            serverRows(*m_server, save, {});
        const QList<QStringList> actualQueue = serverRows(*m_server, queue, {});
        const QList<QStringList> actualStays = serverRows(*m_server, stays, {});
        m_server->executeScript(QStringLiteral("ROLLBACK"), false);
        QVERIFY(expectedQueue.size() > 3);
        QCOMPARE(actualQueue.mid(1), expectedQueue.mid(1));
        QCOMPARE(actualStays.mid(1), expectedStays.mid(1));
    }
};

QTEST_GUILESS_MAIN(TestServerDifferential)
#include "tst_serverdifferential.moc"
