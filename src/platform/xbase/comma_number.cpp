/*
 * Formats with a decimal point first, then swaps it, so 12.5 with one decimal reads 12,5.
 */
#include "platform/xbase/comma_number.h"

#include <algorithm>

#include "platform/xbase/numbers.h"

namespace gm::xbase {

std::string formatNumberWithComma(double x, int width, int decimals) {
  std::string text = formatNumber(x, width, decimals);
  if (decimals > 0) std::replace(text.begin(), text.end(), '.', ',');
  return text;
}

}  // namespace gm::xbase
