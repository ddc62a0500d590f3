/*
 * Anchors the abstract statement interface with its defaulted virtual destructor.
 */
#include "db/EngineStatement.h"

EngineStatement::~EngineStatement() = default;
