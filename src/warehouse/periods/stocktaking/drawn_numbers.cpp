/*
 * Keeps at most one unused number per sign, which draw returns again until used clears it. The
 * warehouse is not part of the key, so giveBack must run before drawing for another one.
 */
#include "warehouse/periods/stocktaking/drawn_numbers.h"

#include "warehouse/documents/numbering.h"

namespace gm::stocktaking {

std::string DrawnNumbers::draw(const std::string& warehouse, char sign) {
  std::string& spare = spare_[sign];
  if (spare.empty()) {
    const std::string number = documents::drawNumber({"M", warehouse, kind_, sign});
    if (number == documents::kNoNumber) return {};
    spare = number;
  }
  return spare;
}

void DrawnNumbers::used(char sign, const std::string& number) {
  // A number other than the kept one changes nothing.
  if (spare_[sign] == number) spare_[sign].clear();
}

void DrawnNumbers::giveBack(const std::string& warehouse) {
  for (auto& [sign, number] : spare_) {
    if (!number.empty()) documents::giveNumberBack({"M", warehouse, kind_, sign}, number);
    number.clear();
  }
}

}  // namespace gm::stocktaking
