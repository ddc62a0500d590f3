#pragma once
#include "fieldsets/Tmyfieldset.h"

#include <span>

// One shown column of a read-only grid: its field, title, width in characters and, where the
// filter bar must translate it, the SQL expression its filter stands for.
struct FieldSetColumn {
    const char *field;
    const char *label;
    const char *width;
    const char *filterExpression = "";
};

// The field set of a grid that shows these columns in this order and nothing else.
class FieldSetColumns {
public:
    static Tmyfieldset fieldSet(std::span<const FieldSetColumn> columns);
};
