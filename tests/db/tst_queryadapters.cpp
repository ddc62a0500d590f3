/*
 * Drives one Query through an edit made via the model, a post, an insert with cancel, a delete and
 * a close, and after each step checks the QueryTableModel's row count, cells, flags or dataChanged
 * signal.
 */
#include "DbFixture.h"
#include "db/Query.h"
#include "db/QueryTableModel.h"

#include <QSignalSpy>
#include <QtTest>

// The table model over a query, without a view: it follows the query's edits, inserts and
// deletions. Its view and the editors bound to a query are tested in tst_queryadapterwidgets.
class TestQueryAdapters : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::pinTurkishLocale(); }

    void modelFollowsEditsInsertsAndDeletes()
    {
        DbFixture f;
        Query q(&f.db);
        q.setSql("SELECT * FROM ODAEV ORDER BY IDODAEV");
        q.open();
        QueryTableModel model;
        model.setQuery(&q);
        model.clearColumns();
        // The two columns differ in the fourth value and the alignments; index(0,1), the IDODAEV
        // column, is the one then found not editable.
        model.addColumn({"ODAEVNO", "ODA", true, false, Qt::AlignLeft, Qt::AlignLeft});
        model.addColumn({"IDODAEV", "ID", true, true, Qt::AlignRight, Qt::AlignRight});
        QVERIFY(!(model.flags(model.index(0, 1)) & Qt::ItemIsEditable));
        while (model.canFetchMore(QModelIndex()))
            model.fetchMore(QModelIndex());
        // setData on model row 1 moves the query to that row (recNo 2, since recNo counts from 1)
        // and puts it in Edit without posting.
        QVERIFY(model.setData(model.index(1, 0), "202"));
        QCOMPARE(q.recNo(), 2);
        QCOMPARE(q.state(), Query::State::Edit);
        // The spy is made after setData, so it records only what post emits.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        q.post();
        QVERIFY(!changed.isEmpty());
        QCOMPARE(f.db.scalar("SELECT ODAEVNO FROM ODAEV WHERE IDODAEV=2").toString(), QString("202"));

        q.insert();
        // The row being typed shows at once as a fourth row, and cancel takes it away again.
        QCOMPARE(model.rowCount(), 4);
        q.cancel();
        QCOMPARE(model.rowCount(), 3);
        q.first();
        q.remove();
        // After deleting the first row, the row edited above is now row 0.
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.data(model.index(0, 0)).toString(), QString("202"));
        q.close();
        QCOMPARE(model.rowCount(), 0);
    }

};

QTEST_MAIN(TestQueryAdapters)
#include "tst_queryadapters.moc"
