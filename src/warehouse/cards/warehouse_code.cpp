/*
 * Pads a typed warehouse code on the left; warehouseLimit and warehouseKey build on warehouseCode
 * but add no blanks for a blank code.
 */
#include "warehouse/cards/warehouse_code.h"

#include "library/catalogue/text_utilities.h"

namespace gm::cards {

std::string warehouseCode(std::string_view typed, std::size_t width) {
  const std::string code = catalogue::trimmed(typed);
  // Also keeps the unsigned subtraction below from wrapping round.
  if (code.size() >= width) return code;
  return std::string(width - code.size(), ' ') + code;
}

std::string warehouseLimit(std::string_view typed, std::size_t width) {
  return catalogue::trimmed(typed).empty() ? std::string() : warehouseCode(typed, width);
}

std::string warehouseKey(std::string_view typed, std::string_view unit) {
  return std::string(unit) + warehouseLimit(typed);
}

}  // namespace gm::cards
