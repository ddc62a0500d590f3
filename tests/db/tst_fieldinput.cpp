/*
 * Checks what happens to values set on fields of an open Query on fixture data. Times typed in
 * several common forms are stored in one form with seconds and milliseconds. Times that cannot be
 * read are refused with a Turkish message and leave the field as it was. Texts longer than a
 * VARCHAR or CHAR column are refused with a message naming the field, its size and the typed
 * length, counted in characters. Each row uses a fresh DbFixture and follows the same order: open,
 * edit, set, post, then read back.
 */
#include "DbFixture.h"
#include "db/AppError.h"
#include "db/Field.h"
#include "db/Query.h"

#include <QtTest>

// What an operator types reaches the register as a valid value of its column, or is refused
// with a Turkish message: times in the ways people write them, texts no longer than the column.
class TestFieldInput : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::pinTurkishLocale(); }

    void timesAreTakenAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // The stored form is HH:MM:SS.zzz, so "9:30" becomes "09:30:00.000".
        QTest::newRow("one hour digit") << "9:30" << "09:30:00.000";
        QTest::newRow("dot between") << "9.30" << "09:30:00.000";
        QTest::newRow("two hour digits") << "09:30" << "09:30:00.000";
        QTest::newRow("with seconds") << "09:30:15" << "09:30:15.000";
        QTest::newRow("dots with seconds") << "9.30.15" << "09:30:15.000";
        // A value already in the stored form is kept exactly.
        QTest::newRow("stored form") << "23:59:59.999" << "23:59:59.999";
        QTest::newRow("midnight") << "0:00" << "00:00:00.000";
        // Blanks around the time are dropped before reading it.
        QTest::newRow("blanks around") << " 7:05 " << "07:05:00.000";
    }

    void timesAreTakenAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        DbFixture f;
        Query q(&f.db);
        q.setSql("SELECT * FROM MISAFIR WHERE IDMISAFIR=2");
        q.open();
        q.edit();
        q.fieldByName("GELISSAAT").setAsString(typed);
        q.post();
        // Read straight from the database, so the check covers what post wrote and not just the
        // field's buffer.
        QCOMPARE(f.db.scalar("SELECT GELISSAAT FROM MISAFIR WHERE IDMISAFIR=2").toString(), stored);
    }

    void unreadableTimesAreRefusedInTurkish_data()
    {
        QTest::addColumn<QString>("typed");
        // Hours run 0 to 23.
        QTest::newRow("no such hour") << "24:00";
        QTest::newRow("no such minute") << "9:60";
        // One hour digit is allowed, but the minutes need two.
        QTest::newRow("one minute digit") << "9:3";
        // Only a colon or a dot separates the parts.
        QTest::newRow("comma") << "9,30";
        // Without a separator the parts cannot be told apart.
        QTest::newRow("digits only") << "930";
        QTest::newRow("three hour digits") << "109:30";
        QTest::newRow("words") << "dokuz";
    }

    void unreadableTimesAreRefusedInTurkish()
    {
        QFETCH(QString, typed);
        DbFixture f;
        Query q(&f.db);
        q.setSql("SELECT * FROM MISAFIR WHERE IDMISAFIR=1");
        q.open();
        q.edit();
        try {
            q.fieldByName("GELISSAAT").setAsString(typed);
            QFAIL("the time was taken");
        } catch (const AppError &error) {
            // The refusal repeats the typed text inside both halves of the message.
            QCOMPARE(error.message(), QString("'%1' geçerli bir saat değil ('%1' is not a valid time)").arg(typed));
        }
        // The field still shows row 1's value from before the edit.
        QCOMPARE(q.fieldByName("GELISSAAT").asString(), QString("09:05:00"));
    }

    // VARCHAR(n) and CHAR(n) hold at most n characters; a longer text never reaches the row.
    void textsLongerThanTheColumnAreRefused_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // ODAEVNO holds 15 characters, so 16 are one too many.
        QTest::newRow("room number of 16")
            << "SELECT * FROM ODAEV WHERE IDODAEV=1" << "ODAEVNO" << QString(16, '1')
            << "ODAEVNO alanı en çok 15 karakter alabilir, 16 karakter yazıldı";
        QTest::newRow("room number of 26")
            << "SELECT * FROM ODAEV WHERE IDODAEV=1" << "ODAEVNO" << QString(26, '2')
            << "ODAEVNO alanı en çok 15 karakter alabilir, 26 karakter yazıldı";
        // CINSIYET is a one-character column.
        QTest::newRow("fixed length of one") << "SELECT * FROM MISAFIR WHERE IDMISAFIR=1" << "CINSIYET" << "EK"
                                             << "CINSIYET alanı en çok 1 karakter alabilir, 2 karakter yazıldı";
        // Sixteen Turkish letters take more bytes than that in UTF-8 but count as 16.
        QTest::newRow("Turkish letters count once") << "SELECT * FROM ODAEV WHERE IDODAEV=1" << "ODAEVNO"
                                                    << "ĞÜŞİÖÇığüşiöçĞÜŞ"
                                                    << "ODAEVNO alanı en çok 15 karakter alabilir, 16 karakter yazıldı";
        // An empty message means the value must be taken with no refusal.
        QTest::newRow("exactly the size") << "SELECT * FROM ODAEV WHERE IDODAEV=1" << "ODAEVNO" << "ĞÜŞİÖÇığüşiöçĞÜ"
                                          << "";
        // The size comes from the base table's ODAEVNO even when the query also joins TESISLER.
        QTest::newRow("joined query, base column") << "SELECT ODAEV.*, TESISADI FROM ODAEV LEFT JOIN TESISLER ON "
                                                      "ODAEV._IDTESISLER=TESISLER.IDTESISLER WHERE IDODAEV=1"
                                                   << "ODAEVNO" << QString(20, 'x')
                                                   << "ODAEVNO alanı en çok 15 karakter alabilir, 20 karakter yazıldı";
    }

    void textsLongerThanTheColumnAreRefused()
    {
        QFETCH(QString, sql);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        DbFixture f;
        Query q(&f.db);
        q.setSql(sql);
        q.open();
        // Taken before edit, so a refused value can be compared with the original.
        const QString before = q.fieldByName(field).asString();
        q.edit();
        QString refusal;
        try {
            q.fieldByName(field).setValue(text);
        } catch (const AppError &error) {
            refusal = error.message();
        }
        // When the text fits, refusal stays empty and matches the empty message.
        QCOMPARE(refusal, message);
        // Posting after a refusal must write the old value and not the long text.
        q.post();
        QCOMPARE(q.fieldByName(field).asString(), message.isEmpty() ? text : before);
        // Checks across every row that no text longer than its column reached the table.
        QVERIFY(f.count("SELECT MAX(LENGTH(ODAEVNO)) FROM ODAEV") <= 15);
        QVERIFY(f.count("SELECT MAX(LENGTH(CINSIYET)) FROM MISAFIR") <= 1);
    }
};

QTEST_MAIN(TestFieldInput)
#include "tst_fieldinput.moc"
