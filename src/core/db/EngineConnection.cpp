/*
 * Defaults for engines where one program holds the register: the run lock is always granted, there
 * is no change socket (-1), and there are no changes.
 */
#include "db/EngineConnection.h"

EngineConnection::~EngineConnection() = default;

bool EngineConnection::takeRunLock(qint64, int)
{
    return true;
}

void EngineConnection::releaseRunLock(qint64) {}

int EngineConnection::otherConnectionsChangeSocket()
{
    return -1;
}

QStringList EngineConnection::takeOtherConnectionsChanges()
{
    return {};
}
