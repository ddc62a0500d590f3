/*
 * Shows a Query in a QTableView through QueryTableModel and binds line edits, a check box and a
 * combo box to its fields with EditorBinding. The checks cover rows read only as the view scrolls
 * or fetches, field values flowing into editors on every move, keys typed into an editor becoming
 * edits of the query, and the dataChange signal naming the changed field.
 */
#include "DbFixture.h"
#include "controls/EditorBinding.h"
#include "db/Query.h"
#include "db/QueryTableModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

// A query shown in a table view, read as the view needs the rows, and in editors bound to its
// fields, typed into as the operator types.
class TestQueryAdapterWidgets : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::pinTurkishLocale(); }

    void modelShowsRowsAsTheViewNeedsThem()
    {
        DbFixture f;
        // Adds 20000 rows so that reading the whole table for the first screen would show in the
        // row count.
        f.db.executeScript("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<20000)"
                           " INSERT INTO ODAEV(_IDTESISLER,ODAEVNO) SELECT 2, i FROM n;");
        Query q(&f.db);
        q.setSql("SELECT * FROM ODAEV ORDER BY IDODAEV");
        q.open();
        q.fieldByName("ODAEVNO").setDisplayLabel("ODA/EV NO");
        QueryTableModel model;
        model.setQuery(&q);
        QTableView view;
        view.setModel(&model);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(model.rowCount() < 1000); // the first screen does not read the table
        // With no columns added, the model shows every ODAEV field; index 2 is ODAEVNO, whose
        // header takes the display label.
        QCOMPARE(model.columnCount(), 3);
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QString("ODA/EV NO"));
        QCOMPARE(model.data(model.index(0, 2)).toString(), QString("101"));
        // Column 0 is the numeric id and is aligned right.
        QCOMPARE(model.data(model.index(0, 0), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight,
                 Qt::AlignRight);
        while (model.canFetchMore(QModelIndex()))
            model.fetchMore(QModelIndex());
        // 20000 added plus 3 seeded gives 20003; the query has loaded just as many, so the model
        // reads its rows through the query.
        QCOMPARE(model.rowCount(), 20003);
        QCOMPARE(q.loadedCount(), 20003);
    }

    void bindingShowsTheRecordAndTypingEdits()
    {
        DbFixture f;
        Query q(&f.db);
        q.setSql("SELECT * FROM TESISLER ORDER BY IDTESISLER");
        q.open();
        QWidget window;
        auto *name = new QLineEdit(&window);
        auto *active = new QCheckBox(&window);
        auto *code = new QComboBox(&window);
        // The binding picks the item whose data equals TESISKODU: 1234 selects index 0, and 99
        // selects index 1 on the next row.
        code->addItem("Bir", 1234);
        code->addItem("Doksan dokuz", 99);
        EditorBinding binding;
        QList<Field *> changes;
        connect(&binding, &EditorBinding::dataChange, &binding, [&](Field *field) { changes << field; });
        binding.setQuery(&q);
        binding.bind(name, "TESISADI");
        binding.bind(active, "TESISAKTIF");
        binding.bind(code, "TESISKODU");
        QCOMPARE(name->text(), QString("Otel Güneş"));
        QVERIFY(active->isChecked());
        QCOMPARE(code->currentIndex(), 0);
        // editorFor finds a bound editor by field name in any case.
        QCOMPARE(binding.editorFor("tesisadi"), name);

        q.next();
        QCOMPARE(name->text(), QString("Pansiyon Çınar"));
        QCOMPARE(code->currentIndex(), 1);
        QVERIFY(changes.count() >= 1);
        QVERIFY(changes.last() == nullptr); // a move names no field

        window.show();
        name->setFocus();
        changes.clear();
        QCOMPARE(name->cursorPosition(), 0); // a long text is shown from its beginning
        // Moves the cursor to the end without selecting, so the typed keys add to the text.
        name->end(false);
        QTest::keyClicks(name, " x");
        // The first key typed puts the query in Edit, and dataChange then names the field that
        // changed.
        QCOMPARE(q.state(), Query::State::Edit);
        QCOMPARE(q.fieldByName("TESISADI").asString(), QString("Pansiyon Çınar x"));
        QCOMPARE(changes.last(), &q.fieldByName("TESISADI"));
        active->click();
        // Clicking the checked box clears it, so the field reads false; it is stored as 0, which
        // shows in the concatenated text.
        QCOMPARE(q.fieldByName("TESISAKTIF").asBoolean(), false);
        q.post();
        QCOMPARE(f.db.scalar("SELECT TESISADI||TESISAKTIF FROM TESISLER WHERE IDTESISLER=2").toString(),
                 QString("Pansiyon Çınar x0"));
        q.close();
        // Closing the query disables the bound editors.
        QVERIFY(!name->isEnabled());
    }

    void onlyTheEditorTypedIntoKeepsItsOwnText()
    {
        DbFixture f;
        Query q(&f.db);
        q.setSql("SELECT * FROM TESISLER ORDER BY IDTESISLER");
        q.open();
        QWidget window;
        auto *typed = new QLineEdit(&window);
        auto *mirror = new QLineEdit(&window);
        auto *other = new QLineEdit(&window);
        EditorBinding binding;
        binding.setQuery(&q);
        // Line edits are loaded with the cursor at the start: a reload while typing would show.
        binding.bind(typed, "TESISADI");
        // A second editor bound to the same field, to see whether values spread while the first
        // one is typed into.
        binding.bind(mirror, "TESISADI");
        binding.bind(other, "TESISKODU");
        window.show();
        other->setFocus(); // the keys reach the editor, the focus is elsewhere

        typed->end(false);
        QTest::keyClicks(typed, "xyz");
        // The typed editor keeps its own text and cursor, and the mirror receives the same value
        // through the field.
        QCOMPARE(typed->text(), QString("Otel Güneşxyz"));
        QCOMPARE(mirror->text(), QString("Otel Güneşxyz"));

        // A value the program writes shows even in the focused editor.
        q.fieldByName("TESISKODU").setValue(77);
        // A value set by code reaches the editor bound to that field even while it holds the
        // focus.
        QCOMPARE(other->text(), QString("77"));
    }
};

QTEST_MAIN(TestQueryAdapterWidgets)
#include "tst_queryadapterwidgets.moc"
