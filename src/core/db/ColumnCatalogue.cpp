/*
 * Gives the abstract catalogue its out-of-line virtual destructor.
 */
#include "db/ColumnCatalogue.h"

ColumnCatalogue::~ColumnCatalogue() = default;
