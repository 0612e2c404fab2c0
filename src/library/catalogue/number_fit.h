// Whether a number fits a numeric field: the integer digits a field of
// width w with d decimals holds are w - d - 1 (w without decimals), and a
// minus sign takes one of them. Used by the checked replace of numbers and
// by typed record writers before they store amounts. Pure functions.
#pragma once

#include "platform/table/dbf_structure.h"

namespace gm::catalogue {

// The largest magnitude the field holds for a value of that sign.
double fieldLimit(const table::FieldDef& field, bool negative);

bool numberFits(const table::FieldDef& field, double value);

}  // namespace gm::catalogue
