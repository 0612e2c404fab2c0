// What the stocktaking and repricing read of a product card besides its
// posting fields: kind of goods, remarks, account and the goods flag, read
// by index through the products table a card store holds open.
//
// Used by the selection (kind and remarks filters, the row's name and
// kind) and by the closes (the service question, the material account).
// One thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "library/catalogue/table_records.h"
#include "warehouse/cards/card_store.h"

namespace gm::stocktaking {

struct ProductFacts {
  std::string index, name, secondName, kind, remarks, account, goods;  // SWW, NAZWA, NAZWA1, RODZT, UWAGI, KONTOMAT, TOWAR

  bool service() const { return goods == "N"; }
  std::string fullName() const { return name + secondName; }

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("SWW", r.index); f("NAZWA", r.name); f("NAZWA1", r.secondName); f("RODZT", r.kind);
    f("UWAGI", r.remarks); f("KONTOMAT", r.account); f("TOWAR", r.goods);
  }
};

class ProductFactsReader {
 public:
  explicit ProductFactsReader(cards::CardStore& store);
  // The product of the index (padded as the cards hold it), or none.
  std::optional<ProductFacts> read(const std::string& index);

 private:
  catalogue::TableRecords<ProductFacts> records_;
};

}  // namespace gm::stocktaking
