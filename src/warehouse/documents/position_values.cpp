/*
 * Works out a position's approval values once from copies of its header and record, so later steps
 * need no table.
 */
#include "warehouse/documents/position_values.h"

#include "library/catalogue/text_utilities.h"
#include "platform/xbase/rounding.h"

namespace gm::documents {

PositionValues positionValues(const DocumentHeader& header, const DocumentPosition& position, int valueDecimals) {
  PositionValues v;
  v.header = header;
  v.position = position;
  v.kind = kindFromCode(position.key.kind).value_or(DocumentKind::PZ);
  v.value = xbase::xround(position.quantity * position.price, valueDecimals);
  const bool plus = v.sign() == '+';
  // With a plus sign, quantity 5 is a receipt and -5 is not; with another sign it is the reverse,
  // and zero is a receipt under neither.
  v.receipt = plus ? position.quantity > 0 : position.quantity < 0;
  v.direction = plus ? 1 : -1;
  v.warehouse = position.key.warehouse;
  v.index = position.index;
  return v;
}

std::string PositionValues::newIndex(std::size_t width) const {
  const std::string extra = catalogue::trimmed(position.extra.substr(0, std::min(width, position.extra.size())));
  return catalogue::padded(extra.empty() ? catalogue::trimmed(index) : extra, width);
}

}  // namespace gm::documents
