#include "db/EngineConnection.h"

EngineConnection::~EngineConnection() = default;
