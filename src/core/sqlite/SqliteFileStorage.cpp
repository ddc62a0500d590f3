#include "sqlite/SqliteFileStorage.h"

#include "db/EngineStatement.h"
#include "sqlite/SqliteConnection.h"
#include "sqlite/SqliteFileCopy.h"
#include "sqlite/StartupVacuum.h"

#include <QFileInfo>

SqliteFileStorage::SqliteFileStorage(SqliteConnection &connection) : m_connection(connection) {}

bool SqliteFileStorage::needsOneProgramPerRegister() const
{
    return true; // the connection holds the file in exclusive mode
}

QString SqliteFileStorage::location() const
{
    return QFileInfo(m_connection.fileName()).absoluteFilePath();
}

void SqliteFileStorage::copyTo(const QString &target, BackupProgress *progress)
{
    SqliteFileCopy::copyOpen(m_connection.handle(), target, progress);
}

QString SqliteFileStorage::pragma(const QString &text)
{
    const auto statement = m_connection.prepare(text);
    return statement->step() ? statement->columnValue(0, nullptr).toString() : QString();
}

// With secure_delete the engine overwrites the freed bytes of every changed row with zeros, and
// with the TRUNCATE journal the rollback journal, which holds the old pages during the change,
// is cut to nothing at the commit. (With the exclusive lock the usual DELETE journal is kept
// beside the register with its old pages until the program ends.)
void SqliteFileStorage::beginScrubbing()
{
    m_journalMode = pragma(QStringLiteral("PRAGMA journal_mode"));
    m_secureDelete = pragma(QStringLiteral("PRAGMA secure_delete"));
    // The pragma reports the fast variant as 2 but is set back to it only by its name.
    if (m_secureDelete == QLatin1String("2"))
        m_secureDelete = QStringLiteral("FAST");
    pragma(QStringLiteral("PRAGMA secure_delete=ON"));
    pragma(QStringLiteral("PRAGMA journal_mode=TRUNCATE"));
}

void SqliteFileStorage::endScrubbing()
{
    pragma(QStringLiteral("PRAGMA journal_mode=%1").arg(m_journalMode));
    pragma(QStringLiteral("PRAGMA secure_delete=%1").arg(m_secureDelete));
}

// The engine refuses VACUUM while a statement of the connection is still reading (a list not
// read to its end).
bool SqliteFileStorage::compact()
{
    if (m_connection.inTransaction() || m_connection.hasReadingStatements())
        return false;
    m_connection.executeScript(QStringLiteral("VACUUM;"), false);
    return true;
}

QString SqliteFileStorage::compactAtStart()
{
    return StartupVacuum::runIfRoom(m_connection, m_connection.fileName());
}
