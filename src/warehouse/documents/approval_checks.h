// The checks approval makes on a working position before posting it,
// collecting the error letters in its values:
//
//   zeroPriceCheck (CEN_0_P)   a receipt at price 0: a customer's return
//                              takes a price level, method "S" the card's
//                              price, methods "R" and "E" refuse it unless
//                              allowed (letter "F" by the caller);
//   monthEndCheck (ST_KONMC)   an issue must not take the warehouse month's
//                              closing stock below 0 ("U");
//   cardPriceChoice (SPR_CENK) the card's blocks, the posting price of
//                              methods "E" and "S", and under "R" the lot
//                              an issue starts from (asking when the named
//                              lot does not cover it);
//   cardChecks (DOSPR)         the product and stock cards (made when
//                              missing, locked), the overflow limits, the
//                              price question of method "S", negative stock.
//
// Messages are timed notices and questions through the run's port; cards
// made and locked belong to the position's unit of work. One thread.
#pragma once

#include <optional>
#include <string>

#include "warehouse/documents/approval_context.h"
#include "warehouse/documents/position_values.h"

namespace gm::documents {

// The largest quantity a card holds at approval for its quantity decimals.
double quantityLimit(int quantityDecimals);
// The limit of prices and values at approval (10^14).
inline constexpr double kAmountLimit = 1e14;

bool zeroPriceCheck(ApprovalContext& run, PositionValues& v);
bool monthEndCheck(ApprovalContext& run, PositionValues& v);
bool cardPriceChoice(ApprovalContext& run, PositionValues& v);

// The side of a position DOSPR checks: the position itself, or the side it
// makes elsewhere (a repricing's new index, a transfer's receiving
// warehouse), posted with direction +1.
struct CheckedSide {
  std::string warehouse, index;
  double price = 0, value = 0;
  int direction = 1;
  bool otherSide = false;
};
CheckedSide positionSide(const PositionValues& v);
bool cardChecks(ApprovalContext& run, PositionValues& v, const CheckedSide& side);

// DAJ_C_KM: the stock card's price; under lot valuation the purchase
// price of the card's oldest lot with stock, or of its newest lot when all
// are empty, or the card's price without lots; 0 without a card; never
// negative. DAJ_C_KC: the product card's price, 0 without one.
double stockCardPrice(cards::CardStore& store, cards::Valuation valuation, std::string_view warehouse,
                      std::string_view index);
double productCardPrice(cards::CardStore& store, std::string_view index);

// A number through a picture parameter's picture.
std::string pictured(double number, const std::string& picture);

}  // namespace gm::documents
