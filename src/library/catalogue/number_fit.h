// Whether a number fits a numeric field: the integer digits a field of
// width w with d decimals holds are w - d - 1 (w without decimals), and a
// minus sign takes one of them. Used by the checked replace of numbers and
// by typed record writers before they store amounts. Pure functions.
#pragma once

#include <cmath>

#include "platform/table/dbf_structure.h"
#include "platform/xbase/numbers.h"

namespace gm::catalogue {

// The largest magnitude the field holds for a value of that sign.
inline double fieldLimit(const table::FieldDef& field, bool negative) {
  const int digits = (field.decimals > 0 ? field.width - field.decimals - 1 : field.width) - (negative ? 1 : 0);
  return digits > 0 ? xbase::powerOfTen(digits) - 1 : 0;
}

// Inline: typed record writers ask it of every number they store.
inline bool numberFits(const table::FieldDef& field, double value) {
  return std::trunc(std::fabs(value)) <= fieldLimit(field, value < 0);
}

}  // namespace gm::catalogue
