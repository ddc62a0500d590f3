#pragma once
#include <algorithm>
#include <cstddef>
#include <deque>
#include <unordered_map>
#include <utility>
#include <vector>

// Rows of a long result held by their place in it, read a page at a time and kept up to a limit:
// when more are held, the rows read first are let go first, except the page being read and the
// row the cursor stands on.
template <typename Row>
class PageCache {
public:
    PageCache(int pageRows, std::size_t rowLimit) : m_pageRows(std::max(1, pageRows)), m_rowLimit(rowLimit) {}

    int pageRows() const { return m_pageRows; }
    std::size_t rowLimit() const { return m_rowLimit; }
    std::size_t size() const { return m_rows.size(); }

    // The first and the last place of the page that holds place, in a result of count rows.
    std::pair<int, int> pageAround(int place, int count) const
    {
        const int first = place - place % m_pageRows;
        return {first, std::min(first + m_pageRows, count) - 1};
    }
    // The places of the page around place that are not held.
    std::vector<int> missingAround(int place, int count) const
    {
        const auto [first, last] = pageAround(place, count);
        std::vector<int> missing;
        for (int each = first; each <= last; ++each) {
            if (!contains(each))
                missing.push_back(each);
        }
        return missing;
    }

    bool contains(int place) const { return m_rows.count(place) != 0; }
    // Null when the row is not held.
    const Row *find(int place) const
    {
        const auto found = m_rows.find(place);
        return found == m_rows.end() ? nullptr : &found->second;
    }
    // Holds the row, in place of one held there before.
    void hold(int place, Row row)
    {
        if (!contains(place))
            m_age.push_back(place);
        m_rows.insert_or_assign(place, std::move(row));
    }
    // Lets go of the oldest rows until no more than the limit are held; the rows from first to
    // last and the row at kept are still wanted and go to the back of the line instead. Each row
    // is looked at once at most, so a limit smaller than the wanted rows leaves them all held.
    void trim(int first, int last, int kept)
    {
        for (std::size_t looked = m_age.size(); m_age.size() > m_rowLimit && looked > 0; --looked) {
            const int oldest = m_age.front();
            m_age.pop_front();
            if (oldest != kept && (oldest < first || oldest > last))
                m_rows.erase(oldest);
            else
                m_age.push_back(oldest);
        }
    }
    // Lets go of every row but the one at kept (after rows moved to other places).
    void forgetAllBut(int kept)
    {
        const auto found = m_rows.find(kept);
        if (found == m_rows.end()) {
            clear();
            return;
        }
        Row row = std::move(found->second);
        clear();
        hold(kept, std::move(row));
    }
    void clear()
    {
        m_rows.clear();
        m_age.clear();
    }

private:
    int m_pageRows;
    std::size_t m_rowLimit;
    std::unordered_map<int, Row> m_rows;
    std::deque<int> m_age; // places held, read first at the front
};
