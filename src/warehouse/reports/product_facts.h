// The product facts the report computations read (names, units and their
// factors, the VAT rate, weight, volume, PKWiU), from the product table
// (catalogue 71, by index) and the rate codes, and the customer facts
// (town, team, name) from the customers (catalogue 33, by symbol); each key
// is read once per run.
//
// Opens the tables unless they are open and gives them back as they were.
// Used by the report run; one thread.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "library/catalogue/catalogue_table.h"
#include "warehouse/reports/detail_computation.h"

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

class CustomerFactsCache {
 public:
  CustomerFactsCache();
  CustomerFactsCache(const CustomerFactsCache&) = delete;
  CustomerFactsCache& operator=(const CustomerFactsCache&) = delete;

  // The facts of the customer symbol (nullptr when it is not in the register).
  const CustomerFacts* find(std::string_view symbol);
  CustomerLookup lookup() {
    return [this](std::string_view symbol) { return find(symbol); };
  }

 private:
  catalogue::TableUse customers_;
  std::map<std::string, std::optional<CustomerFacts>, std::less<>> known_;
};

}  // namespace gm::reports
