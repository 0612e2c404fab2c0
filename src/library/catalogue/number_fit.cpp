/*
 * Compares a number's whole part with the largest its field can hold: width 8 with 2 decimals
 * leaves five digits, so 99999, or 9999 when negative.
 */
#include "library/catalogue/number_fit.h"

#include <cmath>

#include "platform/xbase/numbers.h"

namespace gm::catalogue {

double fieldLimit(const table::FieldDef& field, bool negative) {
  const int digits = (field.decimals > 0 ? field.width - field.decimals - 1 : field.width) - (negative ? 1 : 0);
  return digits > 0 ? xbase::powerOfTen(digits) - 1 : 0;
}

bool numberFits(const table::FieldDef& field, double value) {
  return std::trunc(std::fabs(value)) <= fieldLimit(field, value < 0);
}

}  // namespace gm::catalogue
