// The guest entry's rules outside its window: when a new row counts as the operator's, and how a
// time still being typed is taken before a save.
#include "TestSupport.h"
#include "db/AppError.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "guestentry/TimeEntryText.h"
#include "guestentry/UntouchedNewRow.h"

#include <QtTest>

namespace {

// A guest query whose new rows get the arrival time as their default, watched the way the entry
// window watches it.
struct EntryRow {
    testsupport::ScopedWorkDir dir;
    Database db;
    Query guests{&db};
    UntouchedNewRow newRow;

    EntryRow()
    {
        db.open("qrt.db");
        db.executeScript("CREATE TABLE MISAFIR(IDMISAFIR INTEGER PRIMARY KEY AUTOINCREMENT, ADI VARCHAR(80),"
                         " GELISSAAT TIME);"
                         "INSERT INTO MISAFIR(ADI,GELISSAAT) VALUES('Ayşe','09:05:00.000');");
        guests.setSql("SELECT * FROM MISAFIR ORDER BY IDMISAFIR");
        guests.onNewRecord = [this](Query &query) {
            newRow.applyDefaults([&] { query.fieldByName("GELISSAAT").setValue(QTime(14, 30)); });
        };
        QObject::connect(&guests, &Query::fieldChanged, [this](Field *) { newRow.fieldChanged(); });
        QObject::connect(&guests, &Query::stateChanged, [this] { newRow.stateChanged(&guests); });
        QObject::connect(&guests, &Query::currentRowChanged, [this](int) { newRow.stateChanged(&guests); });
        guests.open();
    }
};

} // namespace

class TestGuestEntryRules : public QObject {
    Q_OBJECT
private slots:
    void timeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("readsAsTime");
        QTest::newRow("empty") << "" << true;
        QTest::newRow("hours and minutes") << "09:05" << true;
        QTest::newRow("with seconds") << "14:30:15" << true;
        QTest::newRow("with milliseconds") << "14:30:15.250" << true;
        QTest::newRow("hour past the day") << "25:00" << false;
        QTest::newRow("minute past the hour") << "12:60" << false;
        QTest::newRow("not a time") << "öğle" << false;
    }
    void timeText()
    {
        QFETCH(QString, text);
        QFETCH(bool, readsAsTime);
        QCOMPARE(TimeEntryText::readsAsTime(text), readsAsTime);

        // Before a save: text written as typed is left alone, other text meets the field's check.
        EntryRow r;
        r.guests.edit();
        Field &time = r.guests.fieldByName("GELISSAAT");
        const QVariant before = time.rawValue();
        if (readsAsTime) {
            TimeEntryText::commitBeforeSave(time, text);
            QCOMPARE(time.rawValue(), before);
        } else {
            QVERIFY_THROWS_EXCEPTION(AppError, TimeEntryText::commitBeforeSave(time, text));
        }
    }

    // What makes a row the operator's: only a new row that holds nothing but its defaults is not.
    void rowChanged_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<bool>("untouched");
        QTest::addColumn<bool>("changed");
        QTest::newRow("new row with its defaults only") << "insert" << true << false;
        QTest::newRow("new row with a name typed") << "insert,type" << false << true;
        QTest::newRow("new row given up") << "insert,cancel" << false << false;
        QTest::newRow("new row given up, then edited") << "insert,cancel,edit,type" << false << true;
        QTest::newRow("stored row opened for editing") << "edit" << false << false;
        QTest::newRow("stored row with a name typed") << "edit,type" << false << true;
        QTest::newRow("another query set after the defaults") << "insert,forget" << false << false;
    }
    void rowChanged()
    {
        QFETCH(QString, steps);
        QFETCH(bool, untouched);
        QFETCH(bool, changed);
        EntryRow r;
        for (const QString &step : steps.split(',')) {
            if (step == "insert")
                r.guests.insert();
            else if (step == "edit")
                r.guests.edit();
            else if (step == "cancel")
                r.guests.cancel();
            else if (step == "type")
                r.guests.fieldByName("ADI").setValue("Mehmet");
            else if (step == "forget")
                r.newRow.forget();
        }
        QCOMPARE(r.newRow.isUntouched(), untouched);
        QCOMPARE(r.newRow.rowChanged(&r.guests), changed);
    }

    void noQueryHoldsNoChange()
    {
        UntouchedNewRow newRow;
        newRow.stateChanged(nullptr);
        QVERIFY(!newRow.isUntouched());
        QVERIFY(!newRow.rowChanged(nullptr));
    }
};

QTEST_GUILESS_MAIN(TestGuestEntryRules)
#include "tst_guestentryrules.moc"
