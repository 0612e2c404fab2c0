// The product facts the report computations read (names, units and their
// factors, the VAT rate), from the product table (catalogue 71, by index)
// and the rate codes, each index read once per run.
//
// Opens the product table unless it is open and gives it back as it was.
// Used by the report run; one thread.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "library/catalogue/catalogue_table.h"
#include "warehouse/reports/report_computation.h"

namespace gm::cards {
class RateCodes;
}

namespace gm::reports {

class ProductFactsCache {
 public:
  ProductFactsCache();
  ~ProductFactsCache();
  ProductFactsCache(const ProductFactsCache&) = delete;
  ProductFactsCache& operator=(const ProductFactsCache&) = delete;

  // The facts of the index (nullptr when the product is missing).
  const ProductFacts* find(std::string_view index);
  ProductLookup lookup() {
    return [this](std::string_view index) { return find(index); };
  }

 private:
  catalogue::TableUse products_;
  std::unique_ptr<cards::RateCodes> rates_;
  std::map<std::string, std::optional<ProductFacts>, std::less<>> known_;
};

}  // namespace gm::reports
