#include "db/SqlDialect.h"

SqlDialect::~SqlDialect() = default;
