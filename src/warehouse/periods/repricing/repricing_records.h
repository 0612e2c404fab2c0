// The repricing lines (PRZECENY, catalogue 86, alias PM): one per card
// selected into a numbered repricing, with the card's price, stock and
// value at selection and the new prices. The register of repricing
// numbers (LISTPRZE, 88) holds stocktaking::NumberEntry records.
#pragma once

#include <string>

namespace gm::repricing {

inline constexpr int kRepricingLinesTable = 86;
inline constexpr int kRepricingListTable = 88;

struct RepricingLine {
  std::string number;                  // NR_REMAN
  std::string unit, warehouse, index;  // WYR, MAGAZYN, SWW
  double price = 0, stock = 0, value = 0;  // CENAAKT, STANAKT, WARTAKT at selection
  double newPrice = 0;                     // CENA_NOWA
  double salePrice = 0;                    // CENASP: the lots' new selling price
  friend bool operator==(const RepricingLine&, const RepricingLine&) = default;

  // NR_REMAN + WYR + MAGAZYN + SWW: the key of PRZECENY.NTX.
  std::string key() const { return number + unit + warehouse + index; }

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("NR_REMAN", r.number); f("WYR", r.unit); f("MAGAZYN", r.warehouse); f("SWW", r.index);
    f("CENAAKT", r.price); f("STANAKT", r.stock); f("WARTAKT", r.value); f("CENA_NOWA", r.newPrice);
    f("CENASP", r.salePrice);
  }
};

}  // namespace gm::repricing
