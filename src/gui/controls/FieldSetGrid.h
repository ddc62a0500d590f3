#pragma once
// Grid columns from field sets.
#include "fieldsets/Tmyfieldset.h"

#include <QString>

class DbGrid;
class Query;
class TDataTanimlari;

// Appends one grid column for each of the 256 entries that names a field of the query and has a
// goster; a goster that reads false gives a hidden column in its place. The caller empties the
// grid's columns first.
void fieldSetGrideUygula(DbGrid &grid, const Tmyfieldset &fieldset, Query &query);

// The preparation a list window does the first time it is shown: the fields as
// applyFieldSetToFields prepares them and, when there is a grid, the grid's columns built from the
// set afresh. Returns the fetched set, which the window keeps for its filter bar.
Tmyfieldset applyFieldSetFirstShow(const TDataTanimlari &registry, const QString &setName,
                                   Query &query, DbGrid *grid);
