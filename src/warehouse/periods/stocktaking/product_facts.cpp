/*
 * Looks a product up by index in the card store's products table; a missing index and a deleted
 * record both give none.
 */
#include "warehouse/periods/stocktaking/product_facts.h"

namespace gm::stocktaking {

ProductFactsReader::ProductFactsReader(cards::CardStore& store)
    : records_(store.products().records().table()) {}

std::optional<ProductFacts> ProductFactsReader::read(const std::string& index) {
  auto found = records_.seek(1, index);
  if (!found || records_.table().deleted()) return std::nullopt;
  return std::move(found->record);
}

}  // namespace gm::stocktaking
