#include "db/RowStore.h"

#include "db/Statement.h"

RowStore::RowStore(std::unique_ptr<Statement> source, int columnCount)
    : m_source(std::move(source)), m_columnCount(columnCount)
{
}

RowStore::~RowStore() = default;

bool RowStore::readOne()
{
    if (!m_source)
        return false;
    if (!m_source->step()) {
        m_source.reset(); // every row is read; the statement is no longer needed
        return false;
    }
    take(*m_source);
    return true;
}
