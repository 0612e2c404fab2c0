// The stock-card tables of a run - products (catalogue 71), warehouse
// stock cards (72) and, under lot valuation, delivery lots (73) - opened
// through the catalogue unless they are open (and closed again at the end
// when this store opened them), with their field maps built once.
//
// Everything a posting reads and changes goes through the changes of the
// unit of work under way (catalogue/table_changes.h): finding a stock card
// by warehouse and index (order 1), the stock cards of a product (order 2),
// a product card (order 1) and the lots of a card (order 1, in byte order
// of their numbers) sees the unit's own changes and appends; nothing is
// written until the unit commits (changes() with the other tables of the
// unit, catalogue/change_set.h). Locks are kept until releaseLocks().
//
// Each of those is read from its table once per unit: the steps of a
// position ask for the same card several times. The records it changes are
// locked (and read again under the lock) before they are changed, and the
// lots of a card change only under its stock card's lock, which the unit
// holds while it reads them.
//
// Acts on the current context's work areas and gives the caller's area
// back when it ends; one thread.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/table_changes.h"
#include "library/catalogue/table_records.h"
#include "warehouse/cards/card_records.h"

namespace gm::cards {

inline constexpr int kProductsTable = 71;
inline constexpr int kStockCardsTable = 72;
inline constexpr int kLotsTable = 73;

class CardStore {
 public:
  // Opens the products and stock cards, and the lots when `withLots`.
  explicit CardStore(bool withLots);
  CardStore(const CardStore&) = delete;
  CardStore& operator=(const CardStore&) = delete;

  // Whether every table it was asked for is open.
  bool valid() const { return valid_; }
  bool hasLots() const { return lots_.has_value(); }

  catalogue::TableChanges<ProductCard>& products() { return *productChanges_; }
  catalogue::TableChanges<StockCard>& stockCards() { return *stockCardChanges_; }
  catalogue::TableChanges<Lot>& lots() { return *lotChanges_; }

  // A card found by the store refers to the unit's records or the store's
  // reads: valid until releaseLocks(), and showing the unit's later changes
  // of it.
  std::optional<catalogue::HeldRef<StockCard>> findStockCard(std::string_view warehouse, std::string_view index);
  std::vector<StockCard> stockCardsOf(std::string_view index);
  // What the product's totals take of each of those cards.
  std::vector<CardAmounts> amountsOf(std::string_view index);
  std::optional<catalogue::HeldRef<ProductCard>> findProduct(std::string_view index);
  // The lots of the card of unit "M", in byte order of their numbers: the
  // store's own list, valid until the next lotsOf() of the card after the
  // unit changed its lots, or the end of the unit. It refers to the lots
  // as read or as the unit holds them (nothing is copied). With
  // LotFields::Amounts the lots read from the table may hold only their
  // number, stock and purchase price (the other members blank): what
  // postings and their checks read of a card's lots. A later whole read
  // of the card in the unit completes them where they are.
  enum class LotFields { Whole, Amounts };
  const std::vector<catalogue::HeldRef<Lot>>& lotsOf(std::string_view warehouse, std::string_view index,
                                                     LotFields fields = LotFields::Whole);

  // The index and warehouse as the stock cards hold them (padded).
  std::string indexText(std::string_view index) const;
  std::string warehouseText(std::string_view warehouse) const;

  // The directory of the stock cards, where the change journal of postings
  // is kept (every posting writes a stock card).
  std::string journalDirectory() const;

  // The store's tables for a commit, and the end of the unit (changes
  // forgotten, locks released).
  std::vector<catalogue::TableChangesBase*> changes();
  void releaseLocks();

 private:
  catalogue::TableUse productsUse_;
  catalogue::TableUse stockCardsUse_;
  std::optional<catalogue::TableUse> lotsUse_;
  std::optional<catalogue::TableRecords<ProductCard>> products_;
  std::optional<catalogue::TableRecords<StockCard>> stockCards_;
  std::optional<catalogue::TableRecords<Lot>> lots_;
  std::optional<catalogue::TableChanges<ProductCard>> productChanges_;
  std::optional<catalogue::TableChanges<StockCard>> stockCardChanges_;
  std::optional<catalogue::TableChanges<Lot>> lotChanges_;
  std::optional<catalogue::RecordMap<CardAmounts>> amounts_;
  std::optional<catalogue::RecordMap<Lot>> lotAmounts_;
  // What the unit read from the tables, by key.
  struct UnitReads {
    std::map<std::string, std::vector<catalogue::Held<StockCard>>, std::less<>> stockCard, cardsOfProduct;
    std::map<std::string, std::vector<catalogue::Held<ProductCard>>, std::less<>> product;
    // The lots as read, and whether every field of them was.
    struct StoredLots {
      std::vector<catalogue::Held<Lot>> lots;
      bool whole = false;
    };
    std::map<std::string, StoredLots, std::less<>> lotsOfCard;
    // What lotsOf() gave, by card, and the revision of the lot changes it saw.
    struct SeenLots {
      std::uint64_t revision = 0;
      std::vector<catalogue::HeldRef<Lot>> lots;
    };
    std::map<std::string, SeenLots, std::less<>> seenLots;
    std::map<std::string, std::vector<catalogue::Held<CardAmounts>>, std::less<>> amountsOfProduct;
  };
  template <class Record>
  static const std::vector<catalogue::Held<Record>>& readOnce(
      std::map<std::string, std::vector<catalogue::Held<Record>>, std::less<>>& reads, const std::string& key,
      catalogue::TableChanges<Record>& changes, int order, bool first) {
    auto found = reads.find(key);
    if (found == reads.end()) found = reads.emplace(key, changes.stored(order, key, first)).first;
    return found->second;
  }

  // The card's lots as stored, read once per unit with at least `fields`.
  const std::vector<catalogue::Held<Lot>>& storedLots(const std::string& card, LotFields fields);

  bool valid_ = false;
  UnitReads reads_;
  // Lists of lots read by units that ended, kept for the next units to
  // decode into (their records' texts keep their room): whole, and read
  // for their amounts only (the other members of those are blank).
  std::vector<std::vector<catalogue::Held<Lot>>> spareLots_, spareLotAmounts_;
  // The widths of the key fields, looked up once.
  std::size_t productIndexWidth_ = 0, cardWarehouseWidth_ = 0, cardIndexWidth_ = 0;
  std::size_t lotUnitWidth_ = 0, lotWarehouseWidth_ = 0, lotIndexWidth_ = 0;
};

}  // namespace gm::cards
