/*
 * Each check writes back into the field it tests, and a text of blanks counts as empty.
 */
#include "warehouse/cards/limit_fields.h"

#include "library/catalogue/text_utilities.h"
#include "warehouse/cards/warehouse_code_check.h"

namespace gm::cards {

bool warehouseLimitAccepted(console::Get& get) {
  if (catalogue::trimmed(get.value().strOr("")).empty()) return true;
  const std::string aligned = alignedWarehouseCode(get.value().strOr(""));
  get.setValue(xbase::Value(aligned));
  return warehouseKnown(aligned);
}

void startAsLower(console::Get& upper, const xbase::Value& lower) {
  // The lambda keeps a reference, so `lower` must outlive the field.
  upper.setWhen([&lower](console::Get& get) {
    if (catalogue::trimmed(get.value().strOr("")).empty()) get.setValue(lower);
    return true;
  });
}

}  // namespace gm::cards
