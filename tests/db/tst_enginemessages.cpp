/*
 * Checks that error texts from the local database engine, the dataset layer and the server reach
 * the operator in Turkish, with the original text kept in parentheses after it, while texts that
 * are already Turkish or not recognised pass through unchanged. The data function lists pairs of
 * raw and expected text. The data-driven test checks each pair through
 * EngineMessageTranslation::operatorText and through AppError, which must give the same message,
 * keep the raw text, and not translate an already translated message a second time. A last test
 * raises two real errors from a freshly created database file and checks that they arrive
 * translated.
 */
#include "TestSupport.h"
#include "db/AppError.h"
#include "db/Database.h"
#include "db/EngineMessageTranslation.h"
#include "db/Query.h"

#include <QtTest>

// The operator reads Turkish; the engine's own words stay in parentheses for support.
class TestEngineMessages : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls initTestCase once, before any test function, so the pinned locale holds for
    // every row below.
    void initTestCase() { testsupport::pinTurkishLocale(); }

    void textsAreGivenInTurkish_data()
    {
        // The raw text as the engine or server reports it.
        QTest::addColumn<QString>("engine");
        // The exact text the operator should see; the original always ends it in parentheses.
        QTest::addColumn<QString>("shown");
        QTest::newRow("locked") << "database is locked"
                                << "Kayıt dosyası başka bir program tarafından kullanılıyor (database is locked)";
        QTest::newRow("not a database") << "file is not a database"
                                        << "Kayıt dosyası bir veritabanı değil ya da bozuk (file is not a database)";
        QTest::newRow("malformed") << "database disk image is malformed"
                                   << "Kayıt dosyası bozulmuş (database disk image is malformed)";
        QTest::newRow("read-only file") << "attempt to write a readonly database"
                                        << "Kayıt dosyası salt okunur, değişiklik yazılamadı (attempt to write a readonly database)";
        // Only the column part of "TABLE.COLUMN" is named, so TESISLER.TESISKODU gives TESISKODU.
        QTest::newRow("not null names the column")
            << "NOT NULL constraint failed: TESISLER.TESISKODU"
            << "TESISKODU alanı boş bırakılamaz (NOT NULL constraint failed: TESISLER.TESISKODU)";
        QTest::newRow("missing column") << "no such column: NOSUCH"
                                        << "Kayıt dosyasında NOSUCH sütunu yok (no such column: NOSUCH)";
        // The quoted token after "near" is carried into the Turkish part with its quotes.
        QTest::newRow("syntax") << "near \"FROM\": syntax error"
                                << "Sorgu metninde yazım hatası (\"FROM\" yakınında) (near \"FROM\": syntax error)";
        QTest::newRow("required field") << "Field '_IDODAEV' must have a value"
                                        << "_IDODAEV alanına bir değer girilmeli (Field '_IDODAEV' must have a value)";
        QTest::newRow("unknown field") << "Field 'KIMLIKTURU' not found"
                                       << "KIMLIKTURU alanı bulunamadı (Field 'KIMLIKTURU' not found)";
        // The quoted value is copied as it is, even when it is not a time at all.
        QTest::newRow("time") << "'9:3x' is not a valid time" << "'9:3x' geçerli bir saat değil ('9:3x' is not a valid time)";
        // Date and "date and time" expect different words, so the shorter phrase must not swallow
        // the longer one.
        QTest::newRow("date, not date and time") << "'10.12' is not a valid date"
                                                 << "'10.12' geçerli bir tarih değil ('10.12' is not a valid date)";
        // An empty quoted value still matches.
        QTest::newRow("date and time") << "'' is not a valid date and time"
                                       << "'' geçerli bir tarih ve saat değil ('' is not a valid date and time)";
        // The expected text keeps O'NEIL whole, so a quote inside the value must not end it.
        QTest::newRow("quote inside the value") << "'O'NEIL' is not a valid integer value"
                                                << "'O'NEIL' geçerli bir tam sayı değil ('O'NEIL' is not a valid integer value)";
        QTest::newRow("boolean") << "'belki' is not a valid boolean value"
                                 << "'belki' geçerli bir evet/hayır değeri değil ('belki' is not a valid boolean value)";
        QTest::newRow("closed list with its name") << "Cannot perform this operation on a closed dataset (post)"
                                                   << "Liste kapalıyken bu işlem yapılamaz (Cannot perform this operation on a closed dataset (post))";
        // The server's texts: the ones an operator can act on, then any other error it reports.
        QTest::newRow("server: duplicate key")
            << "ERROR:  duplicate key value violates unique constraint \"tesisler_pkey\"\nDETAIL:  Key (idtesisler)=(1) already exists."
            << "Bu değer başka bir kayıtta zaten var (ERROR:  duplicate key value violates unique constraint \"tesisler_pkey\"\nDETAIL:  Key (idtesisler)=(1) already exists.)";
        // The first quoted name, "adi", is the column; the relation name "misafir" is not used.
        QTest::newRow("server: not null names the column")
            << "ERROR:  null value in column \"adi\" of relation \"misafir\" violates not-null constraint"
            << "adi alanı boş bırakılamaz (ERROR:  null value in column \"adi\" of relation \"misafir\" violates not-null constraint)";
        QTest::newRow("server: lock held by another desk") << "ERROR:  canceling statement due to lock timeout"
                                                           << "Kayıt şu anda başka bir masada kullanımda (ERROR:  canceling statement due to lock timeout)";
        // Any server error not matched above gets the general server message, even when the server
        // writes in Turkish.
        QTest::newRow("server: any other error, in the server's language")
            << "HATA:  \"x\" sütunu mevcut değil\nLINE 1: SELECT x"
            << "Sunucudaki kayıt defteri bu işlemi yapamadı (HATA:  \"x\" sütunu mevcut değil\nLINE 1: SELECT x)";
        // Line breaks and tabs in the original are kept inside the parentheses.
        QTest::newRow("server: connection lost") << "server closed the connection unexpectedly\n\tThis probably means..."
                                                 << "Sunucuyla bağlantı kurulamadı ya da kesildi (server closed the connection unexpectedly\n\tThis probably means...)";
        QTest::newRow("server: refused") << "FATAL:  role \"masa\" does not exist"
                                         << "Sunucu bağlantıyı kabul etmedi (FATAL:  role \"masa\" does not exist)";
        // Our own Turkish texts and texts the table does not know pass unchanged.
        QTest::newRow("validator's own text") << "Tc No Eksik." << "Tc No Eksik.";
        // Unmatched English stays English, with no parentheses added.
        QTest::newRow("unknown English") << "something else happened" << "something else happened";
        // The text contains "database is locked" but is not translated, so a pattern must cover
        // the whole text.
        QTest::newRow("only the whole text matches") << "the database is locked now" << "the database is locked now";
    }

    void textsAreGivenInTurkish()
    {
        QFETCH(QString, engine);
        QFETCH(QString, shown);
        // Direct translation.
        QCOMPARE(EngineMessageTranslation::operatorText(engine), shown);
        // An error raised with the text carries the Turkish form and keeps the original.
        const AppError error(engine);
        // Building an AppError from the raw text gives the same message as operatorText.
        QCOMPARE(error.message(), shown);
        // The raw text stays available beside the translated one.
        QCOMPARE(error.originalText(), engine);
        // Passing a message on again does not translate it twice.
        QCOMPARE(AppError(error.message()).message(), shown);
    }

    // The engine's real texts reach the operator in Turkish.
    void engineErrorsArriveInTurkish()
    {
        testsupport::ScopedWorkDir dir;
        Database db;
        db.open("qrt.db");
        db.executeScript("CREATE TABLE T (ID INTEGER PRIMARY KEY, NAME VARCHAR(5) NOT NULL);");
        try {
            // ID is left out and gets a value from the INTEGER PRIMARY KEY, so only the NULL in
            // NAME fails.
            db.execute("INSERT INTO T (NAME) VALUES (NULL)");
            // Reached only if execute did not throw.
            QFAIL("no error");
        } catch (const AppError &error) {
            // The column name comes from the engine's own "T.NAME".
            QCOMPARE(error.message(), QString("NAME alanı boş bırakılamaz (NOT NULL constraint failed: T.NAME)"));
        }
        try {
            // The unknown column fails the query before any row is read.
            db.scalar("SELECT NOSUCH FROM T");
            QFAIL("no error");
        } catch (const AppError &error) {
            QCOMPARE(error.message(), QString("Kayıt dosyasında NOSUCH sütunu yok (no such column: NOSUCH)"));
        }
    }
};

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestEngineMessages)
#include "tst_enginemessages.moc"
