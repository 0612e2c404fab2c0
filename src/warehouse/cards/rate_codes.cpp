#include "warehouse/cards/rate_codes.h"

#include "library/catalogue/text_utilities.h"

namespace gm::cards {

RateCodes::RateCodes() : table_(kRateCodesTable, "") {
  if (!table_) return;
  codeField_ = table_->layout().find("KOD");
  percentField_ = table_->layout().find("PROCENT");
}

std::optional<double> RateCodes::percent(char kind, std::string_view code) {
  std::string key(1, kind);
  key.append(catalogue::rightTrimmed(code));
  if (auto known = known_.find(key); known != known_.end()) return known->second;
  std::optional<double> found;
  if (table_ && codeField_ >= 0 && percentField_ >= 0) {
    table::SavedAreaState saved(xbase::context().extension<table::WorkAreas>());
    const int width = table_->layout().field(codeField_).width;
    table_->setOrder(1);
    if (table_->seek(xbase::Value(catalogue::padded(key, static_cast<std::size_t>(width))), false, false))
      found = table_->field(percentField_).numOr(0);
  }
  known_.emplace(key, found);
  return found;
}

ProductRates RateCodes::ratesOf(const ProductCard& product) {
  ProductRates rates;
  rates.retail = percent('D', product.retailMargin).value_or(0);
  rates.wholesale = percent('H', product.wholesaleMargin).value_or(0);
  rates.minimum = percent('M', product.minimumMargin).value_or(0);
  rates.vat = percent('V', product.vatCode).value_or(0);
  return rates;
}

}  // namespace gm::cards
