// The card side of posting an approved position, on the tables of a
// CardStore: one step on a stock card and its product card (with the
// price levels and the price-change log), a receipt into a delivery lot,
// and an issue taken from the lots of a card. The rules are the pure
// functions of card_posting_rules.h, price_levels.h and lot_rules.h; this
// layer reads the records under their locks, applies the rules and writes
// the results.
//
// Locks: every record changed is locked through the lock loop, keeping the
// other locks of its table; the caller (approval) releases them all after
// the position. A step writes nothing unless every number it would store
// fits its field, and a step over lots locks every lot it takes from
// before it changes any. Messages go through the dialog port.
//
// Recovery after a crash is the approval run's (the order of its writes and
// its journal): each method here writes its records one after another.
// One thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "warehouse/cards/card_posting_rules.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/posting_settings.h"
#include "warehouse/cards/price_change_log.h"
#include "warehouse/cards/rate_codes.h"

namespace gm::cards {

// What stopped a posting step. approvalLetter() gives the approval error
// letter each one leaves.
enum class PostingFailure {
  None,
  MissingStockCard,  // no letter: the check before posting names it
  CardLocked,        // Z
  StockQuantity,     // I
  StockValue,        // W
  StockPrice,        // C
  ReceiptSums,       // P
  IssueSums,         // R
  ProductQuantity,   // J
  ProductPrice,      // D
  LotsShort,         // U
  LotNotAppended,    // S (also when the day's 999 lot numbers are used)
};

// The letter, or '\0' for None and MissingStockCard.
char approvalLetter(PostingFailure failure);

// A lot taken by an issue: the lot as it was, and the quantity taken.
struct TakenLot {
  Lot lot;
  double quantity = 0;
};

struct LotIssueResult {
  PostingFailure failure = PostingFailure::None;
  std::vector<TakenLot> taken;
  double available = 0;  // the lots' stock when they fell short
};

struct LotReceiptResult {
  PostingFailure failure = PostingFailure::None;
  std::string number;  // the lot received into
};

class CardLedger {
 public:
  // `store` must be valid (and hold the lots for the lot methods).
  CardLedger(CardStore& store, PostingSettings settings);

  // The stock card of `warehouse` and `index` and its product card after
  // one step (the product card is made when missing).
  PostingFailure post(const CardPosting& posting, std::string_view warehouse, std::string_view index);

  // A receipt under lot valuation: added to the lot the position names when
  // the card has it with the same purchase price, else a new lot numbered
  // for `receiptDate`. `lot` carries the card, the quantity as stock, the
  // prices and the document's and position's fields.
  LotReceiptResult receive(Lot lot, std::string_view namedLot, xbase::Date receiptDate);

  // An issue under lot valuation: `quantity` taken from the named lot first
  // (when given and the card has it), then from the oldest lots.
  LotIssueResult issue(std::string_view warehouse, std::string_view index, double quantity,
                       std::optional<std::string> namedLot);

  const PostingSettings& settings() const { return settings_; }
  int productsCreated() const { return productsCreated_; }

 private:
  void recordLevels(const ProductCard& product, const std::vector<LevelChange>& changes);
  std::optional<double> computedSalePrice(const Lot& lot);

  CardStore& store_;
  PostingSettings settings_;
  RateCodes rateCodes_;
  PriceChangeLog log_;
  int productsCreated_ = 0;
};

}  // namespace gm::cards
