// The delivery-lot rules of valuation "R": which lot a receipt tops up, the
// number of a new lot, its sale price by margin, and how an issue is taken
// from the card's lots - oldest first, skipping empty lots, or from a named
// lot first and then oldest first.
//
// Lots are taken in byte order of their numbers (lot_code.h), which is
// their date order, whatever collation an index of the lots uses.
// Pure functions over the lots of one card.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "warehouse/cards/card_records.h"

namespace gm::cards {

// The lots the rules read, without copying them: a list of lots, or a
// card's lots as a card store lists them (records, or references to them,
// with their numbers). Valid while the list it views is.
class LotList {
 public:
  LotList() = default;
  LotList(std::span<const Lot> lots)
      : items_(lots.data()), size_(lots.size()), at_([](const void* items, std::size_t i) -> const Lot& {
          return static_cast<const Lot*>(items)[i];
        }) {}
  LotList(const std::vector<Lot>& lots) : LotList(std::span<const Lot>(lots)) {}
  template <class Held>
    requires std::is_same_v<std::remove_cvref_t<decltype(Held::record)>, Lot>
  LotList(const std::vector<Held>& held)
      : items_(held.data()), size_(held.size()), at_([](const void* items, std::size_t i) -> const Lot& {
          return static_cast<const Held*>(items)[i].record;
        }) {}

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const Lot& operator[](std::size_t i) const { return at_(items_, i); }

 private:
  const void* items_ = nullptr;
  std::size_t size_ = 0;
  const Lot& (*at_)(const void*, std::size_t) = nullptr;
};

// Puts a card's lots in byte order of their numbers.
void sortLots(std::vector<Lot>& lots);

// The lot a receipt adds to: the named lot when the card has it with the
// receipt's purchase price.
std::optional<std::size_t> lotToTopUp(LotList lots, std::string_view named, double price);

// The number of a new lot of the card received on `date`; none when the
// date has no code or its 999 numbers are used.
std::optional<std::string> newLotNumber(LotList lots, xbase::Date date);

// A lot's sale price from its purchase price and the margin percent:
// a mark-up (p x (100 + r) / 100) or a margin (p x 100 / (100 - r)),
// rounded to a multiple of `roundTo` when that is not 0 and the price is at
// least that much; none when no positive price comes out.
std::optional<double> lotSalePrice(double purchasePrice, double percent, bool markup, double roundTo);

struct LotTake {
  std::size_t lot = 0;  // position in the lots given
  double quantity = 0;
};

// An issue over the lots: the takes in order, or - when the card has no
// lots, or those from the starting one to the last hold less than the
// quantity - not covered, with no takes. `available` is the stock of the
// lots from the starting one to the last.
struct LotIssuePlan {
  std::vector<LotTake> takes;
  double available = 0;
  bool covered = false;
};

// `lots` in byte order; `named` the lot to start from. The quantity is
// taken as its magnitude; quantities are compared at `quantityDecimals`.
LotIssuePlan planLotIssue(LotList lots, double quantity, std::optional<std::size_t> named,
                          int quantityDecimals);

}  // namespace gm::cards
