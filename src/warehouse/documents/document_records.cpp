/*
 * Builds the fixed-width texts by which documents and positions are looked up. The kind prefix
 * (unit, warehouse, kind, sign) comes from one helper, so a full document key always begins with
 * exactly what kindKey gives for the same parts.
 */
#include "warehouse/documents/document_records.h"

#include "library/catalogue/text_utilities.h"

namespace gm::documents {

using catalogue::appendPadded;

namespace {

constexpr std::size_t kKindKeyWidth = kUnitWidth + kWarehouseWidth + kKindWidth + kSignWidth;

void appendKindKey(std::string& key, std::string_view unit, std::string_view warehouse, std::string_view kind,
                   std::string_view sign) {
  appendPadded(key, unit, kUnitWidth);
  appendPadded(key, warehouse, kWarehouseWidth);
  appendPadded(key, kind, kKindWidth);
  appendPadded(key, sign, kSignWidth);
}

}  // namespace

std::string kindKey(std::string_view unit, std::string_view warehouse, std::string_view kind, std::string_view sign) {
  std::string key;
  key.reserve(kKindKeyWidth);
  appendKindKey(key, unit, warehouse, kind, sign);
  return key;
}

// The parts follow one another without separators, so their order and padding alone keep them
// apart; changing either breaks matches with stored keys.
std::string DocumentKey::text() const {
  // Built in one string: the key is made for every look-up of a document.
  std::string key;
  key.reserve(kKindKeyWidth + kNumberWidth + kUnitWidth + kWarehouseWidth);
  appendKindKey(key, unit, warehouse, kind, sign);
  appendPadded(key, number, kNumberWidth);
  appendPadded(key, counterUnit, kUnitWidth);
  appendPadded(key, counterWarehouse, kWarehouseWidth);
  return key;
}

// Position 7 becomes three blanks and "7"; 12345 is already wider than four places and is returned
// uncut.
std::string positionNumber(int position) {
  const std::string digits = std::to_string(position);
  return digits.size() >= kPositionWidth ? digits : std::string(kPositionWidth - digits.size(), ' ') + digits;
}

}  // namespace gm::documents
