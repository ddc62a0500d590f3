/*
 * Turns a column's UTF-8 bytes into QStrings and reuses an earlier equal text of the same column,
 * until a sample shows that the column's texts rarely repeat.
 */
#include "db/RepeatedTextPool.h"

QString RepeatedTextPool::text(int column, const char *utf8, int bytes)
{
    // Each column gets its pool lazily, and the vector grows to the highest column index asked
    // for.
    if (column >= int(m_columns.size()))
        m_columns.resize(size_t(column) + 1);
    ColumnPool &pool = m_columns[size_t(column)];
    if (!pool.pooling || bytes == 0 || bytes > kLongestPooled)
        return QString::fromUtf8(utf8, bytes);
    return pooled(pool, std::string_view(utf8, size_t(bytes)));
}

QString RepeatedTextPool::pooled(ColumnPool &pool, std::string_view bytes)
{
    ++pool.lookups;
    const auto found = pool.texts.find(bytes);
    if (found != pool.texts.end()) {
        ++pool.hits;
        return found->second;
    }
    QString text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    // This is judged only on a miss: after 2048 lookups with 1000 hits, 2000 < 2048, so pooling
    // stops for good and the map is freed.
    if (pool.lookups >= kSampleSize && pool.hits * 2 < pool.lookups) {
        // Mostly distinct texts: the pool would only cost time and memory.
        pool.pooling = false;
        pool.texts = {};
    } else if (pool.texts.size() < kMostTexts) {
        // Past kMostTexts no new texts are stored, but texts already held still count as hits.
        pool.texts.emplace(std::string(bytes), text);
    }
    return text;
}
