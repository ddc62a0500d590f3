#include "privacy/ScrubbingScope.h"

#include "db/Database.h"
#include "db/ErrorSink.h"
#include "db/RegisterStorage.h"

ScrubbingScope::ScrubbingScope(Database &db) : m_db(db)
{
    const Database::CommandScope command(m_db);
    m_db.storage().beginScrubbing();
}

ScrubbingScope::~ScrubbingScope()
{
    // A destructor must not throw; a setting that cannot be put back is reported.
    ErrorSink::guard([this] {
        const Database::CommandScope command(m_db);
        m_db.storage().endScrubbing();
    });
}

bool ScrubbingScope::compact()
{
    const Database::CommandScope command(m_db);
    return m_db.storage().compact();
}
