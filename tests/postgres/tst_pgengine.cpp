// The engine seam over a server register: parameters, result columns, stored forms, new keys,
// the dialect's pieces and the Turkish order give what the embedded register gives.
#include "SqliteProbe.h"
#include "TestSupport.h"
#include "ThrowawayCluster.h"

#include "data/CreationScript.h"
#include "db/DatabaseError.h"
#include "db/EngineStatement.h"
#include "db/LanguageCollation.h"
#include "postgres/PgConditionLiterals.h"
#include "postgres/PgEngineConnection.h"
#include "postgres/PgPlaceholders.h"
#include "postgres/RegisterEngineChoice.h"
#include "server/ServerConnectionSetting.h"
#include "db/AppError.h"
#include "db/ColumnCatalogue.h"
#include "db/RegisterStorage.h"
#include "db/SqlDialect.h"

#include <QCollator>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

// Prepares the statement, binds each entry of params by its name, then steps until the statement
// reports no more rows. Every row becomes a QVariantList of all its columns, wrapped in one
// QVariant so that the rows fit in one QVariantList.
QVariantList allRows(EngineConnection &engine, const QString &sql, const QVariantMap &params = {})
{
    auto statement = engine.prepare(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        statement->bind(it.key(), it.value());
    QVariantList rows;
    while (statement->step()) {
        QVariantList row;
        for (int column = 0; column < statement->columnCount(); ++column)
            row << statement->columnValue(column, nullptr);
        rows << QVariant(row);
    }
    return rows;
}

// Gives the first column of the first row; no rows gives a null QVariant, and so does a row with
// no columns.
QVariant single(EngineConnection &engine, const QString &sql, const QVariantMap &params = {})
{
    const QVariantList rows = allRows(engine, sql, params);
    return rows.isEmpty() ? QVariant() : rows.first().toList().value(0);
}

} // namespace

// All slots share one throwaway server cluster and one engine connection, both made in
// initTestCase. Whatever a slot leaves behind, such as the rewritten TESISLER, the temporary table
// ADLAR or open cursors, is still there for the slots that run after it.
class TestPgEngine : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::ThrowawayCluster> m_cluster;
    std::unique_ptr<PgEngineConnection> m_engine;

private slots:
    // Pins the Turkish locale before anything opens, because the Turkish order and folding checks
    // below compare against the program's locale-based collator. If the cluster cannot start, its
    // error text fails initTestCase, and Qt Test then runs no other slot.
    void initTestCase()
    {
        testsupport::pinTurkishLocale();
        m_cluster = std::make_unique<testsupport::ThrowawayCluster>();
        QVERIFY2(m_cluster->error().isEmpty(), qPrintable(m_cluster->error()));
        m_engine = std::make_unique<PgEngineConnection>(m_cluster->createDatabase(QStringLiteral("engine")));
    }
    // The connection goes before the cluster it is connected to.
    void cleanupTestCase()
    {
        m_engine.reset();
        m_cluster.reset();
    }

    // Without a setting beside qrt.db the register stays the file; with one it is the server's,
    // shared by the desks; a server that cannot be reached says so with its own words.
    void theSettingChoosesTheEngine()
    {
        // A fresh, empty folder: with no setting file beside qrt.db, the choice is the embedded
        // file.
        testsupport::ScopedWorkDir dir;
        QCOMPARE(RegisterEngineChoice::forFolder(dir.path()), RegisterEngineChoice::Engine::EmbeddedFile);

        const QString database = m_cluster->createDatabase(QStringLiteral("desk"));
        ServerConnectionSetting::connectionString(database, true).save(dir.path());
        QCOMPARE(RegisterEngineChoice::forFolder(dir.path()), RegisterEngineChoice::Engine::Server);
        // The server register opened from the saved setting reports the embedded register's
        // declared type names, such as UNSIGNED BIGINT for TCNO, and marks IDMISAFIR as a key the
        // engine assigns. Its storage also reports no need for one program per register.
        const auto server = RegisterEngineChoice::openServer(ServerConnectionSetting::load(dir.path()));
        QVERIFY(!server->storage().needsOneProgramPerRegister());
        QCOMPARE(server->dialect().engineName(), QStringLiteral("PostgreSQL"));
        QVERIFY(server->catalogue().hasTable(QStringLiteral("MISAFIR")));
        QCOMPARE(server->catalogue().column(QStringLiteral("MISAFIR"), QStringLiteral("TCNO"))->declaredType,
                 QStringLiteral("UNSIGNED BIGINT"));
        QVERIFY(server->catalogue().column(QStringLiteral("MISAFIR"), QStringLiteral("IDMISAFIR"))->engineAssignedKey);

        try {
            // Points at a database name that does not exist on the cluster. Opening must throw an
            // AppError whose message starts with the program's own sentence and carries the
            // server's own text in parentheses.
            RegisterEngineChoice::openServer(ServerConnectionSetting::connectionString(
                m_cluster->connectionString(QStringLiteral("yokveritabani")), true));
            QFAIL("connected to a database that does not exist");
        } catch (const AppError &error) {
            QVERIFY2(error.message().startsWith(QStringLiteral("Sunucudaki kayıt defterine bağlanılamadı (")), qPrintable(error.message()));
            QVERIFY2(error.message().contains(QStringLiteral("\"yokveritabani\" does not exist")), qPrintable(error.message()));
        }
    }

    void numbersNamedParameters_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("numbered");
        QTest::addColumn<QStringList>("names");
        // Each distinct name gets one number in the order it first appears, and names lists each
        // name once in that order. In ':a + :b WHERE x=:a', a becomes $1, b becomes $2, and the
        // second :a reuses $1.
        QTest::newRow("repeated name is one parameter")
            << "SELECT :a + :b WHERE x=:a" << "SELECT $1 + $2 WHERE x=$1" << QStringList{"a", "b"};
        // Colons inside single-quoted text, double-quoted names, a -- comment up to its line end
        // and a :: cast are left alone; only :v is numbered.
        QTest::newRow("quoted text, quoted name, comment and cast untouched")
            << "SELECT ':x', \":y\", z::date -- :w\n, :v" << "SELECT ':x', \":y\", z::date -- :w\n, $1" << QStringList{"v"};
        QTest::newRow("doubled quote inside text") << "SELECT 'it''s :no', :yes" << "SELECT 'it''s :no', $1"
                                                   << QStringList{"yes"};
        QTest::newRow("Turkish letters in a name") << "WHERE GUN=:gün" << "WHERE GUN=$1" << QStringList{"gün"};
    }
    void numbersNamedParameters()
    {
        QFETCH(QString, sql);
        QFETCH(QString, numbered);
        QFETCH(QStringList, names);
        const PgPlaceholders::Numbered result = PgPlaceholders::number(sql);
        QCOMPARE(result.sql, numbered);
        QCOMPARE(result.names, names);
    }

    void conditionsOfOneAndZeroBecomeBooleans_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("server");
        // A bare (1) or (0) used as a condition becomes TRUE or FALSE, because PostgreSQL does not
        // accept an integer as a WHERE or HAVING condition; the spaces in ( 0 ) are dropped along
        // the way.
        QTest::newRow("macros left at always")
            << "SELECT * FROM T WHERE (1) AND (1)\nGROUP BY K\nHAVING (1)" << "SELECT * FROM T WHERE (TRUE) AND (TRUE)\nGROUP BY K\nHAVING (TRUE)";
        QTest::newRow("never") << "WHERE (0) OR NOT ( 0 )" << "WHERE (FALSE) OR NOT (FALSE)";
        // A 1 in a comparison, an IN list or a function argument is a number and stays one.
        QTest::newRow("numbers stay numbers") << "WHERE TESISAKTIF=1 AND (X IN (1)) AND f(1)" << "WHERE TESISAKTIF=1 AND (X IN (1)) AND f(1)";
    }
    void conditionsOfOneAndZeroBecomeBooleans()
    {
        QFETCH(QString, sql);
        QFETCH(QString, server);
        QCOMPARE(PgConditionLiterals::asBooleans(sql), server);
    }

    // A list's columns carry the same names, declared types and tables as on the embedded register.
    void resultColumnsReadLikeTheEmbeddedRegisters()
    {
        testsupport::ScopedWorkDir dir;
        SqliteProbe embedded(dir.filePath(QStringLiteral("qrt.db")));
        QCOMPARE(embedded.exec(creationScriptText()), QString());
        QStringList expected;
        // The expected columns come from an embedded register built from the same creation script,
        // table by table in the order SELECT * expands them for this join: MISAFIR, then ODAEV,
        // then TESISLER.
        for (const char *table : {"MISAFIR", "ODAEV", "TESISLER"})
            for (const QStringList &column :
                 embedded.rows(QStringLiteral("SELECT name, type FROM pragma_table_info(?1)"), {QLatin1String(table)}))
                expected << QStringLiteral("%1 %2 %3").arg(column.at(0), column.at(1), QLatin1String(table));
        // A computed column such as the window count has a name but no declared type and no table,
        // hence the empty fields; a qualified column repeats its table's declaration.
        expected << QStringLiteral("Kisi  ") << QStringLiteral("ADI VARCHAR(80) MISAFIR");

        auto statement = m_engine->prepare(QStringLiteral(
            "SELECT *, count(*) OVER () AS Kisi, MISAFIR.ADI FROM MISAFIR LEFT JOIN ODAEV ON ODAEV.IDODAEV=MISAFIR._IDODAEV "
            "LEFT JOIN TESISLER ON TESISLER.IDTESISLER=ODAEV._IDTESISLER WHERE IDMISAFIR=:id"));
        // The statement is only bound, never stepped, so names, declared types and origin tables
        // must be readable before the first row.
        statement->bind(QStringLiteral("id"), qint64(1));
        QStringList actual;
        for (int column = 0; column < statement->columnCount(); ++column)
            actual << QStringLiteral("%1 %2 %3").arg(statement->columnName(column), statement->declaredType(column),
                                                     statement->originTable(column));
        QCOMPARE(actual, expected);
    }

    // Values come back in the stored forms: integers and booleans as qint64, texts as written
    // (dates YYYY-MM-DD, times HH:MM:SS.mmm, an unreadable date as it is), NULL as null.
    void valuesComeBackInTheStoredForms()
    {
        m_engine->executeScript(QStringLiteral("DELETE FROM TESISLER"), false);
        // The dialect's new-key clause for IDTESISLER is added to the insert so that the step
        // hands the server's new key back for lastNewRowKey.
        auto insert = m_engine->prepare(QStringLiteral("INSERT INTO TESISLER (TESISKODU,TESISBOLGE,TESISADI,TESISIL) "
                                                       "VALUES (:kod,'P',:ad,:il) ")
                                        + m_engine->dialect().newKeyClause(QStringLiteral("IDTESISLER")));
        // 1234567890123 is past the 32-bit range, so the code must survive as a 64-bit integer in
        // both directions.
        insert->bind(QStringLiteral("kod"), qint64(1234567890123));
        // The apostrophe travels as a bound value, so it needs no doubling in the SQL.
        insert->bind(QStringLiteral("ad"), QStringLiteral("Otel Şirin'in Evi"));
        // An invalid QVariant binds SQL NULL, which must come back as a null QVariant.
        insert->bind(QStringLiteral("il"), QVariant());
        insert->step();
        const qint64 key = m_engine->lastNewRowKey();
        QVERIFY(key > 0);
        QCOMPARE(m_engine->changedRowCount(), 1);
        const QVariantList row = allRows(*m_engine, QStringLiteral("SELECT TESISKODU, TESISADI, TESISIL, TESISAKTIF, "
                                                                   "'2026-13-45' AS GUN FROM TESISLER WHERE IDTESISLER=:k"),
                                         {{QStringLiteral("k"), key}})
                                     .value(0)
                                     .toList();
        // TESISAKTIF, left out of the insert, reads back as qint64(1), and the text '2026-13-45',
        // which is no real date, comes back exactly as written.
        QCOMPARE(row, (QVariantList{qint64(1234567890123), QStringLiteral("Otel Şirin'in Evi"), QVariant(), qint64(1),
                                    QStringLiteral("2026-13-45")}));
    }

    void failuresCarryTheServersTextAndKind_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("kind");
        QTest::newRow("missing table") << "SELECT * FROM YOK" << int(DatabaseErrorKind::MissingObject);
        // Both a NOT NULL breach and a duplicate key fall under the one Constraint kind.
        QTest::newRow("NOT NULL") << "INSERT INTO TESISLER (TESISKODU) VALUES (1)" << int(DatabaseErrorKind::Constraint);
        QTest::newRow("duplicate key") << "INSERT INTO AYAR (IDAYAR) VALUES (1)" << int(DatabaseErrorKind::Constraint);
    }
    void failuresCarryTheServersTextAndKind()
    {
        QFETCH(QString, sql);
        QFETCH(int, kind);
        try {
            allRows(*m_engine, sql);
            QFAIL("no error");
        } catch (const DatabaseError &error) {
            // The kind and the message may be the program's own, but the server's untouched text
            // must be kept, equal to what the connection reports as its last error.
            QCOMPARE(int(error.kind()), kind);
            QVERIFY(!error.message().isEmpty());
            QCOMPARE(m_engine->lastErrorText(), error.originalText());
        }
    }

    // The dialect's date pieces give what the embedded engine's date functions give, also for
    // texts that are no date.
    void dateArithmeticMatchesTheEmbeddedEngine_data()
    {
        QTest::addColumn<QString>("date");
        // The rows cover valid dates, a leap day, an impossible 30 February, dates with times
        // (including 24:00 and minute 61), a bare time, an empty text, junk, other date layouts
        // and out-of-range parts. Each text is also its row's name.
        for (const char *date : {"2026-12-13", "2026-12-31", "2024-02-29", "2026-02-30", "2026-12-13 23:59:59.999",
                                 "2026-12-13T08:00", "2026-12-13 24:00", "2026-12-13 10:61", "14:30",
                                 "", "abc", "13.12.2026", "2026-13-01", "2026-12-32", "20261213"})
            QTest::newRow(date) << QString::fromLatin1(date);
    }
    void dateArithmeticMatchesTheEmbeddedEngine()
    {
        QFETCH(QString, date);
        SqliteProbe embedded(QStringLiteral(":memory:"));
        for (int days : {-1, 1, 0}) {
            // Builds SQLite's modifier from the shift: -1 gives '-1 day', 1 gives '+1 day' and 0
            // gives '+0 day'. For '2026-12-31' with +1, SQLite answers '2027-01-01'; for a text it
            // cannot read, it answers NULL, shown as SqliteProbe::null.
            const QString expected =
                embedded.value(QStringLiteral("SELECT date(?1, '%1%2 day')").arg(days < 0 ? "" : "+").arg(days), {date});
            const QVariant actual = single(*m_engine, QStringLiteral("SELECT ")
                                                          + m_engine->dialect().dayShifted(QStringLiteral(":d"), days),
                                           {{QStringLiteral("d"), date}});
            QCOMPARE(actual.isNull() ? SqliteProbe::null : actual.toString(), expected);
        }
        // Counts the minutes from the date up to 00:30 on 14 December, rounded: '2026-12-13', read
        // as midnight, gives 24 × 60 + 30 = 1470. SQLite's round gives a real, so the server's
        // number is printed with one decimal, 1470.0, to compare as text.
        const QString expectedMinutes = embedded.value(
            QStringLiteral("SELECT round((julianday('2026-12-14 00:30:00.000')-julianday(?1))*1440)"), {date});
        const QVariant minutes = single(
            *m_engine,
            QStringLiteral("SELECT round(%1)")
                .arg(m_engine->dialect().minutesBetween(QStringLiteral(":d"), QStringLiteral("'2026-12-14 00:30:00.000'"))),
            {{QStringLiteral("d"), date}});
        QCOMPARE(minutes.isNull() ? SqliteProbe::null : QString::number(minutes.toDouble(), 'f', 1), expectedMinutes);
    }

    // The embedded engine's own date functions, called by the same statement text on the server,
    // give the same texts.
    void dateFunctionsUnderTheirOwnNames()
    {
        QFETCH(QString, date);
        SqliteProbe embedded(QStringLiteral(":memory:"));
        for (const char *expression : {"date(:d)", "date(:d,'-1 day')", "date(:d,'+1 days','start of month')",
                                       "datetime(:d)", "datetime(:d,'+90 minutes')", "round(julianday(:d)*1440)",
                                       "strftime('%Y.%m.%d %H:%M:%f', :d)", "date(:d,'bogus')"}) {
            // The expression text runs unchanged on the server, so the server must answer to
            // SQLite's own date, datetime, julianday and strftime names and modifiers, down to an
            // unknown modifier.
            const QString sql = QStringLiteral("SELECT ") + QLatin1String(expression);
            QString sqliteSql = sql;
            // SQLite takes the value as ?1, and the server takes it under its name :d.
            sqliteSql.replace(QStringLiteral(":d"), QStringLiteral("?1"));
            const QString expected = embedded.value(sqliteSql, {date});
            const QVariant actual = single(*m_engine, sql, {{QStringLiteral("d"), date}});
            // A double is printed with one decimal to match SQLite's text for a real.
            const QString shown = actual.isNull() ? SqliteProbe::null
                : actual.typeId() == QMetaType::Double ? QString::number(actual.toDouble(), 'f', 1)
                                                       : actual.toString();
            // The expression is appended to both sides so that a mismatch names the expression
            // that failed.
            QCOMPARE(shown + u' ' + QLatin1String(expression), expected + u' ' + QLatin1String(expression));
        }
    }
    void dateFunctionsUnderTheirOwnNames_data() { dateArithmeticMatchesTheEmbeddedEngine_data(); }

    void todayAndNowAreTheDesksLocalClock()
    {
        const QString today = single(*m_engine, QStringLiteral("SELECT ") + m_engine->dialect().localToday()).toString();
        const QString now = single(*m_engine, QStringLiteral("SELECT ") + m_engine->dialect().localNow()).toString();
        // The server's date is read before the desk's, so a midnight passing in between leaves the
        // desk one day ahead; yesterday is accepted for that case.
        QVERIFY2(today == QDate::currentDate().toString(Qt::ISODate)
                     || today == QDate::currentDate().addDays(-1).toString(Qt::ISODate),
                 qPrintable(today));
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{3}$")).match(now).hasMatch(),
                 qPrintable(now));
        // ISO dates compare as text in date order, so the date part of now cannot lie before
        // today.
        QCOMPARE(now.left(10) >= today, true);
        // SQLite's spelling of today, sent as it is, gives the same date on the server.
        QCOMPARE(single(*m_engine, QStringLiteral("SELECT date('now','localtime')")).toString(), today);
    }

    void turkishLikeFoldsEveryLetter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QVariant>("matches");
        QTest::newRow("Turkish dotless capital") << "Yıldırım" << "YIL%" << QVariant(qint64(1));
        QTest::newRow("general I/i") << "WILLIAM" << "william" << QVariant(qint64(1));
        QTest::newRow("Ü and Ö") << "MÜLLER ÖZ" << "%müll%öz" << QVariant(qint64(1));
        QTest::newRow("dotted capital İ") << "İstanbul" << "ist%" << QVariant(qint64(1));
        QTest::newRow("different letter") << "Çağrı" << "cagri" << QVariant(qint64(0));
        QTest::newRow("NULL text") << QString() << "%" << QVariant();
    }
    void turkishLikeFoldsEveryLetter()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(QVariant, matches);
        // Neither WHEN holds for a NULL condition, so the CASE yields 1, 0 or NULL and keeps a
        // NULL text apart from a failed match. The casts give both parameters the text type.
        const QVariant actual =
            single(*m_engine,
                   QStringLiteral("SELECT CASE WHEN %1 THEN 1 WHEN NOT %1 THEN 0 END")
                       .arg(m_engine->dialect().turkishLike(QStringLiteral("CAST(:t AS text)"), QStringLiteral("CAST(:p AS text)"))),
                   {{QStringLiteral("t"), text.isNull() ? QVariant() : QVariant(text)}, {QStringLiteral("p"), pattern}});
        QCOMPARE(actual, matches);
    }

    // The server's Turkish order is the program's own: the collator the embedded register
    // registers (Turkish, case ignored) gives the same sequence.
    void turkishOrderIsTheProgramsOrder()
    {
        const QStringList names = {"Çağrı", "Cagri", "Çağla", "cemre", "Ilgaz", "ılık", "İnci", "irmak", "Şule", "Sude",
                                   "Ödül", "Onur", "Ümit", "Ufuk", "Zeynep", "ğ", "Ahmet", "ahmet b", "Ağaç", "Aç",
                                   "O'Brien", "Obrien", "Müller", "MUTLU", "Ayşe-Nur", "Ayşe Nur", "1. kat", "çiçek"};
        // COLLATE "C" makes the column's own order byte order, so the order seen can only come
        // from the dialect's Turkish collation.
        m_engine->executeScript(QStringLiteral("CREATE TEMP TABLE ADLAR (ID bigint, AD text COLLATE \"C\")"), false);
        for (int i = 0; i < names.size(); ++i)
            allRows(*m_engine, QStringLiteral("INSERT INTO ADLAR VALUES (:i, :a)"), {{QStringLiteral("i"), i}, {QStringLiteral("a"), names.at(i)}});
        QStringList server;
        // Ties under the Turkish collation are broken by ID, which is the name's position in the
        // list.
        for (const QVariant &row : allRows(*m_engine, QStringLiteral("SELECT AD FROM ADLAR ORDER BY AD ")
                                                          + m_engine->dialect().turkishCollation() + QStringLiteral(", ID")))
            server << row.toList().first().toString();

        QCollator collator(LanguageCollation::sortingLocale());
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        QStringList ours = names;
        // std::stable_sort keeps equal names in list order, the same tie-break the server gets
        // from ID; with case ignored, names that differ only in case count as equal.
        std::stable_sort(ours.begin(), ours.end(), [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
        QCOMPARE(server, ours);
    }

    // A script is split at the semicolons that end its statements, never at those inside a
    // function's dollar-quoted body, a text, a quoted name or a comment; the scalar min and max
    // take the embedded engine's reading of NULL.
    void scriptsKeepFunctionBodiesWhole()
    {
        // The table name "T;1", the comment lines and the text 'x;y' all hold semicolons that must
        // not split the script, and each function body, under $body$ or $$, holds semicolons of
        // its own.
        m_engine->executeScript(QStringLiteral(
            "CREATE TEMP TABLE \"T;1\" (A text); -- a comment; with a semicolon\n"
            "/* a block; comment */ INSERT INTO \"T;1\" VALUES ('x;y');\n"
            "CREATE OR REPLACE FUNCTION pg_temp.selvane_twice(t text) RETURNS text LANGUAGE plpgsql AS $body$\n"
            "DECLARE r text;\nBEGIN\n  r := t || ';' || t;\n  RETURN r;\nEND\n$body$;\n"
            "CREATE OR REPLACE FUNCTION pg_temp.selvane_once(t text) RETURNS text LANGUAGE sql AS $$ SELECT t; $$;"), false);
        // The body joins the text to itself with ';', so 'x;y' gives 'x;y;x;y', which also shows
        // the row was inserted whole.
        QCOMPARE(single(*m_engine, QStringLiteral("SELECT pg_temp.selvane_twice(A) FROM \"T;1\"")).toString(), QStringLiteral("x;y;x;y"));
        QCOMPARE(single(*m_engine, QStringLiteral("SELECT pg_temp.selvane_once('a')")).toString(), QStringLiteral("a"));
        // Two-argument min and max are scalar functions here, as in the embedded engine, and a
        // NULL among the arguments makes the result NULL.
        QCOMPARE(single(*m_engine, QStringLiteral("SELECT min(3, 2)")).toLongLong(), 2);
        QCOMPARE(single(*m_engine, QStringLiteral("SELECT max('b', 'a')")).toString(), QStringLiteral("b"));
        QVERIFY(single(*m_engine, QStringLiteral("SELECT max(1, NULL::int)")).isNull());
        QVERIFY(single(*m_engine, QStringLiteral("SELECT min(A, NULL) FROM \"T;1\"")).isNull());
        QCOMPARE(single(*m_engine, QStringLiteral("SELECT min(A, 'a') FROM \"T;1\"")).toString(), QStringLiteral("a"));
    }

    // A read of more rows than one batch walks the server's cursor: other statements and a
    // transaction of the program in between do not disturb it, and the cursors of statements
    // that are done or dropped are closed.
    void longReadsWalkACursor()
    {
        auto walking = m_engine->prepare(QStringLiteral("SELECT g, 'satır ' || g AS METIN FROM generate_series(1, :n) g ORDER BY g"));
        // Reads 4500 rows, first up to 2100 and later to the end.
        walking->bind(QStringLiteral("n"), 4500);
        QList<qint64> seen;
        while (seen.size() < 2100 && walking->step())
            seen << walking->columnValue(0, nullptr).toLongLong();
        // Another statement runs to completion while the walk is still open.
        QCOMPARE(single(*m_engine, QStringLiteral("SELECT count(*) FROM generate_series(1, 3000)")).toLongLong(), 3000);
        {
            // This statement is stepped once and then dropped at the end of the block, leaving an
            // unfinished read behind.
            auto dropped = m_engine->prepare(QStringLiteral("SELECT g FROM generate_series(1, 5000) g"));
            QVERIFY(dropped->step());
        }
        // A transaction that the program begins and rolls back in the middle of the walk.
        m_engine->executeScript(QStringLiteral("BEGIN"), false);
        QCOMPARE(single(*m_engine, QStringLiteral("SELECT count(*) FROM generate_series(1, 10)")).toLongLong(), 10);
        while (walking->step()) {
            seen << walking->columnValue(0, nullptr).toLongLong();
            // The column's name is still readable in the middle of the walk.
            QCOMPARE(walking->columnName(1), QStringLiteral("METIN"));
        }
        m_engine->executeScript(QStringLiteral("ROLLBACK"), false);
        QCOMPARE(seen.size(), 4500);
        // Every value from 1 to 4500 arrives once and in order, none lost or repeated across the
        // interruption.
        for (qsizetype i = 0; i < seen.size(); ++i)
            QCOMPARE(seen.at(i), qint64(i + 1));
        // The statement's own reset rewinds the read to its first row; walking.reset() below is
        // the smart pointer's and drops the statement.
        walking->reset();
        QVERIFY(walking->step());
        QCOMPARE(walking->columnValue(0, nullptr).toLongLong(), 1);
        walking.reset();
        // A read closes what the earlier ones left as it fetches: the next one counts its own
        // cursor and that of the read before it.
        QCOMPARE(single(*m_engine, QStringLiteral("SELECT 1")).toLongLong(), 1);
        QCOMPARE(single(*m_engine, QStringLiteral("SELECT count(*) FROM pg_cursors WHERE name LIKE 'selvane%'")).toLongLong(), 2);
    }
};

QTEST_GUILESS_MAIN(TestPgEngine)
#include "tst_pgengine.moc"
