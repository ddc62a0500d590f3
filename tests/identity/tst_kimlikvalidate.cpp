// The guest-row rules on a real guest query over a fresh qrt.db: the messages and fields that
// isvalid reports, the required-field list and isfieldneed, and the TC-number check.
#include "TestSupport.h"
#include "data/CreationScript.h"
#include "db/AppError.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "identity/EKimlikRowHata.h"
#include "identity/KimlikNo.h"
#include "identity/TKimlikRowValidate.h"

#include <QtTest>

namespace {

// A complete stay of a Turkish citizen; every other column is NULL.
QVariantMap citizenRow()
{
    // The values are strings, so startNewRow types them through setAsString, as an editor would.
    // The TC number is the worked example that passes the check-digit rule.
    return {
        {"_IDODAEV", 1},
        {"KIMLIKTURU", "N"},
        {"KIMLIKSERINO", "A12345"},
        {"UYRUGU", "TC"},
        {"TCNO", "10000000146"},
        {"ADI", "Ayşe"},
        {"SOYADI", "Yılmaz"},
        {"BABAADI", "Mehmet"},
        {"ANAADI", "Fatma"},
        {"CINSIYET", "K"},
        {"MEDENIDURUM", "E"},
        {"DOGUMYERI", "İzmir"},
        {"DOGUMTARIHI", "1980-02-29"},
        {"IKAMETADRESI", "Alsancak Mah. 1453 Sok. No:5"},
        {"GELISTARIH", "2026-12-10"},
        {"GELISSAAT", "14:30:00.000"},
    };
}

// A complete stay of a German guest: no TC number, no mother's name.
QVariantMap foreignRow()
{
    // The citizen row is reused with a passport, a German nationality, and no TCNO or ANAADI,
    // because those columns must be empty for a foreign guest.
    QVariantMap row = citizenRow();
    row["KIMLIKTURU"] = "P";
    row["UYRUGU"] = "DEU";
    row.remove("TCNO");
    row.remove("ANAADI");
    return row;
}

// The row is taken by value, so the caller's map is left alone. Each override replaces or adds a
// key.
QVariantMap merged(QVariantMap row, const QVariantMap &overrides)
{
    for (auto it = overrides.cbegin(); it != overrides.cend(); ++it)
        row[it.key()] = it.value();
    return row;
}

// A fresh database built by the creation script, with the guest query the guest list uses.
struct GuestDb {
    testsupport::ScopedWorkDir dir;
    Database db;
    Query query{&db};

    GuestDb()
    {
        db.open("qrt.db");
        // Durability of a throw-away file is not under test; without a flush per statement the
        // creation script runs in milliseconds instead of seconds.
        db.executeScript("PRAGMA synchronous=OFF;");
        // The creation script builds the real tables, including MISAFIR. The query is only given
        // its SQL here and is opened by whoever uses it.
        db.executeScript(creationScriptText(), true);
        query.setSql("SELECT * FROM MISAFIR ORDER BY IDMISAFIR");
    }

    // Opens the query and starts a new row with these values, typed in as an editor does (a
    // text through setAsString); a null QVariant leaves the column NULL.
    void startNewRow(const QVariantMap &values)
    {
        query.open();
        query.insert();
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            Field &field = query.fieldByName(it.key());
            // Only strings go through setAsString, as typed text. Other values, such as the
            // integer NUFUS columns, are set directly.
            if (it.value().typeId() == QMetaType::QString)
                field.setAsString(it.value().toString());
            else
                field.setValue(it.value());
        }
    }

    // Writes a row straight into the file, the way another program could have left it.
    void storeRow(const QVariantMap &values)
    {
        QStringList columns, params;
        QVariantMap bound;
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            columns << it.key();
            // Values are bound as named parameters :p0, :p1 and so on, in key order. Text that
            // would not parse as the column's type, such as "1234567890a" in TCNO, is stored as
            // given.
            const QString param = "p" + QString::number(params.size());
            params << ":" + param;
            bound[param] = it.value();
        }
        db.execute(QString("INSERT INTO MISAFIR(%1) VALUES(%2)").arg(columns.join(','), params.join(',')), bound);
    }

    // A pointer is returned so that it can be compared with LastErrorField.
    Field *field(const char *name) { return &query.fieldByName(name); }
};

// The labels and messages as the operator reads them.
const QList<QPair<const char *, const char *>> kAlwaysRequired = {
    {"KIMLIKTURU", "Kimlik türü"}, {"KIMLIKSERINO", "Kimlik serino"}, {"UYRUGU", "Uyruk"},
    {"ADI", "Adı"}, {"SOYADI", "Soyadı"}, {"BABAADI", "Baba adı"}, {"DOGUMYERI", "Doğumyeri"},
    {"DOGUMTARIHI", "Doğum tarihi"}, {"CINSIYET", "Cinsiyet"}, {"MEDENIDURUM", "Medeni durum"},
    {"IKAMETADRESI", "İkamet adresi"}, {"GELISTARIH", "Geliş tarihi"}, {"GELISSAAT", "Geliş saat"},
};

// Each field that a foreign guest must leave empty is listed with its message. The list is in
// table order, which decides the message when several of these fields are filled.
const QList<QPair<const char *, const char *>> kForeignMustBeEmpty = {
    {"TCNO", "Tc No Boş Olmalı."},
    {"NUFUSKAYITIL", "Nüfus il boş Olmalı."},
    {"NUFUSKAYITILCE", "Nüfus ilçe boş Olmalı."},
    {"NUFUSKAYITMAH", "Nüfus mah boş Olmalı."},
    {"NUFUSCILT", "Nüfus cilt boş Olmalı."},
    {"NUFUSAILESIRANO", "Nüfus aile sirano boş Olmalı."},
    {"NUFUSSIRANO", "Nüfus sirano boş Olmalı."},
};

QStringList labelsOf(const TKimlikRowValidate &validator)
{
    QStringList labels;
    for (const auto &entry : validator.ReqFieldList())
        labels << entry.label;
    return labels;
}

} // namespace

class TestKimlikValidate : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::pinTurkishLocale(); }

    void isvalidReportsTheFirstFailure_data()
    {
        QTest::addColumn<QVariantMap>("row");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("field");

        const QVariantMap citizen = citizenRow();
        const QVariantMap foreign = foreignRow();
        QTest::addRow("complete citizen") << citizen << "" << "";
        QTest::addRow("complete foreign guest") << foreign << "" << "";

        // Each always-required field is made NULL for both a citizen and a foreign guest. The
        // expected message is its label followed by " gereklidir.", and the reported field is that
        // field.
        for (const auto &[name, label] : kAlwaysRequired) {
            QTest::addRow("citizen without %s", name)
                << merged(citizen, {{name, QVariant()}}) << QString::fromUtf8(label) + " gereklidir." << name;
            QTest::addRow("foreign guest without %s", name)
                << merged(foreign, {{name, QVariant()}}) << QString::fromUtf8(label) + " gereklidir." << name;
        }
        // An empty text counts as missing, but the next row shows that a single blank does not.
        QTest::addRow("empty text is empty") << merged(citizen, {{"ADI", ""}}) << "Adı gereklidir." << "ADI";
        QTest::addRow("a blank is content") << merged(citizen, {{"ADI", " "}, {"SOYADI", " "}}) << "" << "";
        // Three fields are missing, and the first in table order is reported. That is KIMLIKTURU,
        // although GELISSAAT and ADI are also NULL.
        QTest::addRow("required fields in table order")
            << merged(citizen, {{"GELISSAAT", QVariant()}, {"ADI", QVariant()}, {"KIMLIKTURU", QVariant()}})
            << "Kimlik türü gereklidir." << "KIMLIKTURU";

        // Nationality decides between the citizen and the foreign-guest rules.
        QTest::addRow("lower-case tc is a citizen")
            << merged(citizen, {{"UYRUGU", "tc"}, {"TCNO", "1000000014"}}) << "Tc No Eksik." << "TCNO";
        // Nationality matches "TC" in any case, so "Tc" brings in the citizen rule that ANAADI is
        // required.
        QTest::addRow("mixed-case Tc is a citizen")
            << merged(citizen, {{"UYRUGU", "Tc"}, {"ANAADI", QVariant()}}) << "Ana adı gereklidir." << "ANAADI";
        // An empty nationality fails as required first, so neither the bad TCNO nor the NUFUSCILT
        // value is reached.
        QTest::addRow("empty nationality stops before the nationality rules")
            << merged(citizen, {{"UYRUGU", ""}, {"TCNO", "12345"}, {"NUFUSCILT", 3}}) << "Uyruk gereklidir." << "UYRUGU";
        // A trailing blank stops the nationality from matching. The citizen row is then checked as
        // foreign and refused for its TCNO.
        QTest::addRow("TC with a trailing blank is foreign")
            << merged(citizen, {{"UYRUGU", "TC "}}) << "Tc No Boş Olmalı." << "TCNO";

        QTest::addRow("citizen without TC number") << merged(citizen, {{"TCNO", QVariant()}}) << "Tc No gereklidir." << "TCNO";
        QTest::addRow("citizen without mother's name") << merged(citizen, {{"ANAADI", ""}}) << "Ana adı gereklidir." << "ANAADI";
        // A wrong digit count is reported as "Eksik", whereas a full-length number with a wrong
        // check digit gives "Hatalı".
        QTest::addRow("TC number of 10 digits") << merged(citizen, {{"TCNO", "1000000014"}}) << "Tc No Eksik." << "TCNO";
        QTest::addRow("TC number of 12 digits") << merged(citizen, {{"TCNO", "100000001460"}}) << "Tc No Eksik." << "TCNO";
        // The check digits of 0123456784 0 hold, but the number column drops the leading zero.
        QTest::addRow("TC number typed with a leading zero")
            << merged(citizen, {{"TCNO", "01234567840"}}) << "Tc No Eksik." << "TCNO";
        QTest::addRow("TC number with a wrong last digit")
            << merged(citizen, {{"TCNO", "10000000147"}}) << "Tc No Hatalı." << "TCNO";
        QTest::addRow("TC number with a wrong tenth digit")
            << merged(citizen, {{"TCNO", "10000000156"}}) << "Tc No Hatalı." << "TCNO";
        // A negative 7A-B still passes when the tenth digit is its remainder brought into 0..9;
        // see 19090909018 below.
        QTest::addRow("TC number whose 7A-B is negative")
            << merged(citizen, {{"TCNO", "19090909018"}}) << "" << "";
        // A citizen may carry the civil-registry data that a foreign guest must leave empty.
        QTest::addRow("citizen with the civil-registry data")
            << merged(citizen, {{"NUFUSKAYITIL", "İzmir"}, {"NUFUSKAYITILCE", "Konak"}, {"NUFUSKAYITMAH", "Alsancak"},
                                {"NUFUSCILT", 12}, {"NUFUSAILESIRANO", 34}, {"NUFUSSIRANO", 56}})
            << "" << "";

        for (const auto &[name, message] : kForeignMustBeEmpty) {
            // The NUFUSKAYIT columns get text and the other NUFUS columns get the number 15. TCNO
            // gets a valid number, so only its presence is refused.
            const QVariant value = QByteArray(name).startsWith("NUFUSKAYIT") ? QVariant("x") : QVariant(15);
            QTest::addRow("foreign guest with %s", name)
                << merged(foreign, {{name, name == QByteArray("TCNO") ? QVariant("10000000146") : value}})
                << QString::fromUtf8(message) << name;
        }
        // Both TCNO and NUFUSKAYITIL are filled, and TCNO's message is reported because it comes
        // first.
        QTest::addRow("foreign table order decides")
            << merged(foreign, {{"NUFUSKAYITIL", "İzmir"}, {"TCNO", "10000000146"}}) << "Tc No Boş Olmalı." << "TCNO";
        QTest::addRow("foreign guest with a blank province")
            << merged(foreign, {{"NUFUSKAYITIL", " "}}) << "Nüfus il boş Olmalı." << "NUFUSKAYITIL";

        // A departure date makes the departure time required, and that time is checked after the
        // rules above.
        QTest::addRow("departed without departure time")
            << merged(citizen, {{"AYRILISTARIH", "2026-12-12"}}) << "Ayrılış saat gereklidir." << "AYRILISSAAT";
        QTest::addRow("departed with departure time")
            << merged(citizen, {{"AYRILISTARIH", "2026-12-12"}, {"AYRILISSAAT", "11:00:00.000"}}) << "" << "";
        // A departure time without a date is accepted.
        QTest::addRow("departure time without departure date")
            << merged(foreign, {{"AYRILISSAAT", "11:00:00.000"}}) << "" << "";
    }

    // The check runs while a new row is being inserted, as it does before every save.
    void isvalidReportsTheFirstFailure()
    {
        QFETCH(QVariantMap, row);
        QFETCH(QString, message);
        QFETCH(QString, field);
        GuestDb g;
        g.startNewRow(row);
        TKimlikRowValidate validator;
        validator.Fields = &g.query;

        // isvalid returns true exactly when no message is expected. The failure's text and field
        // are then read back through LastErrorMsg and LastErrorField.
        QCOMPARE(validator.isvalid(), message.isEmpty());
        QCOMPARE(validator.LastErrorMsg(), message);
        // The reported field must be the query's own Field object for that name, or null when the
        // row passes.
        QCOMPARE(validator.LastErrorField(), field.isEmpty() ? nullptr : g.field(field.toLatin1()));
    }

    void isvalidOnABrowsedRowAndItsSuccessClearsTheLastFailure()
    {
        GuestDb g;
        // The stored TC number has a wrong last digit, so the row read back while browsing fails.
        g.storeRow(merged(citizenRow(), {{"TCNO", 10000000147ll}}));
        g.query.open();
        TKimlikRowValidate validator;
        validator.Fields = &g.query;
        QVERIFY(!validator.isvalid());
        QCOMPARE(validator.LastErrorMsg(), QString("Tc No Hatalı."));

        g.query.edit();
        g.query.fieldByName("TCNO").setAsString("10000000146");
        // A later successful check clears both the message and the field left by the earlier
        // failure.
        QVERIFY(validator.isvalid());
        QCOMPARE(validator.LastErrorMsg(), QString());
        QCOMPARE(validator.LastErrorField(), nullptr);
    }

    void emptyTableFailsOnlyWhileBrowsing()
    {
        GuestDb g;
        TKimlikRowValidate validator;
        validator.Fields = &g.query;
        g.query.open();
        // An open query with no rows fails with "Tablo boş" and no field, and so does a closed
        // query.
        QVERIFY(!validator.isvalid());
        QCOMPARE(validator.LastErrorMsg(), QString("Tablo boş"));
        QCOMPARE(validator.LastErrorField(), nullptr);

        g.query.close();
        QVERIFY(!validator.isvalid());
        QCOMPARE(validator.LastErrorMsg(), QString("Tablo boş"));

        g.query.open();
        g.query.insert(); // the new row of an empty table is checked like any row
        QVERIFY(!validator.isvalid());
        QCOMPARE(validator.LastErrorMsg(), QString("Kimlik türü gereklidir."));
        // On the inserted row of the empty table, the first required field is reported like on any
        // other row.
        QCOMPARE(validator.LastErrorField(), g.field("KIMLIKTURU"));
    }

    // Errors that are not rule failures come back with their own text and no field.
    void otherErrorsAreReportedNotThrown()
    {
        GuestDb g;
        // A TC number left as text in the file by other means cannot be read as a number.
        g.storeRow(merged(citizenRow(), {{"TCNO", "1234567890a"}}));
        g.query.open();
        TKimlikRowValidate validator;
        validator.Fields = &g.query;
        QVERIFY(!validator.isvalid());
        // The failed number conversion is reported as the error's own text instead of being thrown
        // out of isvalid.
        QCOMPARE(validator.LastErrorMsg(), QString("'1234567890a' geçerli bir tam sayı değil ('1234567890a' is not a valid integer value)"));
        QCOMPARE(validator.LastErrorField(), nullptr);

        Query partial(&g.db);
        // The query lacks KIMLIKTURU, so looking it up fails. isvalid reports this, while
        // buildReqFieldList throws AppError and leaves the list empty.
        partial.setSql("SELECT IDMISAFIR, ADI, UYRUGU, AYRILISTARIH FROM MISAFIR");
        partial.open();
        TKimlikRowValidate onPartial;
        onPartial.Fields = &partial;
        QVERIFY(!onPartial.isvalid());
        QCOMPARE(onPartial.LastErrorMsg(), QString("KIMLIKTURU alanı bulunamadı (Field 'KIMLIKTURU' not found)"));
        QCOMPARE(onPartial.LastErrorField(), nullptr);
        QVERIFY_THROWS_EXCEPTION(AppError, onPartial.buildReqFieldList());
        QVERIFY(onPartial.ReqFieldList().isEmpty());

        // With no row source set, isvalid still returns false with some message instead of
        // throwing.
        TKimlikRowValidate withoutSource;
        QVERIFY(!withoutSource.isvalid());
        QVERIFY(!withoutSource.LastErrorMsg().isEmpty());
    }

    // A row source that joins more columns is accepted, as the guest list's join is.
    void joinedRowSourceIsAccepted()
    {
        GuestDb g;
        g.db.execute("INSERT INTO TESISLER(TESISKODU,TESISBOLGE,TESISADI) VALUES(1234,'P','Otel Güneş')");
        g.db.execute("INSERT INTO ODAEV(_IDTESISLER,ODAEVNO) VALUES(1,'101')");
        g.storeRow(citizenRow());
        Query joined(&g.db);
        // Joined columns such as ODAEVNO and TESISADI are extra fields that the checks ignore.
        joined.setSql("SELECT MISAFIR.*, ODAEV.ODAEVNO, TESISLER.TESISADI FROM MISAFIR"
                      " INNER JOIN ODAEV ON ODAEV.IDODAEV=MISAFIR._IDODAEV"
                      " INNER JOIN TESISLER ON TESISLER.IDTESISLER=ODAEV._IDTESISLER");
        joined.open();
        TKimlikRowValidate validator;
        validator.Fields = &joined;
        QVERIFY2(validator.isvalid(), qPrintable(validator.LastErrorMsg()));
    }

    void requiredFieldListFollowsTheRow_data()
    {
        QTest::addColumn<QVariantMap>("row");
        QTest::addColumn<QStringList>("labels");
        QStringList always;
        for (const auto &[name, label] : kAlwaysRequired)
            always << QString::fromUtf8(label);
        // The first eleven labels run through "İkamet adresi". For a citizen, "Tc No" and "Ana
        // adı" come next, before the two arrival fields, making 15 labels against 13 for a foreign
        // guest.
        QStringList citizen = always.mid(0, 11) + QStringList{"Tc No", "Ana adı"} + always.mid(11);

        QTest::addRow("citizen staying") << citizenRow() << citizen;
        QTest::addRow("citizen departed")
            << merged(citizenRow(), {{"AYRILISTARIH", "2026-12-12"}}) << citizen + QStringList{"Ayrılış saat"};
        QTest::addRow("tc in lower case") << merged(citizenRow(), {{"UYRUGU", "tc"}}) << citizen;
        QTest::addRow("foreign guest staying") << foreignRow() << always;
        QTest::addRow("foreign guest departed")
            << merged(foreignRow(), {{"AYRILISTARIH", "2026-12-12"}}) << always + QStringList{"Ayrılış saat"};
        // An empty nationality is not a citizen, so the list holds only the 13 common labels.
        QTest::addRow("empty nationality is not a citizen") << merged(citizenRow(), {{"UYRUGU", ""}}) << always;
    }

    void requiredFieldListFollowsTheRow()
    {
        QFETCH(QVariantMap, row);
        QFETCH(QStringList, labels);
        GuestDb g;
        g.startNewRow(row);
        TKimlikRowValidate validator;
        validator.Fields = &g.query;
        validator.buildReqFieldList();
        QCOMPARE(labelsOf(validator), labels);
        for (const auto &entry : validator.ReqFieldList())
            QCOMPARE(entry.field->query(), &g.query);
        QCOMPARE(validator.ReqFieldList().first().field, g.field("KIMLIKTURU"));
    }

    void isfieldneedOnAnOpenQuery()
    {
        GuestDb g;
        // ANAADI is stored as an empty text, which counts as empty.
        g.storeRow(merged(citizenRow(), {{"ANAADI", ""}}));
        g.query.open();
        TKimlikRowValidate validator;
        validator.Fields = &g.query;
        // isfieldneed builds the list on its first call. It returns true only for a listed field
        // that is empty on the current row.
        QVERIFY(validator.isfieldneed(g.field("ANAADI")));       // listed and empty
        QVERIFY(!validator.isfieldneed(g.field("TCNO")));        // listed and filled
        QVERIFY(!validator.isfieldneed(g.field("NOTLAR")));      // not listed
        QVERIFY(!validator.isfieldneed(g.field("AYRILISSAAT"))); // no departure date
        QVERIFY(!validator.isfieldneed(nullptr));
        // The citizen row gives 15 entries; AYRILISSAAT is not among them because the row has no
        // departure date.
        QCOMPARE(validator.ReqFieldList().size(), 15);           // built by the first question

        g.query.edit();
        g.query.fieldByName("ANAADI").setAsString("Fatma");
        // Once the field is filled, it is no longer needed, although the list is unchanged.
        QVERIFY(!validator.isfieldneed(g.field("ANAADI")));
    }

    // Without rows to look at, every listed field is marked, whatever its value was.
    void isfieldneedOnAClosedQuery()
    {
        GuestDb g;
        g.storeRow(citizenRow());
        g.query.open();
        TKimlikRowValidate validator;
        validator.Fields = &g.query;
        validator.buildReqFieldList();
        QVERIFY(!validator.isfieldneed(g.field("ADI")));
        g.query.close();
        // On a closed query, every listed field is reported as needed whatever the stored row
        // held, and an unlisted field still is not.
        QVERIFY(validator.isfieldneed(g.field("ADI")));
        QVERIFY(validator.isfieldneed(g.field("TCNO")));
        QVERIFY(validator.isfieldneed(g.field("ANAADI")));
        QVERIFY(!validator.isfieldneed(g.field("NOTLAR")));

        // A list first built on the closed query sees no nationality: a foreign guest's list.
        TKimlikRowValidate fresh;
        fresh.Fields = &g.query;
        QVERIFY(fresh.isfieldneed(g.field("ADI")));
        QVERIFY(!fresh.isfieldneed(g.field("TCNO")));
        // Without a row, no nationality is seen, so the list has the 13 entries of a foreign guest
        // and TCNO is not in it.
        QCOMPARE(fresh.ReqFieldList().size(), 13);
    }

    // A list that has entries stays as built until it is rebuilt, even when the row changes.
    void listIsNotRebuiltWhileItHasEntries()
    {
        GuestDb g;
        g.startNewRow(merged(citizenRow(), {{"TCNO", QVariant()}, {"ANAADI", QVariant()}}));
        TKimlikRowValidate validator;
        validator.Fields = &g.query;
        validator.buildReqFieldList();

        // The nationality is changed after the citizen list was built. The list keeps its 15
        // entries, so TCNO and ANAADI still count as needed.
        g.query.fieldByName("UYRUGU").setAsString("DEU");
        QVERIFY(validator.isfieldneed(g.field("TCNO")));
        QVERIFY(validator.isfieldneed(g.field("ANAADI")));
        QVERIFY(!validator.isvalid());
        // isvalid still applies the citizen's required TCNO, even though the row now says foreign.
        QCOMPARE(validator.LastErrorMsg(), QString("Tc No gereklidir."));
        QCOMPARE(labelsOf(validator).size(), 15);

        // Rebuilding picks up the foreign nationality. The NULL TCNO and ANAADI are then allowed,
        // and the row passes.
        validator.buildReqFieldList();
        QVERIFY(!validator.isfieldneed(g.field("TCNO")));
        QVERIFY2(validator.isvalid(), qPrintable(validator.LastErrorMsg()));
    }

    void errorCarriesItsField()
    {
        GuestDb g;
        g.query.open();
        try {
            // EKimlikRowHata is caught as an AppError with its message, and a cast back recovers
            // the field it carries.
            throw EKimlikRowHata("Tc No Eksik.", g.field("TCNO"));
        } catch (const AppError &error) {
            QCOMPARE(error.message(), QString("Tc No Eksik."));
            QCOMPARE(dynamic_cast<const EKimlikRowHata &>(error).Field(), g.field("TCNO"));
        }
    }

    void tcKimlikNoGecerli_data()
    {
        QTest::addColumn<quint64>("number");
        QTest::addColumn<bool>("valid");
        // In 10000000146 the odd places of the first nine digits sum to 2 and the even places to
        // 0. 7·2−0 = 14 gives the tenth digit 4, and the first ten digits sum to 6, which is the
        // last digit.
        QTest::addRow("worked example") << quint64(10000000146) << true;
        QTest::addRow("worked example, last digit off") << quint64(10000000147) << false;
        QTest::addRow("worked example, tenth digit off") << quint64(10000000156) << false;
        QTest::addRow("digits 1 to 9") << quint64(12345678950) << true;
        QTest::addRow("digits 1 to 9, check digits swapped") << quint64(12345678905) << false;
        // In 19090909018, A = 1 and B = 36, so 7A−B = −29. The tenth digit 1 is −29 + 30, and the
        // first ten digits sum to 38, which gives the last digit 8.
        QTest::addRow("7A-B below zero") << quint64(19090909018) << true;
        // The same first nine digits with a tenth digit of 9 must be refused.
        QTest::addRow("7A-B below zero, truncated remainder") << quint64(19090909098) << false;
        QTest::addRow("10 digits") << quint64(1000000014) << false;
        // This is 01234567840 as a number: with the zero gone, only 10 digits remain.
        QTest::addRow("leading zero dropped by the number") << quint64(1234567840) << false;
        QTest::addRow("12 digits") << quint64(100000001460) << false;
        // The last eleven digits form a valid number, yet twelve digits are refused, so the whole
        // value is checked.
        QTest::addRow("12 digits ending in a valid number") << quint64(910000000146) << false;
        QTest::addRow("zero") << quint64(0) << false;
        // The largest quint64 has 20 digits and must be refused without overflowing.
        QTest::addRow("largest value") << std::numeric_limits<quint64>::max() << false;
    }

    void tcKimlikNoGecerli()
    {
        QFETCH(quint64, number);
        QFETCH(bool, valid);
        QCOMPARE(::tcKimlikNoGecerli(number), valid);
    }

    // Of the hundred endings of the worked example's nine digits exactly one passes.
    void onlyOneEndingPassesForNineDigits()
    {
        QList<int> passing;
        for (int ending = 0; ending < 100; ++ending) {
            // The ending is added to 100000001 × 100, which covers 10000000100 through
            // 10000000199. The two check digits are fixed by the first nine, so only 46 may pass.
            if (::tcKimlikNoGecerli(100000001ull * 100 + quint64(ending)))
                passing << ending;
        }
        QCOMPARE(passing, QList<int>{46});
    }
};

QTEST_MAIN(TestKimlikValidate)
#include "tst_kimlikvalidate.moc"
