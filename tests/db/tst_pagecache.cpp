#include "db/PageCache.h"

#include <QtTest>
#include <string>

namespace {

using Cache = PageCache<std::string>;

// Holds a text row at every place from first to last.
void holdRows(Cache &cache, int first, int last)
{
    for (int place = first; place <= last; ++place)
        cache.hold(place, "row " + std::to_string(place));
}

QList<int> heldPlaces(const Cache &cache, int upTo)
{
    QList<int> places;
    for (int place = 0; place <= upTo; ++place) {
        if (cache.contains(place))
            places << place;
    }
    return places;
}

} // namespace

class TestPageCache : public QObject {
    Q_OBJECT
private slots:
    void pagesAreCutAtPageBoundsAndAtTheEnd_data()
    {
        QTest::addColumn<int>("place");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("first row") << 0 << 250 << 0 << 99;
        QTest::newRow("last row of a page") << 99 << 250 << 0 << 99;
        QTest::newRow("first row of the next page") << 100 << 250 << 100 << 199;
        QTest::newRow("short last page") << 249 << 250 << 200 << 249;
        QTest::newRow("result shorter than a page") << 2 << 3 << 0 << 2;
    }
    void pagesAreCutAtPageBoundsAndAtTheEnd()
    {
        QFETCH(int, place);
        QFETCH(int, count);
        const Cache cache(100, 4000);
        const auto [first, last] = cache.pageAround(place, count);
        QTEST(first, "first");
        QTEST(last, "last");
    }

    // Only the rows of the page that are not held are read again.
    void missingRowsAreThoseOfThePageNotHeld()
    {
        Cache cache(10, 100);
        holdRows(cache, 12, 14);
        cache.hold(19, "row 19");
        QCOMPARE(cache.missingAround(15, 18), (std::vector<int>{10, 11, 15, 16, 17}));
        QVERIFY(cache.missingAround(3, 0).empty());
        QCOMPARE(*cache.find(13), std::string("row 13"));
        QVERIFY(!cache.find(15));
    }

    // Past the limit the rows read first go first; the page being read and the current row stay
    // wherever they are in the line.
    void trimLetsTheOldestGoButKeepsThePageAndTheCurrentRow()
    {
        Cache cache(10, 25);
        holdRows(cache, 0, 29);
        cache.trim(20, 29, 3);
        QCOMPARE(cache.size(), size_t(25));
        QList<int> expected{3};
        for (int place = 6; place <= 29; ++place)
            expected << place;
        QCOMPARE(heldPlaces(cache, 40), expected);

        // Row 3 went to the back of the line: it goes only after every row read before it.
        holdRows(cache, 30, 30);
        cache.trim(30, 30, -1);
        QVERIFY(!cache.contains(6));
        QVERIFY(cache.contains(3));
    }

    // A row read again in its place replaces the one held there and keeps its turn in the line.
    void holdingAPlaceAgainReplacesItsRow()
    {
        Cache cache(10, 5);
        holdRows(cache, 0, 4);
        cache.hold(2, "saved");
        QCOMPARE(cache.size(), size_t(5));
        cache.trim(0, 0, -1);
        QCOMPARE(cache.size(), size_t(5));
        QCOMPARE(*cache.find(2), std::string("saved"));
        holdRows(cache, 5, 5);
        cache.trim(5, 5, -1);
        QCOMPARE(heldPlaces(cache, 10), (QList<int>{1, 2, 3, 4, 5}));
    }

    // A limit smaller than the rows still wanted ends the trim with all of them held.
    void trimEndsWhenEveryRowLeftIsWanted()
    {
        Cache cache(10, 4);
        holdRows(cache, 0, 9);
        cache.trim(0, 9, -1);
        QCOMPARE(cache.size(), size_t(10));
        holdRows(cache, 10, 12);
        cache.trim(0, 9, 12);
        QCOMPARE(heldPlaces(cache, 20), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12}));
    }

    void forgettingKeepsOnlyTheCurrentRow()
    {
        Cache cache(10, 100);
        holdRows(cache, 0, 20);
        cache.forgetAllBut(7);
        QCOMPARE(heldPlaces(cache, 30), QList<int>{7});
        QCOMPARE(*cache.find(7), std::string("row 7"));
        cache.forgetAllBut(8);
        QCOMPARE(cache.size(), size_t(0));
    }
};

QTEST_GUILESS_MAIN(TestPageCache)
#include "tst_pagecache.moc"
