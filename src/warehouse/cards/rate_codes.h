// The VAT and margin percentages of the rate codes table (catalogue 75,
// key KOD = kind letter + code: "V" VAT, "P" second tax, "D" retail,
// "H" wholesale and "M" minimum margin), read once per code and kept for
// the run, and the percentages of a product's codes.
//
// Opens the table unless it is open (and closes it at the end when it
// opened it). One thread.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "library/catalogue/catalogue_table.h"
#include "warehouse/cards/card_records.h"
#include "warehouse/cards/price_levels.h"

namespace gm::cards {

inline constexpr int kRateCodesTable = 75;

class RateCodes {
 public:
  RateCodes();
  RateCodes(const RateCodes&) = delete;
  RateCodes& operator=(const RateCodes&) = delete;

  // The percentage of the code of that kind; none when the table or the
  // code is missing.
  std::optional<double> percent(char kind, std::string_view code);
  // The product's margins by kind and its VAT rate (0 for a missing code).
  ProductRates ratesOf(const ProductCard& product);

 private:
  catalogue::TableUse table_;
  int codeField_ = -1;
  int percentField_ = -1;
  std::map<std::string, std::optional<double>, std::less<>> known_;
};

}  // namespace gm::cards
