#include "library/catalogue/number_fit.h"

#include <cmath>
#include <iterator>

namespace gm::catalogue {

double fieldLimit(const table::FieldDef& field, bool negative) {
  const int digits = (field.decimals > 0 ? field.width - field.decimals - 1 : field.width) - (negative ? 1 : 0);
  // the powers a field can have, exact, without a pow() per number stored
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (digits <= 0) return 0;
  return (digits < static_cast<int>(std::size(kPowers)) ? kPowers[digits] : std::pow(10.0, digits)) - 1;
}

bool numberFits(const table::FieldDef& field, double value) {
  return std::trunc(std::fabs(value)) <= fieldLimit(field, value < 0);
}

}  // namespace gm::catalogue
