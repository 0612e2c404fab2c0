/*
 * Reads product cards, stock cards and, on request, lots, and shows them together with the changes
 * this unit of work has made but the tables may not yet hold. A finder pads its arguments to the
 * field widths, takes the stored records from the cache in reads_ or reads them once, and passes
 * them through the table's change list with a test on the same padded fields. The cache lasts
 * until releaseLocks, which empties it.
 */
#include "warehouse/cards/card_store.h"

#include <algorithm>

#include "warehouse/cards/lot_code.h"

namespace gm::cards {
namespace {

constexpr const char* kSharedOpen = "";
// Order numbers belong to a table: 1 means warehouse and index on stock cards, index alone on
// products, and card and lot on lots.
constexpr int kByWarehouseAndIndex = 1;
constexpr int kByIndexAndWarehouse = 2;
constexpr int kByIndex = 1;
constexpr int kByCardAndLot = 1;

}  // namespace

CardStore::CardStore(bool withLots)
    : productsUse_(kProductsTable, kSharedOpen), stockCardsUse_(kStockCardsTable, kSharedOpen) {
  if (withLots) lotsUse_.emplace(kLotsTable, kSharedOpen);
  // Leaving here keeps the optionals below empty. The finders use them unchecked, so none may be
  // called on a store that did not become valid.
  if (!productsUse_ || !stockCardsUse_ || (lotsUse_ && !*lotsUse_)) return;
  products_.emplace(*productsUse_);
  stockCards_.emplace(*stockCardsUse_);
  productChanges_.emplace(*products_, kProductsTable);
  stockCardChanges_.emplace(*stockCards_, kStockCardsTable);
  amounts_.emplace(stockCards_->table().layout());
  // Widths are taken once from the open tables, because every key and comparison below depends on
  // exact padding.
  productIndexWidth_ = products_->width("SWW");
  cardWarehouseWidth_ = stockCards_->width("MAGAZYN");
  cardIndexWidth_ = stockCards_->width("SWW");
  if (lotsUse_) {
    lots_.emplace(**lotsUse_);
    lotChanges_.emplace(*lots_, kLotsTable);
    // A narrower map for callers that do not ask for whole lots, which saves reading the other
    // fields.
    lotAmounts_.emplace(lots_->table().layout(), std::initializer_list<std::string_view>{"NRKOL", "STANAKT", "CENAZA"});
    lotUnitWidth_ = lots_->width("WYR");
    lotWarehouseWidth_ = lots_->width("MAGAZYN");
    lotIndexWidth_ = lots_->width("SWW");
  }
  valid_ = true;
}

std::string CardStore::indexText(std::string_view index) const {
  return catalogue::padded(index, cardIndexWidth_);
}

std::string CardStore::warehouseText(std::string_view warehouse) const {
  return catalogue::padded(warehouse, cardWarehouseWidth_);
}

std::optional<catalogue::HeldRef<StockCard>> CardStore::findStockCard(std::string_view warehouse,
                                                                    std::string_view index) {
  // With widths 3 and 20, "A" and "X1" become one key of 23 characters. The same padded texts
  // serve the test, so a card matches only on both full fields.
  const std::string w = warehouseText(warehouse), i = indexText(index);
  return stockCardChanges_->seenFirst(
      readOnce(reads_.stockCard, w + i, *stockCardChanges_, kByWarehouseAndIndex, true),
      [&](const StockCard& card) { return card.warehouse == w && card.index == i; });
}

std::vector<StockCard> CardStore::stockCardsOf(std::string_view index) {
  const std::string i = indexText(index);
  // The list owns its records, so it stays good after the cache is emptied.
  std::vector<StockCard> cards;
  for (auto& held : stockCardChanges_->seen(readOnce(reads_.cardsOfProduct, i, *stockCardChanges_, kByIndexAndWarehouse, false),
                                            [&](const StockCard& c) { return c.index == i; }))
    cards.push_back(std::move(held.record));
  return cards;
}

std::vector<CardAmounts> CardStore::amountsOf(std::string_view index) {
  const std::string i = indexText(index);
  auto read = reads_.amountsOfProduct.find(i);
  // Amounts have a cache of their own, apart from the whole cards. A product without stock cards
  // is remembered as an empty list and not read again.
  if (read == reads_.amountsOfProduct.end())
    read = reads_.amountsOfProduct.emplace(i, stockCardChanges_->stored(kByIndexAndWarehouse, i, false, *amounts_)).first;
  std::vector<CardAmounts> amounts;
  // The test needs a whole StockCard, so changed cards are tested as such and then cut down by
  // CardAmounts::of.
  for (auto& held : stockCardChanges_->seen(
           read->second, [&](const StockCard& c) { return c.index == i; }, &CardAmounts::of))
    amounts.push_back(std::move(held.record));
  return amounts;
}

std::optional<catalogue::HeldRef<ProductCard>> CardStore::findProduct(std::string_view index) {
  // Padded to the products table's own width, which need not equal that of the stock cards.
  const std::string i = catalogue::padded(index, productIndexWidth_);
  return productChanges_->seenFirst(readOnce(reads_.product, i, *productChanges_, kByIndex, true),
                                    [&](const ProductCard& p) { return p.index == i; });
}

const std::vector<catalogue::Held<Lot>>& CardStore::storedLots(const std::string& card, LotFields fields) {
  const bool whole = fields == LotFields::Whole;
  auto read = reads_.lotsOfCard.find(card);
  if (read == reads_.lotsOfCard.end()) {
    UnitReads::StoredLots room;
    // An emptied cache leaves its lists here for reuse, sorted by kind, so that a new read can
    // fill storage already allocated.
    if (auto& spare = whole ? spareLots_ : spareLotAmounts_; !spare.empty()) {
      room.lots = std::move(spare.back());
      spare.pop_back();
    }
    lotChanges_->stored(kByCardAndLot, card, false, whole ? lots_->map() : *lotAmounts_, room.lots);
    room.whole = whole;
    read = reads_.lotsOfCard.emplace(card, std::move(room)).first;
  } else if (whole && !read->second.whole) {
    // Completed where they are: what refers to them stays good.
    table::Table& table = lots_->table();
    for (catalogue::Held<Lot>& held : read->second.lots) {
      table.goTo(held.recno);
      lots_->map().readInto(table, held.record);
    }
    // Whole lots are never cut back: a later request for amounts gets them as they are.
    read->second.whole = true;
  }
  return read->second.lots;
}

const std::vector<catalogue::HeldRef<Lot>>& CardStore::lotsOf(std::string_view warehouse, std::string_view index,
                                                            LotFields fields) {
  const std::string unit = catalogue::padded(kWarehouseUnit, lotUnitWidth_);
  const std::string w = catalogue::padded(warehouse, lotWarehouseWidth_);
  const std::string i = catalogue::padded(index, lotIndexWidth_);
  const std::string card = unit + w + i;
  // Comes before the early return below, so that lots first read in part are completed even when
  // the list of references is still good.
  const std::vector<catalogue::Held<Lot>>& stored = storedLots(card, fields);
  const auto [seen, made] = reads_.seenLots.try_emplace(card);
  std::vector<catalogue::HeldRef<Lot>>& list = seen->second.lots;
  // The list stands until the lots' revision moves. A new entry is built regardless, as its
  // starting revision says nothing about its contents.
  if (!made && seen->second.revision == lotChanges_->revision()) return list;
  lotChanges_->seenRefs(stored, [&](const Lot& lot) { return lot.unit == unit && lot.warehouse == w && lot.index == i; },
                        list);
  // The order by card and lot reads them sorted: only the unit's own
  // appended lots may need moving.
  const auto byNumber = [](const catalogue::HeldRef<Lot>& a, const catalogue::HeldRef<Lot>& b) {
    return compareLots(a.record.number, b.record.number) < 0;
  };
  if (!std::ranges::is_sorted(list, byNumber)) {
    // References do not move about: their order does.
    std::vector<std::size_t> order(list.size());
    // Positions are sorted instead: lots numbered 3, 1, 2 give the order 1, 2, 0, and the new list
    // takes the references in that order. Equal numbers keep their places.
    for (std::size_t n = 0; n < order.size(); ++n) order[n] = n;
    std::ranges::stable_sort(order, [&](std::size_t a, std::size_t b) { return byNumber(list[a], list[b]); });
    std::vector<catalogue::HeldRef<Lot>> sorted;
    sorted.reserve(list.size());
    for (const std::size_t n : order) sorted.push_back(list[n]);
    list = std::move(sorted);
  }
  seen->second.revision = lotChanges_->revision();
  // The reference points into the cache: releaseLocks ends it, and a call for the same card after
  // a change rebuilds the list behind it.
  return list;
}

std::string CardStore::journalDirectory() const {
  const std::string& path = stockCards_->table().path();
  const std::size_t slash = path.find_last_of('/');
  // "data/cards.dbf" gives "data"; a bare file name gives the current directory.
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::vector<catalogue::TableChangesBase*> CardStore::changes() {
  std::vector<catalogue::TableChangesBase*> tables{&*productChanges_, &*stockCardChanges_};
  // Present only when the store was opened with lots.
  if (lotChanges_) tables.push_back(&*lotChanges_);
  return tables;
}

void CardStore::releaseLocks() {
  for (catalogue::TableChangesBase* table : changes()) table->releaseLocks();
  constexpr std::size_t kSpareLists = 8;
  // At most eight lists of each kind are kept; the rest go with the cache.
  for (auto& [card, read] : reads_.lotsOfCard)
    if (auto& spare = read.whole ? spareLots_ : spareLotAmounts_; spare.size() < kSpareLists)
      spare.push_back(std::move(read.lots));
  // Without the locks others may change the records, so nothing read under them is kept for the
  // next unit. References handed out by lotsOf end here.
  reads_ = {};
}

}  // namespace gm::cards
