// Moving qrt.db into an empty server register: every row with its key, the key sequences past
// every key ever given, the figures of both sides compared, qrt.db untouched; values the server
// cannot hold are named and nothing is copied.
#include "StartedRegister.h"
#include "TestSupport.h"
#include "ThrowawayCluster.h"

#include "db/AppError.h"
#include "db/Database.h"
#include "postgres/PgConnection.h"
#include "postgres/RegisterFileFromServer.h"
#include "postgres/ServerRegisterMove.h"

#include <QFile>
#include <QtTest>

#include <memory>

namespace {

// A register as the program builds it, with two facilities, rooms and stays that carry the edge
// values a real register holds: Turkish letters, an apostrophe, NULLs, an empty birth date,
// a departure without time, the largest TC number, a note with a tab, line breaks and
// backslashes, and a deleted last stay.
void fillRegister(Database &db)
{
    // Builds the register's tables and starting rows first, so the script below only adds the
    // test's own rows on top of them.
    testsupport::buildStartedRegister(db);
    // Keys follow insert order, as the later checks rely on: facilities 1 and 2, rooms 1 to 3 (101
    // and 102 in facility 1, A-1 in facility 2) and stays 1 to 4. Stay 4 is deleted straight away,
    // so MISAFIR ends with keys 1 to 3 while its counter has already given 4, and SILINENLER keeps
    // a row pointing at key 4.
    db.executeScript(QStringLiteral(
        "UPDATE AYAR SET AKBXMLDIZIN='/srv/akbs', SAKLAMASURESI=5;"
        "INSERT INTO TESISLER (TESISKODU,TESISBOLGE,TESISADI,TESISIL,TESISAKTIF) VALUES (12345,'P','Otel Çağlayan','İzmir',1);"
        "INSERT INTO TESISLER (TESISKODU,TESISBOLGE,TESISADI,TESISAKTIF) VALUES (678,'J','Pansiyon Şirin',0);"
        "INSERT INTO ODAEV (_IDTESISLER,ODAEVNO) VALUES (1,'101'),(1,'102'),(2,'A-1');"
        "INSERT INTO MISAFIR (_IDODAEV,KIMLIKTURU,KIMLIKSERINO,UYRUGU,TCNO,ADI,SOYADI,CINSIYET,MEDENIDURUM,DOGUMYERI,"
        "DOGUMTARIHI,IKAMETADRESI,GELISTARIH,GELISSAAT,AYRILISTARIH,AYRILISSAAT,NOTLAR) VALUES "
        "(1,'N','A12','TC',99999999998,'IŞIL','ÖZDEMİR','K','E','İstanbul','1980-02-29','Adres; satır','2026-12-10','14:30:00.000',NULL,NULL,NULL),"
        "(2,'P','X9','DEU',NULL,'Sean','O''Brien','E','B','Köln','','Str. 1','2026-12-12','09:00:00.000','2026-12-13',NULL,'not'),"
        "(3,'N','B7','TC',12345678901,'Ahmet','Yılmaz','E','B','Ankara','1990-01-01','x','2026-12-01','','2026-12-20','11:00:00.000','sekme' || char(9) || 'satır' || char(10) || 'ters\\bölü\\N' || char(13)),"
        "(3,'N','C1','TC',NULL,'Silinen','Kişi','E','B','Ankara','1990-01-01','x','2026-12-01','08:00:00.000',NULL,NULL,NULL);"
        "DELETE FROM MISAFIR WHERE ADI='Silinen';"
        "INSERT INTO BILDIRIMLER (TARIH,GUN,_IDTESISLER,TESISKODU,TESISBOLGE,DOSYA,KISISAYISI,EKSIKSAYISI,MD5,SONUC,GEC) "
        "VALUES ('2026-12-13 08:00:00.000','2026-12-13',1,12345,'P','a.xml',1,0,'d41d8cd98f00b204e9800998ecf8427e',1,0);"
        "INSERT INTO SILINENLER (_IDMISAFIR,TARIH,NEDEN) VALUES (4,'2026-12-13 09:00:00.000','S');"));
}

} // namespace

// Every case opens its own fresh server database on one cluster that lives for the whole run, so a
// move in one case never meets rows left by another.
class TestServerMove : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::ThrowawayCluster> m_cluster;
    // Only used to give each new database a distinct name.
    int m_databases = 0;

    // The pre-increment makes the first name "move1", then "move2" and so on. The returned string
    // goes straight to PgConnection as its target.
    QString newDatabase() { return m_cluster->createDatabase(QStringLiteral("move%1").arg(++m_databases)); }

private slots:
    void initTestCase()
    {
        m_cluster = std::make_unique<testsupport::ThrowawayCluster>();
        // The cluster reports a failed start through error() rather than by throwing, so this
        // check stops the run before any case tries to connect.
        QVERIFY2(m_cluster->error().isEmpty(), qPrintable(m_cluster->error()));
    }
    // Destroys the cluster once every case has run.
    void cleanupTestCase() { m_cluster.reset(); }

    void movesEveryRowWithItsKey()
    {
        // The register is filled and closed before hashing, so the final hash comparison shows
        // that the move itself left qrt.db byte for byte as it was.
        testsupport::ScopedWorkDir dir;
        const QString file = dir.filePath(QStringLiteral("qrt.db"));
        Database embedded;
        embedded.open(file);
        fillRegister(embedded);
        embedded.close();
        const QByteArray before = testsupport::fileMd5(file);

        embedded.open(file);
        PgConnection server(newDatabase());
        ServerRegisterMove move(embedded, server);
        // run returns the figures of each table on the embedded side. Each one is recomputed on
        // the server with serverFigures, and the checksums must match table by table.
        const QList<ServerRegisterMove::TableFigures> figures = move.run();
        // Only a lower bound on the number of tables is required.
        QVERIFY(figures.size() >= 11);
        for (const auto &table : figures)
            QCOMPARE(move.serverFigures(table.table).checksum, table.checksum);

        // Three stays remain because the deleted fourth is not carried over.
        QCOMPARE(server.scalar(QStringLiteral("SELECT count(*) FROM MISAFIR")), QVariant(qint64(3)));
        // In PostgreSQL, || with a NULL gives NULL, and string_agg skips NULLs. If the empty birth
        // date had become NULL, the "2:O'Brien:" entry would vanish instead of ending in a bare
        // colon. The apostrophe and the Turkish capitals must also come through unchanged.
        QCOMPARE(server.scalar(QStringLiteral("SELECT string_agg(IDMISAFIR || ':' || SOYADI || ':' || DOGUMTARIHI, ',' ORDER BY IDMISAFIR) FROM MISAFIR")),
                 QVariant(QStringLiteral("1:ÖZDEMİR:1980-02-29,2:O'Brien:,3:Yılmaz:1990-01-01")));
        // UYRUK rows come from the started register, not from fillRegister, so the expected count
        // is read from qrt.db rather than fixed.
        QCOMPARE(server.scalar(QStringLiteral("SELECT count(*) FROM UYRUK")),
                 QVariant(qint64(embedded.scalar(QStringLiteral("SELECT count(*) FROM UYRUK")).toLongLong())));
        QCOMPARE(server.scalar(QStringLiteral("SELECT AKBXMLDIZIN || SAKLAMASURESI FROM AYAR")), QVariant(QStringLiteral("/srv/akbs5")));
        // The deleted stay's number 4 is never given again; the next of each table follows its rows.
        QCOMPARE(server.scalar(QStringLiteral("INSERT INTO MISAFIR (_IDODAEV,KIMLIKTURU,KIMLIKSERINO,UYRUGU,ADI,SOYADI,CINSIYET,"
                                              "MEDENIDURUM,DOGUMYERI,DOGUMTARIHI,IKAMETADRESI,GELISTARIH) VALUES "
                                              "(1,'N','Z','TC','Yeni','Kayıt','E','B','x','2000-01-01','x','2026-12-13') RETURNING IDMISAFIR")),
                 QVariant(qint64(5)));
        // Three rooms were moved, so the room sequence must carry on at 4.
        QCOMPARE(server.scalar(QStringLiteral("INSERT INTO ODAEV (_IDTESISLER,ODAEVNO) VALUES (2,'A-2') RETURNING IDODAEV")),
                 QVariant(qint64(4)));
        // Closed before hashing so the comparison reads the file as it sits on disk.
        embedded.close();
        QCOMPARE(testsupport::fileMd5(file), before);
    }

    // A second move into the same server register would mix two registers: it is refused.
    void refusesAServerRegisterThatHoldsRows()
    {
        testsupport::ScopedWorkDir dir;
        Database embedded;
        embedded.open(dir.filePath(QStringLiteral("qrt.db")));
        fillRegister(embedded);
        PgConnection server(newDatabase());
        // The first move fills the server register, so the second must meet rows and throw an
        // AppError before copying anything.
        ServerRegisterMove(embedded, server).run();
        try {
            ServerRegisterMove(embedded, server).run();
            QFAIL("second move accepted");
        } catch (const AppError &error) {
            QVERIFY2(error.message().contains(QStringLiteral("boş değil")), qPrintable(error.message()));
        }
        // Still three stays shows that the refused move neither added nor duplicated rows.
        QCOMPARE(server.scalar(QStringLiteral("SELECT count(*) FROM MISAFIR")), QVariant(qint64(3)));
    }

    // The way back gives a register file with the same rows, keys and key counters as the one
    // moved, and never writes over an existing file.
    void writesTheServerRegisterBackIntoANewFile()
    {
        testsupport::ScopedWorkDir dir;
        Database original;
        original.open(dir.filePath(QStringLiteral("qrt.db")));
        fillRegister(original);
        PgConnection server(newDatabase());
        const QList<ServerRegisterMove::TableFigures> moved = ServerRegisterMove(original, server).run();

        const QString copy = dir.filePath(QStringLiteral("eve.db"));
        // Writes the server register into a new file and returns that side's figures.
        const QList<ServerRegisterMove::TableFigures> back = RegisterFileFromServer(server, copy).run();
        // Masks out the owner and user read and write bits. Any group or other permission left on
        // the new file makes the result non-empty and fails the check.
        QCOMPARE(QFile::permissions(copy) & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
                 QFile::Permissions());
        Database home;
        home.open(copy);
        // Used here only to compute the new file's figures through embeddedFigures; run is never
        // called on it.
        ServerRegisterMove figures(home, server);
        for (const auto &table : moved) {
            QCOMPARE(figures.embeddedFigures(table.table).checksum, table.checksum);
            QCOMPARE(figures.embeddedFigures(table.table).rows, table.rows);
        }
        QCOMPARE(back.size(), moved.size());
        // The deleted stay's number is not given again, and the stays' triggers are back.
        home.execute(QStringLiteral("INSERT INTO MISAFIR (_IDODAEV,KIMLIKTURU,KIMLIKSERINO,UYRUGU,ADI,SOYADI,CINSIYET,MEDENIDURUM,"
                                    "DOGUMYERI,DOGUMTARIHI,IKAMETADRESI,GELISTARIH) VALUES "
                                    "(1,'N','Z','TC','Yeni','Kayıt','E','B','x','2000-01-01','x','2026-12-13')"));
        // A result of 5 rather than 4 (the highest kept key 3 plus one) shows that the file's key
        // counter was restored past the deleted stay.
        QCOMPARE(home.lastInsertRowId(), qint64(5));
        // Exactly one MISAFIRBILDIRIM row for the new stay shows the trigger fired once for the
        // insert.
        QCOMPARE(home.scalar(QStringLiteral("SELECT count(*) FROM MISAFIRBILDIRIM WHERE _IDMISAFIR=5")), QVariant(qint64(1)));
        home.close();

        // A second way back to the same name must throw and leave the existing file in place.
        QVERIFY_THROWS_EXCEPTION(AppError, RegisterFileFromServer(server, copy).run());
        QVERIFY(QFile::exists(copy));
    }

    // A move stopped half way (the window's "İptal") leaves the server register as it found it,
    // and a stopped way back leaves no file.
    void aStoppedCopyLeavesNothingBehind()
    {
        testsupport::ScopedWorkDir dir;
        Database embedded;
        embedded.open(dir.filePath(QStringLiteral("qrt.db")));
        fillRegister(embedded);
        PgConnection server(newDatabase());
        ServerRegisterMove move(embedded, server);
        QStringList steps;
        // Returning false from the hook stops the run with Stopped. Here every step is allowed
        // until one starting with the MISAFIR copy step arrives.
        move.setProgressHook([&](const ServerRegisterMove::Progress &progress) {
            steps << progress.step;
            return !progress.step.startsWith(QStringLiteral("MISAFIR kopyalanıyor"));
        });
        QVERIFY_THROWS_EXCEPTION(ServerRegisterMove::Stopped, move.run());
        // The stop came after other tables' steps had already been reported, so the server really
        // had rows to leave behind.
        QVERIFY(steps.contains(QStringLiteral("KIMLIKTURU kopyalanıyor")));
        // Every server table is empty again after the stop, and the facility count below confirms
        // it for TESISLER.
        QVERIFY(move.serverTablesWithRows().isEmpty());
        QCOMPARE(server.scalar(QStringLiteral("SELECT count(*) FROM TESISLER")), QVariant(qint64(0)));

        // An empty hook lets the same object run to the end. This also shows that the stopped run
        // left the server in a state the empty-register check accepts.
        move.setProgressHook({});
        move.run();
        QCOMPARE(move.serverTablesWithRows().contains(QStringLiteral("MISAFIR")), true);
        const QString copy = dir.filePath(QStringLiteral("eve.db"));
        RegisterFileFromServer back(server, copy);
        // Continues while done is below half of total. For example, with a total of 10 it runs
        // through done 4 and stops when done reaches 5.
        back.setProgressHook([](const ServerRegisterMove::Progress &progress) { return progress.done < progress.total / 2; });
        QVERIFY_THROWS_EXCEPTION(ServerRegisterMove::Stopped, back.run());
        QVERIFY(!QFile::exists(copy));
        // Neither the half-written file nor a SQLite journal beside it may remain.
        QVERIFY(!QFile::exists(copy + QStringLiteral("-journal")));
    }

    // The way back never writes through a link at the new file's name.
    void theWayBackRefusesALinkAtTheName()
    {
        testsupport::ScopedWorkDir dir;
        Database embedded;
        embedded.open(dir.filePath(QStringLiteral("qrt.db")));
        fillRegister(embedded);
        PgConnection server(newDatabase());
        ServerRegisterMove(embedded, server).run();
        const QString victim = dir.filePath(QStringLiteral("baskasinin.db"));
        QFile file(victim);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("dokunma");
        file.close();
        const QString link = dir.filePath(QStringLiteral("eve.db"));
        // eve.db is made a symbolic link to the other file before the way back is asked to write
        // there.
        QVERIFY(QFile::link(victim, link));
        QVERIFY_THROWS_EXCEPTION(AppError, RegisterFileFromServer(server, link).run());
        // The link itself is not replaced by a regular file.
        QVERIFY(QFileInfo(link).isSymLink());
        // The linked file still holds exactly the seven bytes written above.
        QCOMPARE(testsupport::fileMd5(victim), QCryptographicHash::hash("dokunma", QCryptographicHash::Md5).toHex());
    }

    // Each row puts one value into stay 2 that SQLite's loose column typing accepts but the
    // matching server column cannot hold. The reason column is a fragment that must appear in the
    // reported reason.
    void namesValuesTheServerCannotHold_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("reason");
        QTest::newRow("text in an integer column") << "TCNO" << "'12A'" << "tamsayı";
        QTest::newRow("fraction in an integer column") << "NUFUSCILT" << "1.5" << "tamsayı";
        QTest::newRow("number in a date column") << "DOGUMTARIHI" << "19800101" << "sayı";
        QTest::newRow("binary in a text column") << "ADI" << "X'00FF'" << "ikili";
        // char(0) places a NUL byte between two letters inside one text value.
        QTest::newRow("NUL inside a text") << "NOTLAR" << "'a' || char(0) || 'b'" << "NUL";
        QTest::newRow("bytes that are no UTF-8") << "SOYADI" << "CAST(X'C328' AS TEXT)" << "UTF-8";
    }
    void namesValuesTheServerCannotHold()
    {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, reason);
        testsupport::ScopedWorkDir dir;
        Database embedded;
        embedded.open(dir.filePath(QStringLiteral("qrt.db")));
        fillRegister(embedded);
        // The value is spliced into the SQL as an expression. That is why the data rows give
        // quoted text, X'' blobs and casts rather than plain values.
        embedded.execute(QStringLiteral("UPDATE MISAFIR SET %1=%2 WHERE IDMISAFIR=2").arg(column, value));
        PgConnection server(newDatabase());
        ServerRegisterMove move(embedded, server);
        // unfitValues inspects the embedded rows without running the move, and must find exactly
        // the one planted value with its table, key and column.
        const QList<ServerRegisterMove::UnfitValue> unfit = move.unfitValues();
        QCOMPARE(unfit.size(), 1);
        QCOMPARE(unfit.first().table, QStringLiteral("MISAFIR"));
        QCOMPARE(unfit.first().key, qint64(2));
        QCOMPARE(unfit.first().column, column);
        QVERIFY2(unfit.first().reason.contains(reason), qPrintable(unfit.first().reason));
        try {
            move.run();
            QFAIL("move ran");
        } catch (const AppError &error) {
            // The refusal message names the table, the key and the column together, in the form
            // "MISAFIR 2, TCNO".
            QVERIFY2(error.message().contains(QStringLiteral("MISAFIR 2, %1").arg(column)), qPrintable(error.message()));
        }
        // No facility rows on the server shows that the check ran before any table was copied.
        QCOMPARE(server.scalar(QStringLiteral("SELECT count(*) FROM TESISLER")), QVariant(qint64(0)));
    }
};

// Runs the tests without a GUI application. The moc include that follows is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestServerMove)
#include "tst_servermove.moc"
