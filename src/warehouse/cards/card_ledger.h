// The card side of posting an approved position, on the tables of a
// CardStore: one step on a stock card and its product card (with the
// price levels), a receipt into a delivery lot, and an issue taken from the
// lots of a card. The rules are the pure functions of
// card_posting_rules.h, price_levels.h and lot_rules.h; this layer reads
// the records under their locks, applies the rules and leaves the results
// in the store's changes of the unit under way.
//
// Units: everything a position posts is one unit of work, written by its
// commit (catalogue/change_set.h) or dropped; endUnit() says which, so
// that the products made and the price-change log entries (written after
// the commit, outside the unit: the log only informs) count only what was
// written.
//
// Locks: every record changed is locked through the lock loop, keeping the
// other locks of its table; the caller (approval) releases them all after
// the position. A step changes nothing unless every number it would store
// fits its field, and an issue over lots locks every lot it takes from
// before it changes any. Messages go through the dialog port. One thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "warehouse/cards/card_posting_rules.h"
#include "warehouse/cards/card_reversal_rules.h"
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
  std::uint32_t recno = 0;
  Lot lot;  // as it was before the issue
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

// What a receipt does to the product card's purchase and currency price
// levels besides the level rules.
struct ProductPriceUpdate {
  // Level 1 following the receipt (purchase-price methods "O" and "S"): the
  // receipt's price in the level's currency, the product's VAT added when
  // `gross`.
  std::optional<double> purchasePrice;
  bool gross = false;
  // A PZ's currency price stored into a level (0-based; MKCCENW).
  std::optional<int> currencyLevel;
  double currencyPrice = 0;
};

class CardLedger {
 public:
  // `store` must be valid (and hold the lots for the lot methods).
  CardLedger(CardStore& store, PostingSettings settings);

  // The stock card of `warehouse` and `index` and its product card after
  // one step (the product card is made when missing).
  PostingFailure post(const CardPosting& posting, std::string_view warehouse, std::string_view index,
                      const ProductPriceUpdate& prices = {});

  // A receipt under lot valuation: added to the lot the position names when
  // the card has it with the same purchase price, else a new lot numbered
  // for `receiptDate`. `lot` carries the card, the quantity as stock, the
  // prices and the document's and position's fields.
  LotReceiptResult receive(Lot lot, std::string_view namedLot, xbase::Date receiptDate);

  // An issue under lot valuation: `quantity` planned from the named lot
  // first (when given and the card has it), then from the oldest lots; the
  // lots it takes from are locked, none is changed yet (take() does).
  LotIssueResult planIssue(std::string_view warehouse, std::string_view index, double quantity,
                           std::optional<std::string> namedLot);
  // Takes a planned quantity out of its lot.
  void take(const TakenLot& taken);

  // Reverses an approved position on the stock card of `warehouse` and
  // `index` and its product card (each made when missing); under lot
  // valuation after its lot side (receive() back into a lot, takeOut()).
  // `purchasePrice`: see reverseOnProductCard.
  PostingFailure reverse(const CardReversal& reversal, std::string_view warehouse, std::string_view index,
                         std::optional<double> purchasePrice = std::nullopt);
  // KASKMPO: the first lot of the card with the number and price holding
  // at least the quantity loses it; an emptied lot goes unless it is the
  // card's last. LotsShort when there is none, CardLocked when it cannot be
  // locked.
  PostingFailure takeOut(std::string_view warehouse, std::string_view index, std::string_view lotNumber, double price,
                         double quantity);

  // A product card made for the index with the posting price (DOSPR: the
  // card a first receipt needs); its number in the unit.
  std::uint32_t makeProduct(std::string_view index, double price);

  // The unit under way was written (true) or dropped.
  void endUnit(bool written);

  const PostingSettings& settings() const { return settings_; }
  CardStore& store() { return store_; }
  // Product cards made by the units written.
  int productsCreated() const { return productsCreated_; }

 private:
  void recordLevels(const ProductCard& product, const std::vector<LevelChange>& changes);
  std::optional<double> computedSalePrice(const Lot& lot);

  CardStore& store_;
  PostingSettings settings_;
  RateCodes rateCodes_;
  PriceChangeLog log_;
  std::vector<PriceChangeEntry> unitLog_;
  int unitProducts_ = 0;
  int productsCreated_ = 0;
};

}  // namespace gm::cards
