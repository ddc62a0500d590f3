// The filter grid over the guest list's own statement on a database built by the creation
// script: filter cells that stay on their columns and announce changes, ticks kept by key,
// title-click sorting of the loaded rows, Enter moving like Tab, and per-row colours.
#include "TestSupport.h"
#include "controls/FilterGrid.h"
#include "controls/FilterHeader.h"
#include "data/CreationScript.h"
#include "db/Database.h"
#include "db/ErrorSink.h"
#include "db/Field.h"
#include "db/Query.h"
#include "filter/GridFilter.h"

#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The statement carries three macros, &staticfilter, &filter and &having, which the fixture sets
// to "1" so every condition holds until the filter bar rewrites "filter". Its ORDER BY puts guests
// with a room first, then the highest id, so the five guests come out as ids 5 to 1.
const char *kGuestListSql =
    "SELECT * FROM MISAFIR LEFT JOIN ODAEV ON ODAEV.IDODAEV=MISAFIR._IDODAEV LEFT JOIN TESISLER ON "
    "TESISLER.IDTESISLER=ODAEV._IDTESISLER\nWHERE (&staticfilter) AND (&filter)\nGROUP BY IDMISAFIR\nHAVING "
    "(&having)\nORDER BY (CASE WHEN _IDODAEV IS NULL THEN 1 ELSE 0 END),IDMISAFIR DESC";

// Column numbers of the fixture's grid.
enum Column { Adi, Soyadi, Id, Cilt, Gelis, Adres, Dogumyeri, Missing, ColumnCount };

// Five guests, ids 1 to 5 and listed newest first, in a grid too wide for its window, with a
// hidden id column and a column whose field the query does not have. The grid's filter bar is
// bound to the windows' change handler.
struct GuestGrid {
    // Declared first, so it is built before db opens "qrt.db" and destroyed after every other
    // member, since members are destroyed in reverse order.
    testsupport::ScopedWorkDir dir;
    Database db;
    // Initialised from &db, so it relies on db being declared above it.
    Query query{&db};
    // Declared last, so it is destroyed before the query it shows.
    FilterGrid grid;

    // Any extra guests are added after the five named ones, with higher ids. The descending order
    // then pushes AHMET to the last row, which the not-yet-loaded tick test relies on.
    explicit GuestGrid(int extraGuests = 0)
    {
        db.open("qrt.db");
        db.executeScript(creationScriptText());
        // One facility and one room, so guests placed in room 1 find both LEFT JOIN rows and the
        // CASE in ORDER BY gives 0 for each.
        db.execute("INSERT INTO TESISLER (TESISKODU,TESISBOLGE,TESISADI) VALUES (1234,'P','Otel Çınar')");
        db.execute("INSERT INTO ODAEV (_IDTESISLER,ODAEVNO) VALUES (1,'101')");
        // Ids follow insertion: AHMET 1, MEHMET 2, ZEYNEP 3, ALI 4, AYSE 5. The volumes 3, 7, 12,
        // 5, 10 and the arrival dates are what the filter tests count on; for example ">5" keeps
        // MEHMET, ZEYNEP and AYSE.
        addGuest("AHMET", "CAN", 3, "2017-04-30");
        addGuest("MEHMET", "AKSOY", 7, "2017-05-01");
        addGuest("ZEYNEP", "EROL", 12, "2017-05-15");
        addGuest("ALI", "DEMIR", 5, "2017-05-31");
        addGuest("AYSE", "BAYRAK", 10, "2016-12-31");
        if (extraGuests > 0) {
            // The recursive CTE yields i from 1 to :count and inserts one identical guest per
            // value, each with no NUFUSCILT and an arrival of 2017-01-01.
            db.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<:count) "
                       "INSERT INTO MISAFIR (_IDODAEV,KIMLIKTURU,KIMLIKSERINO,UYRUGU,ADI,SOYADI,CINSIYET,"
                       "MEDENIDURUM,DOGUMYERI,DOGUMTARIHI,IKAMETADRESI,GELISTARIH) SELECT 1,'N','A1','TC','EK',"
                       "'MISAFIR','E','B','ANKARA','1980-01-01','ANKARA','2017-01-01' FROM n",
                       {{"count", extraGuests}});
        }
        query.setSql(QString::fromUtf8(kGuestListSql));
        // With each macro at "1", the WHERE and HAVING read "(1) AND (1)" before any filter.
        // clearFilters puts "filter" back to "1", as a later test checks.
        for (const char *macro : {"staticfilter", "filter", "having"})
            query.setMacro(macro, "1");
        // Fields must exist before fieldByName can set widths. The widths below make the columns
        // wider than the 500-pixel window, which gives the sideways scroll bar that
        // filterCellsFollowTheirColumns needs.
        query.prepareFields();
        query.fieldByName("ADI").setDisplayWidth(12);
        query.fieldByName("SOYADI").setDisplayWidth(12);
        query.fieldByName("IKAMETADRESI").setDisplayWidth(40);
        query.fieldByName("DOGUMYERI").setDisplayWidth(30);

        grid.setQuery(&query);
        grid.clearColumns();
        // The addColumn calls must follow the Column enum, because the tests address cells and
        // columns by its values. The id column is the only one whose two flags read false, true;
        // the header comment calls it hidden.
        grid.addColumn({"ADI", "ADI", true, false, Qt::AlignLeft, Qt::AlignLeft});
        grid.addColumn({"SOYADI", "SOYADI", true, false, Qt::AlignLeft, Qt::AlignLeft});
        grid.addColumn({"IDMISAFIR", "ID", false, true, Qt::AlignRight, Qt::AlignRight});
        grid.addColumn({"NUFUSCILT", "CİLT", true, false, Qt::AlignRight, Qt::AlignRight});
        grid.addColumn({"GELISTARIH", "GELİŞ", true, false, Qt::AlignLeft, Qt::AlignLeft});
        grid.addColumn({"IKAMETADRESI", "ADRES", true, false, Qt::AlignLeft, Qt::AlignLeft});
        grid.addColumn({"DOGUMYERI", "DOĞUM YERİ", true, false, Qt::AlignLeft, Qt::AlignLeft});
        // HESAPLANAN is not a field of the statement. It is the Missing column, which
        // filterColumns reports as no data field and which takes no sort mark.
        grid.addColumn({"HESAPLANAN", "HESAP", true, false, Qt::AlignLeft, Qt::AlignLeft});
        // With a key field, ticks are held by IDMISAFIR value and follow their guests through
        // re-runs.
        grid.setKeyFieldName("IDMISAFIR");
        grid.setReadOnly(true);
        // filtreDegisti gets the query, an empty Tmyfieldset and the columns in shown order. The
        // tests see its result in the query's "filter" macro and in the rows loaded.
        QObject::connect(&grid, &FilterGrid::filterChanged, &grid,
                         [this] { filtreDegisti(query, Tmyfieldset(), grid.filterColumns()); });
        // Opened only after the columns and the handler are set, so the first load fills the
        // finished grid.
        query.open();
        grid.resize(500, 260);
        grid.show();
        // The view asks for the rows it has room for once it has been laid out.
        if (!QTest::qWaitForWindowExposed(&grid) || !QTest::qWaitFor([this] { return grid.model()->rowCount() >= 5; }))
            qWarning("grid not shown with its rows");
    }

    void addGuest(const QString &name, const QString &surname, int volume, const QString &arrival)
    {
        // Every guest is in room 1 with the same identity values; only name, surname, volume and
        // arrival vary.
        db.execute("INSERT INTO MISAFIR (_IDODAEV,KIMLIKTURU,KIMLIKSERINO,UYRUGU,ADI,SOYADI,CINSIYET,"
                   "MEDENIDURUM,DOGUMYERI,DOGUMTARIHI,IKAMETADRESI,NUFUSCILT,GELISTARIH) VALUES "
                   "(1,'N','A1','TC',:adi,:soyadi,'E','B','ANKARA','1980-01-01','ANKARA',:cilt,:gelis)",
                   {{"adi", name}, {"soyadi", surname}, {"cilt", volume}, {"gelis", arrival}});
    }

    FilterHeader *titles() const { return grid.filterHeader(); }
    // Takes a logical column. The tests call it after moving sections and still expect the cell of
    // that column.
    QLineEdit *cell(int column) const { return titles()->filterEdit(column); }

    // The loaded rows' values of one field, top to bottom.
    QStringList column(const QString &fieldName)
    {
        QStringList values;
        const int index = query.fieldByName(fieldName).columnIndex();
        // fetchAll comes before counting, so rows not yet loaded are included. rowOfId therefore
        // reads every row.
        query.fetchAll();
        for (int row = 0; row < query.loadedCount(); ++row)
            values << query.rawValue(row, index).toString();
        return values;
    }

    int rowOfId(int id)
    {
        // QStringList::indexOf gives -1 when the id is not among the rows.
        return int(column("IDMISAFIR").indexOf(QString::number(id)));
    }

    void clickTitle(int logical)
    {
        // x follows the section's current viewport position, so moved or scrolled titles are still
        // hit. y is half the title height, above the filter cells, so the click lands on the title
        // and not on an edit.
        const QPoint centre(titles()->sectionViewportPosition(logical) + titles()->sectionSize(logical) / 2,
                            titles()->titleHeight() / 2);
        QTest::mouseClick(titles()->viewport(), Qt::LeftButton, {}, centre);
    }

    void clickIndicator(int row)
    {
        // The vertical header is the tick indicator column that setCheckBoxes(true) shows.
        QHeaderView *indicator = grid.verticalHeader();
        const QPoint centre(indicator->width() / 2,
                            indicator->sectionViewportPosition(row) + indicator->sectionSize(row) / 2);
        QTest::mouseClick(indicator->viewport(), Qt::LeftButton, {}, centre);
    }

    // Every cell on its column: same left edge and width in grid coordinates, hidden with it.
    void verifyCellsFollowColumns()
    {
        for (int column = 0; column < ColumnCount; ++column) {
            QLineEdit *edit = cell(column);
            QVERIFY(edit);
            // For a hidden column, only the hidden cell is checked; it has no position to compare.
            if (grid.isColumnHidden(column)) {
                QVERIFY2(edit->isHidden(), qPrintable(QString::number(column)));
                continue;
            }
            // Maps the column's left edge from viewport to grid coordinates, so the sideways
            // scroll and the indicator column's width are both taken into account.
            const QPoint columnLeft = grid.viewport()->mapTo(&grid, QPoint(grid.columnViewportPosition(column), 0));
            QCOMPARE(edit->mapTo(&grid, QPoint()).x(), columnLeft.x());
            QCOMPARE(edit->width(), grid.columnWidth(column));
            // The cell fills the band from the bottom of the title to the bottom of the header,
            // that is, the filter row.
            QCOMPARE(edit->y(), titles()->titleHeight());
            QCOMPARE(edit->y() + edit->height(), titles()->height());
            QVERIFY(edit->isVisibleTo(&grid));
        }
    }
};

QRect innerRect(const QRect &cell)
{
    // Shrinking by 2 pixels on each side keeps the sampled pixels off the cell's edges.
    return cell.adjusted(2, 2, -2, -2);
}

bool containsColor(const QImage &image, const QRect &area, const QColor &color)
{
    // QRect's bottom() and right() are inclusive, hence the <= bounds. The scan stops at the first
    // exact match, since only some pixels of drawn text carry the exact colour.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y) == color)
                return true;
        }
    }
    return false;
}

} // namespace

class TestFilterGrid : public QObject {
    Q_OBJECT
private slots:
    // The regional number and date readings in the tests below assume this locale.
    void initTestCase() { testsupport::pinTurkishLocale(); }

    void filterCellsFollowTheirColumns()
    {
        GuestGrid f;
        f.grid.setTitleHeight(24);
        f.grid.setDefaultRowHeight(17);
        // The header height is the title height plus the filter row, 24 plus filterRowHeight here.
        QCOMPARE(f.titles()->height(), 24 + f.titles()->filterRowHeight());
        // QRect::bottom() is inclusive, hence the + 1.
        QCOMPARE(f.grid.viewport()->y(), f.titles()->geometry().bottom() + 1); // rows start below the cells
        QCOMPARE(f.grid.rowHeight(0), 17);
        f.verifyCellsFollowColumns();

        // This is how a user drags a border.
        f.titles()->resizeSection(Soyadi, 190); // as the user drags a border
        f.verifyCellsFollowColumns();
        // moveSection changes only the visual position; the cell of logical column Cilt must
        // follow it to the front.
        f.titles()->moveSection(f.titles()->visualIndex(Cilt), 0);
        f.verifyCellsFollowColumns();
        f.grid.setColumnHidden(Gelis, true);
        f.verifyCellsFollowColumns();
        f.grid.setColumnHidden(Gelis, false);

        QScrollBar *sideways = f.grid.horizontalScrollBar();
        // A positive maximum proves the grid is wider than its window; otherwise the scroll checks
        // below would test nothing.
        QVERIFY(sideways->maximum() > 0);
        sideways->setValue(sideways->maximum());
        f.verifyCellsFollowColumns();
        sideways->setValue(sideways->maximum() / 2);
        f.verifyCellsFollowColumns();

        // A re-run of the query keeps the dragged width, and the cells stay on their columns.
        f.grid.setFilterText(Adi, "A");
        // setFilterText re-runs the query at once, and the width of 190 must survive the reload.
        QCOMPARE(f.grid.columnWidth(Soyadi), 190);
        f.verifyCellsFollowColumns();

        f.grid.setCheckBoxes(true); // the indicator column pushes everything to the right
        f.verifyCellsFollowColumns();
    }

    void typingAnnouncesAfterAPauseAndAtOnceOnEnter()
    {
        GuestGrid f;
        QSignalSpy changes(&f.grid, &FilterGrid::filterChanged);
        // Three keys typed quickly; the announcement waits for the pause of filterDelay.
        QTest::keyClicks(f.cell(Adi), "ahm");
        QCOMPARE(changes.count(), 0); // still typing
        // Assumes filterDelay is shorter than two seconds.
        QVERIFY(changes.wait(2000));
        QCOMPARE(changes.count(), 1); // one announcement for the whole word
        QCOMPARE(f.column("ADI"), QStringList{"AHMET"});

        // Two backspaces leave "a". The rows containing it are AYSE, ALI and AHMET, in id order 5,
        // 4, 1, since MEHMET and ZEYNEP have no A.
        QTest::keyClick(f.cell(Adi), Qt::Key_Backspace);
        QTest::keyClick(f.cell(Adi), Qt::Key_Backspace);
        QTest::keyClick(f.cell(Adi), Qt::Key_Return);
        QCOMPARE(changes.count(), 2); // Enter does not wait
        QCOMPARE(f.column("ADI"), (QStringList{"AYSE", "ALI", "AHMET"}));
        // Waiting past filterDelay shows that Enter stopped the pending pause.
        QTest::qWait(f.titles()->filterDelay() + 200);
        QCOMPARE(changes.count(), 2); // and the pause that was running does not announce again
        QCOMPARE(f.grid.filterText(Adi), QString("a"));
    }

    void textsSetFromCodeAnnounceAtOnceAndOnce()
    {
        GuestGrid f;
        QSignalSpy changes(&f.grid, &FilterGrid::filterChanged);

        f.grid.setFilterText(Cilt, ">5");
        QCOMPARE(changes.count(), 1);
        // Each condition is wrapped in parentheses, and the cell's conditions in another pair.
        QCOMPARE(f.query.macro("filter"), QString("((NUFUSCILT > 5))"));
        f.grid.setFilterText(Cilt, ">5"); // nothing changes, nothing to run again
        QCOMPARE(changes.count(), 1);

        // Volumes above 5 are AKSOY 7, EROL 12 and BAYRAK 10; of these only EROL contains an E,
        // which leaves ZEYNEP.
        f.grid.setFilterText(Soyadi, "E");
        QCOMPARE(changes.count(), 2);
        QCOMPARE(f.column("ADI"), QStringList{"ZEYNEP"}); // both cells apply
        QVERIFY(f.grid.hasFilterText());

        f.grid.clearFilters();
        QCOMPARE(changes.count(), 3); // one for all cells
        // One text per column, hidden and Missing included: eight empty strings.
        QCOMPARE(f.grid.filterTexts(), QStringList(ColumnCount, QString()));
        QCOMPARE(f.query.macro("filter"), QString("1"));
        QCOMPARE(f.column("IDMISAFIR").size(), 5);
        f.grid.clearFilters();
        QCOMPARE(changes.count(), 3);

        // Typing still waiting for its pause is applied with the texts set from code, once.
        QTest::keyClicks(f.cell(Adi), "zey");
        // Typing "zey" is still waiting for its pause. This call applies it together with volume
        // 12, and ZEYNEP matches both.
        f.grid.setFilterText(Cilt, "12");
        QCOMPARE(changes.count(), 4);
        QCOMPARE(f.column("ADI"), QStringList{"ZEYNEP"});
        QTest::qWait(f.titles()->filterDelay() + 200);
        QCOMPARE(changes.count(), 4);

        // Seven empty texts for eight columns. The two cells still holding "zey" and "12" are
        // cleared with a single announcement.
        f.grid.setFilterTexts({"", "", "", "", "", "", ""});
        QCOMPARE(changes.count(), 5);
        QVERIFY(!f.grid.hasFilterText());
    }

    void filterColumnsDescribeEveryColumnInTheOrderShown()
    {
        GuestGrid f;
        // filterColumns follows the visual order, so after this move it reads GELIS, ADI, SOYADI,
        // IDMISAFIR, NUFUSCILT and so on.
        f.titles()->moveSection(f.titles()->visualIndex(Gelis), 0);
        // Arrivals on or after 1 May 2017 are MEHMET (05-01), ZEYNEP (05-15) and ALI (05-31),
        // listed as ids 4, 3, 2.
        f.grid.setFilterText(Gelis, ">=01.05.2017");
        const QList<FilterColumn> columns = f.grid.filterColumns();
        QCOMPARE(columns.size(), int(ColumnCount));
        QCOMPARE(columns[0].fieldName, QString("GELISTARIH"));
        QCOMPARE(columns[0].filterText, QString(">=01.05.2017"));
        QCOMPARE(columns[0].type, FieldType::Date);
        QVERIFY(columns[0].isDataField);
        QCOMPARE(columns[1].fieldName, QString("ADI"));
        QCOMPARE(columns[1].type, FieldType::String);
        QCOMPARE(columns[3].fieldName, QString("IDMISAFIR")); // hidden columns are listed too
        QCOMPARE(columns[4].type, FieldType::Integer);
        QCOMPARE(columns.last().fieldName, QString("HESAPLANAN"));
        QVERIFY(!columns.last().isDataField); // never filtered
        QCOMPARE(f.column("ADI"), (QStringList{"ALI", "ZEYNEP", "MEHMET"}));
    }

    void ticksFollowTheirGuestsThroughReruns()
    {
        GuestGrid f;
        QSignalSpy ticks(&f.grid, &FilterGrid::checksChanged);
        f.grid.setCheckBoxes(true);
        QVERIFY(f.grid.verticalHeader()->isVisible());

        // Rows are looked up by id because a guest's row depends on the order. Here AHMET is on
        // row 4 and ZEYNEP on row 2.
        const int ahmet = f.rowOfId(1);
        const int zeynep = f.rowOfId(3);
        f.clickIndicator(ahmet);
        QVERIFY(f.grid.isChecked(ahmet));
        QCOMPARE(ticks.count(), 1);
        f.grid.setCurrentIndex(f.grid.model()->index(zeynep, Adi));
        // Space on the current cell ticks its row.
        QTest::keyClick(f.grid.viewport(), Qt::Key_Space);
        QVERIFY(f.grid.isChecked(zeynep));
        // The rows come top to bottom: 2, then 4.
        QCOMPARE(f.grid.checkedRows(), (QList<int>{zeynep, ahmet}));
        QCOMPARE(f.grid.checkedKeys(), (QStringList{"1", "3"}));

        // The filter puts other guests on those row numbers; the ticks stay with the guests.
        f.grid.setFilterText(Adi, "me");
        // "me" matches MEHMET (id 2) and AHMET (id 1). AHMET's tick moves with him to row 1, and
        // row 0 is left unticked.
        QCOMPARE(f.column("ADI"), (QStringList{"MEHMET", "AHMET"}));
        QVERIFY(!f.grid.isChecked(0));
        QVERIFY(f.grid.isChecked(1));
        QCOMPARE(f.grid.checkedRows(), QList<int>{1});
        QCOMPARE(f.grid.checkedKeys(), (QStringList{"1", "3"})); // ZEYNEP is only filtered out

        f.grid.clearFilters();
        QCOMPARE(f.grid.checkedRows(), (QList<int>{zeynep, ahmet}));
        f.clickIndicator(ahmet); // a second click unticks
        QCOMPARE(f.grid.checkedRows(), QList<int>{zeynep});
        ticks.clear();
        f.grid.clearChecks();
        QCOMPARE(f.grid.checkedRows(), QList<int>());
        // One signal for clearing the ticks, and none for clearing when nothing is ticked.
        QCOMPARE(ticks.count(), 1);
        f.grid.clearChecks();
        QCOMPARE(ticks.count(), 1);
    }

    void ticksWithoutAKeyFieldAreDroppedWhenTheRowsAreReadAgain()
    {
        GuestGrid f;
        f.grid.setCheckBoxes(true);
        // Without a key field, ticks are held only by row number, so re-reading the rows discards
        // them.
        f.grid.setKeyFieldName(QString());
        f.grid.setChecked(2, true);
        QCOMPARE(f.grid.checkedRows(), QList<int>{2});
        f.query.refresh();
        QCOMPARE(f.grid.checkedRows(), QList<int>());
    }

    void checkedRowsIncludeTickedRowsNotLoadedYet()
    {
        // 405 guests in all, more than the first load reads.
        GuestGrid f(400);
        f.grid.setCheckBoxes(true);
        // AHMET is the last row, 404.
        const int ahmet = f.rowOfId(1); // reads every row, the oldest guest is the last
        f.grid.setChecked(ahmet, true);
        f.query.close();
        // Reopening loads only the first part again, so the ticked row lies beyond loadedCount yet
        // must still be reported.
        f.query.open();
        QVERIFY(!f.query.isFullyLoaded());
        QVERIFY(f.query.loadedCount() <= ahmet);
        QCOMPARE(f.grid.checkedRows(), QList<int>{ahmet});
    }

    void titleClicksCycleTheMarkAndOrderTheLoadedRows()
    {
        GuestGrid f;
        f.grid.setTitleSort(true);
        QSignalSpy titles(&f.grid, &FilterGrid::titleClicked);
        // The statement's own order, id descending.
        const QStringList ownOrder{"5", "4", "3", "2", "1"};
        QCOMPARE(f.column("IDMISAFIR"), ownOrder);

        f.clickTitle(Soyadi);
        QCOMPARE(titles.count(), 1);
        // The signal carries the logical column index.
        QCOMPARE(titles.last().first().toInt(), int(Soyadi));
        QCOMPARE(f.grid.sortMark(Soyadi), SortMark::Ascending);
        // The sort order reads field, colon, then A for ascending.
        QCOMPARE(f.query.sortOrder(), QString("SOYADI:A"));
        QCOMPARE(f.column("SOYADI"), (QStringList{"AKSOY", "BAYRAK", "CAN", "DEMIR", "EROL"}));

        f.clickTitle(Soyadi);
        QCOMPARE(f.grid.sortMark(Soyadi), SortMark::Descending);
        QCOMPARE(f.column("SOYADI"), (QStringList{"EROL", "DEMIR", "CAN", "BAYRAK", "AKSOY"}));

        f.clickTitle(Adi); // another title takes over; the first one loses its mark
        QCOMPARE(f.grid.sortMark(Soyadi), SortMark::None);
        QCOMPARE(f.grid.sortMark(Adi), SortMark::Ascending);
        QCOMPARE(f.query.sortOrder(), QString("ADI:A"));
        QCOMPARE(f.column("ADI"), (QStringList{"AHMET", "ALI", "AYSE", "MEHMET", "ZEYNEP"}));

        // A filter change runs the query again; the rows come in the chosen order.
        f.grid.setFilterText(Adi, "e");
        QCOMPARE(f.column("ADI"), (QStringList{"AHMET", "AYSE", "MEHMET", "ZEYNEP"}));
        f.grid.clearFilters();
        QCOMPARE(f.grid.sortMark(Adi), SortMark::Ascending);

        // From Ascending, one click gives Descending and the next gives None, completing the
        // cycle.
        f.clickTitle(Adi);
        f.clickTitle(Adi);
        QCOMPARE(f.grid.sortMark(Adi), SortMark::None);
        QCOMPARE(f.query.sortOrder(), QString());
        QCOMPARE(f.column("IDMISAFIR"), ownOrder); // the query's own order again

        f.clickTitle(Missing); // a column without a field of the query takes no mark
        QCOMPARE(f.grid.sortMark(Missing), SortMark::None);
        QCOMPARE(f.column("IDMISAFIR"), ownOrder);
    }

    void titleClicksWithoutTitleSortOnlyReportTheColumn()
    {
        // Title sort is left off in this test.
        GuestGrid f;
        QSignalSpy titles(&f.grid, &FilterGrid::titleClicked);
        f.clickTitle(Soyadi);
        QCOMPARE(titles.count(), 1);
        QCOMPARE(f.grid.sortMark(Soyadi), SortMark::None);
        QCOMPARE(f.query.sortOrder(), QString());
    }

    void enterMovesToTheNextCellLikeTab()
    {
        GuestGrid f;
        f.grid.setFocus();
        // The id column is hidden, so Enter from SOYADI must jump over it.
        f.grid.setCurrentIndex(f.grid.model()->index(0, Adi));
        QTest::keyClick(f.grid.viewport(), Qt::Key_Return);
        QCOMPARE(f.grid.currentIndex(), f.grid.model()->index(0, Soyadi));
        QTest::keyClick(f.grid.viewport(), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(f.grid.currentIndex(), f.grid.model()->index(0, Cilt)); // the hidden id is skipped

        // Missing is the last column. Enter there wraps to the first column of the next row and
        // moves the query's current row to 1.
        f.grid.setCurrentIndex(f.grid.model()->index(0, Missing));
        QTest::keyClick(f.grid.viewport(), Qt::Key_Return);
        QCOMPARE(f.grid.currentIndex(), f.grid.model()->index(1, Adi)); // on to the next row
        QCOMPARE(f.query.row(), 1);
    }

    void rowColoursLeaveTheCurrentCellAlone()
    {
        GuestGrid f;
        const QColor grey(119, 136, 153);
        const QColor orangeRed(255, 69, 0);
        // An invalid QColor from either callback leaves the row's default colour.
        f.grid.setRowBackground([&](int row) { return row == 1 ? grey : QColor(); });
        f.grid.setRowTextColor([&](int row) { return row == 2 ? orangeRed : QColor(); });
        // The current cell sits on the grey row, so its own background must differ.
        f.grid.setCurrentIndex(f.grid.model()->index(1, Soyadi));

        // grab renders the viewport; each check samples inside a cell, away from its edges.
        const QImage image = f.grid.viewport()->grab().toImage();
        auto cell = [&](int row, int column) { return innerRect(f.grid.visualRect(f.grid.model()->index(row, column))); };
        QCOMPARE(image.pixelColor(cell(1, Adi).topLeft()), grey);
        QCOMPARE(image.pixelColor(cell(1, Cilt).topLeft()), grey);
        QVERIFY(image.pixelColor(cell(1, Soyadi).topLeft()) != grey); // the current cell
        QVERIFY(image.pixelColor(cell(0, Adi).topLeft()) != grey);

        // Text colour is looked for anywhere in the cell, because only the glyph pixels carry it.
        QVERIFY(containsColor(image, cell(2, Adi), orangeRed));
        QVERIFY(!containsColor(image, cell(0, Adi), orangeRed));
        f.grid.setCurrentIndex(f.grid.model()->index(2, Adi));
        const QImage moved = f.grid.viewport()->grab().toImage();
        // Once the row-2 cell is current, it loses the row's text colour while its neighbours keep
        // it.
        QVERIFY(!containsColor(moved, cell(2, Adi), orangeRed));
        QVERIFY(containsColor(moved, cell(2, Soyadi), orangeRed));
    }

    // Not a check: with SELVANE_FILTERGRID_LOOK set the grid is shown dressed like the export
    // window for that many seconds, for a screenshot on a real display.
    // A cell that cannot be translated is marked (red frame, the reason as its tool tip) and adds
    // no condition; nothing is reported in a box, and the other cells still filter. Correcting
    // it takes the mark away.
    void untranslatableCellIsMarkedAndLeftOut_data()
    {
        // Each row gives the column to type in, the text, and the reason expected after the fixed
        // prefix.
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reason");
        // A date without a year.
        QTest::newRow("partial date") << int(Gelis) << "10.12" << "'10.12' geçerli bir tarih değil ('10.12' is not a valid date)";
        // A range whose second bound has no year.
        QTest::newRow("partial range bound") << int(Gelis) << "01.05.2017-10.12"
                                             << "'10.12' geçerli bir tarih değil ('10.12' is not a valid date)";
        // In an & pair, the second part is not a date.
        QTest::newRow("date in the second part") << int(Gelis) << ">=01.05.2017&<dün"
                                                 << "'dün' geçerli bir tarih değil ('dün' is not a valid date)";
    }

    void untranslatableCellIsMarkedAndLeftOut()
    {
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QString, reason);
        GuestGrid f;
        QStringList boxes;
        // Every message-box text is captured. The guard puts back an empty handler whenever the
        // function returns, including early on a failed check.
        ErrorSink::setHandler([&boxes](const QString &message) { boxes << message; });
        const auto restore = qScopeGuard([] { ErrorSink::setHandler({}); });

        // A valid cell beside the bad one, proving the others still filter.
        QTest::keyClicks(f.cell(Adi), "a");
        // Key by key, Turkish letters too (keyClicks takes only Latin-1).
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, f.cell(column), Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::keyClick(f.cell(column), Qt::Key_Return);
        QCOMPARE(boxes, QStringList());
        QCOMPARE(f.titles()->filterCellProblem(column), "Bu süzgeç anlaşılamadı, listeye uygulanmadı: " + reason);
        QCOMPARE(f.cell(column)->toolTip(), f.titles()->filterCellProblem(column));
        QVERIFY(f.cell(column)->styleSheet().contains("border"));
        QCOMPARE(f.titles()->filterCellProblem(Adi), QString());
        // Only the ADI condition reaches the macro; the marked cell adds nothing.
        QCOMPARE(f.query.macro("filter"), QString("((ADI LIKE '%a%'))"));
        QCOMPARE(f.column("ADI"), (QStringList{"AYSE", "ALI", "AHMET"}));

        f.cell(column)->selectAll();
        QTest::keyClicks(f.cell(column), "01.05.2017");
        QTest::keyClick(f.cell(column), Qt::Key_Return);
        QCOMPARE(f.titles()->filterCellProblem(column), QString());
        QCOMPARE(f.cell(column)->styleSheet(), QString());
        QCOMPARE(f.cell(column)->toolTip(), QString());
        // With a and an arrival of 01.05.2017 nothing matches, since MEHMET has no A; clearing ADI
        // brings MEHMET back.
        QCOMPARE(f.column("ADI"), QStringList{});
        f.cell(Adi)->clear();
        QTest::keyClick(f.cell(Adi), Qt::Key_Return);
        QCOMPARE(f.column("ADI"), QStringList{"MEHMET"});
        QCOMPARE(boxes, QStringList());
    }

    // Regional numbers in a number cell: "," is the decimal comma, "." groups thousands.
    void numberCellsReadRegionalNumbersOnce()
    {
        GuestGrid f;
        f.grid.setFilterText(Cilt, "1,000");
        // The comma is decimal, so 1,000 reads as 1, and no guest has volume 1.
        QCOMPARE(f.query.macro("filter"), QString("((NUFUSCILT = 1))"));
        QCOMPARE(f.column("ADI"), QStringList{});
        f.grid.setFilterText(Cilt, "<1.000&>=10,0");
        // 1.000 reads as 1000 and 10,0 as 10. Volumes from 10 up to under 1000 are AYSE's 10 and
        // ZEYNEP's 12.
        QCOMPARE(f.query.macro("filter"), QString("((NUFUSCILT < 1000) AND (NUFUSCILT >= 10))"));
        QCOMPARE(f.column("ADI"), (QStringList{"AYSE", "ZEYNEP"}));
        QCOMPARE(f.titles()->filterCellProblem(Cilt), QString());
    }

    void showForALook()
    {
        const int seconds = qEnvironmentVariableIntValue("SELVANE_FILTERGRID_LOOK");
        // An unset or non-positive value skips the test.
        if (seconds <= 0)
            QSKIP("set SELVANE_FILTERGRID_LOOK to look at the grid");
        GuestGrid f;
        f.grid.setTitleHeight(24);
        f.grid.setDefaultRowHeight(18);
        f.grid.setGridColors(QColor(35, 73, 120), Qt::white);
        f.grid.setOddRowColor(QColor(41, 87, 143));
        f.grid.setTitleColors(QColor(35, 73, 120), Qt::yellow);
        f.grid.setCheckBoxes(true);
        f.grid.setTitleSort(true);
        f.grid.setRowTextColor([](int row) { return row == 3 ? QColor(255, 69, 0) : QColor(); });
        f.grid.setRowBackground([](int row) { return row == 4 ? QColor(119, 136, 153) : QColor(); });
        f.grid.setChecked(1, true);
        f.grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        f.grid.gridBaslikSirala(Soyadi);
        // With SELVANE_FILTERGRID_MARKED set, a date without a year is used, so the cell shows its
        // marked state.
        f.grid.setFilterText(Gelis, qEnvironmentVariableIsSet("SELVANE_FILTERGRID_MARKED") ? "10.12" : ">=01.01.2016");
        f.grid.setFilterText(Adi, "a|e");
        f.grid.resize(640, 240);
        f.grid.move(20, 20);
        f.grid.setCurrentIndex(f.grid.model()->index(2, Soyadi));
        // An unset SELVANE_FILTERGRID_SCROLL gives 0, leaving the view unscrolled.
        f.grid.horizontalScrollBar()->setValue(qEnvironmentVariableIntValue("SELVANE_FILTERGRID_SCROLL"));
        QTest::qWait(seconds * 1000);
    }
};

QTEST_MAIN(TestFilterGrid)
#include "tst_filtergrid.moc"
