#include "warehouse/documents/document_records.h"

#include "library/catalogue/text_utilities.h"

namespace gm::documents {

using catalogue::padded;

std::string kindKey(std::string_view unit, std::string_view warehouse, std::string_view kind, std::string_view sign) {
  return padded(unit, kUnitWidth) + padded(warehouse, kWarehouseWidth) + padded(kind, kKindWidth) +
         padded(sign, kSignWidth);
}

std::string DocumentKey::text() const {
  return kindKey(unit, warehouse, kind, sign) + padded(number, kNumberWidth) + padded(counterUnit, kUnitWidth) +
         padded(counterWarehouse, kWarehouseWidth);
}

std::string positionNumber(int position) {
  const std::string digits = std::to_string(position);
  return digits.size() >= kPositionWidth ? digits : std::string(kPositionWidth - digits.size(), ' ') + digits;
}

}  // namespace gm::documents
