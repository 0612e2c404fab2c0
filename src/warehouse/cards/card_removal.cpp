/*
 * Gathers the records that depend on a card into a Deletion, which locks them table by table and
 * erases them when commit is called. The public functions run the checks of stockCardHold and
 * cardHasTurnover where the mode calls for them, then fill the Deletion, and call commit only
 * after the last step that can refuse. A refusal travels back as message text, or as false from
 * removeEmptyStockCard, and an empty optional means the dependents are gone.
 */
#include "warehouse/cards/card_removal.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/record_map.h"
#include "library/catalogue/record_reuse.h"
#include "library/catalogue/text_utilities.h"
#include "platform/xbase/rounding.h"
#include "warehouse/cards/card_entry_rules.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/related_records.h"

namespace gm::cards {
namespace {

using catalogue::polish;

constexpr int kApprovedPositions = 77;
constexpr int kArchivedPositions = 82;
constexpr int kPositionsByCard = 2;  // WYR+MAGAZYN+SWW+DTOS(DATAD)+...
constexpr int kByIndex = 1;
constexpr int kBySubstitute = 2;
constexpr int kStockCardsByIndex = 2;

const char* const kStopped = "; KASOWANIE PRZERWANE";

std::string turnoverMessage() { return "KARTOTEKA MA OBROTY"; }

// Compares with the xbase tolerance, so a tiny remainder left by adding and subtracting fractions
// counts as zero and does not keep a card.
bool nonZero(double x) { return !xbase::tolerantEqual(x, 0); }

// The record numbers of both, without repeats.
std::vector<std::uint32_t> joined(std::vector<std::uint32_t> a, const std::vector<std::uint32_t>& b) {
  // The order of `a` is kept and new numbers go to its end: {4, 7} with {7, 9} gives {4, 7, 9}. A
  // record found through two orders is thus locked and erased once.
  for (const std::uint32_t recno : b)
    if (std::ranges::find(a, recno) == a.end()) a.push_back(recno);
  return a;
}

// The posted month's year of each position of the card from `fromDate`
// on, until one is not later than `year`.
bool postedBy(int tableNumber, const StockCard& card, std::string_view year, const std::string& fromDate) {
  RelatedRecords positions(tableNumber);
  if (!positions.valid()) return false;
  // The fields are padded to this table's own widths, because the order's key is their plain
  // concatenation and a short index would otherwise run into the date.
  const std::string key = positions.padded("WYR", card.unit) + positions.padded("MAGAZYN", card.warehouse) +
                          positions.padded("SWW", card.index);
  table::Table& t = positions.table();
  const int month = t.layout().find("DATAKS");
  if (month < 0) return false;
  for (const std::uint32_t recno : positions.find(kPositionsByCard, key + fromDate)) {
    t.goTo(recno);
    // The first two characters are compared as text. For year "24" a month beginning "24" or "23"
    // ends the search with true, one beginning "25" lets it go on, and a blank month sorts below
    // the digits and also counts.
    if (t.field(month).strOr("").substr(0, 2) <= year) return true;
  }
  return false;
}

// The keys of a side table's records to delete: order and key prefix,
// built with the table's own field widths.
using KeysOf = std::function<std::vector<std::pair<int, std::string>>(const RelatedRecords&)>;

// The index is held by value and padded only when the returned function meets a table, since the
// width of SWW belongs to that table. With orders {1, 2} it yields the same key text twice, once
// for each side of a substitute pair.
KeysOf byProduct(std::string index, std::vector<int> orders = {kByIndex}) {
  return [index = std::move(index), orders = std::move(orders)](const RelatedRecords& r) {
    std::vector<std::pair<int, std::string>> keys;
    for (const int order : orders) keys.emplace_back(order, r.padded("SWW", index));
    return keys;
  };
}

// The key order differs by table: the lots are searched by unit, warehouse and index, the
// reservations by index, unit and warehouse. Unit "A", warehouse "01" and index "X" give "A01X" or
// "XA01" before padding.
KeysOf byCard(const StockCard& card, bool indexFirst) {
  return [card, indexFirst](const RelatedRecords& r) {
    const std::string unit = r.padded("WYR", card.unit);
    const std::string warehouse = r.padded("MAGAZYN", card.warehouse);
    const std::string index = r.padded("SWW", card.index);
    return std::vector<std::pair<int, std::string>>{{1, indexFirst ? index + unit + warehouse : unit + warehouse + index}};
  };
}

// Deletes every group of records once all are locked.
class Deletion {
 public:
  // Locks the table's records under the keys; false (nothing kept locked
  // by this call) when one could not be had or the table did not open.
  bool take(int tableNumber, const KeysOf& keys) {
    RelatedRecords* records = tables_.get(tableNumber);
    if (records == nullptr) return false;
    std::vector<std::uint32_t> recnos;
    for (const auto& [order, key] : keys(*records)) recnos = joined(std::move(recnos), records->find(order, key));
    if (!records->lock(recnos)) return false;
    // The group is added only after its lock succeeded, so commit never meets a record this object
    // failed to lock.
    groups_.push_back({records, std::move(recnos)});
    return true;
  }
  RelatedRecords& last() { return *groups_.back().records; }
  // Valid after a successful take and only until the next one, which may move the groups in
  // memory. Copy what is needed before taking more.
  const std::vector<std::uint32_t>& lastRecords() const { return groups_.back().recnos; }
  RelatedRecords* table(int tableNumber) { return tables_.get(tableNumber); }
  void commit() {
    for (Group& g : groups_) g.records->erase(g.recnos);
  }

 private:
  struct Group {
    RelatedRecords* records;
    std::vector<std::uint32_t> recnos;
  };
  // Owns the tables that the groups point to, so both must live and end together in one Deletion.
  RelatedTables tables_;
  std::vector<Group> groups_;
};

// The lots and reservations of a card, locked into the deletion.
std::optional<std::string> takeCardRecords(Deletion& deletion, const StockCard& card, bool lots) {
  // Without lot valuation the lots table is not even opened, while the reservations are taken in
  // either case.
  if (lots && !deletion.take(kLotsTable, byCard(card, false))) return polish("Nie można skasować specyfikacji dostaw!");
  if (!deletion.take(kCardReservationsTable, byCard(card, true)))
    return polish("Nie można skasować rezerwacji kartoteki!");
  return std::nullopt;
}

}  // namespace

std::optional<std::string> stockCardHold(const StockCard& card) {
  if (card.stocktaking) return polish("KARTOTEKA ZABLOKOWANA DO INWENTARYZACJI!!!");
  if (card.repricing) return polish("KARTOTEKA ZABLOKOWANA DO PRZECENY!!!");
  // The period sums are tested beside the stock because they can cancel out: 10 received and 10
  // issued in the month leave stock 0, yet the card still carries the month's figures.
  if (nonZero(card.stock) || nonZero(card.month.receiptQuantity) || nonZero(card.month.issueQuantity) ||
      nonZero(card.year.receiptQuantity) || nonZero(card.year.issueQuantity))
    return polish("STANY NA KARTOTECE NIE SĄ ZEROWE !!!");
  if (nonZero(card.reserved.issues) || nonZero(card.reserved.receipts))
    return polish("KARTOTEKA MA REZERWACJE DOKUMENTÓW !!!");
  if (card.laterTurnover == "T") return turnoverMessage();
  return std::nullopt;
}

// For year "24" the approved positions are searched with the date part "20240101". The archived
// ones get no date, so their key is the card alone.
bool cardHasTurnover(const StockCard& card, std::string_view year) {
  return postedBy(kApprovedPositions, card, year, "20" + std::string(year) + "0101") ||
         postedBy(kArchivedPositions, card, year, "");
}

std::optional<std::string> removeProductDependents(const ProductCard& product, const RemovalSettings& settings) {
  if (settings.mode == CardMode::Cards && nonZero(product.stock))
    return polish("STANY NA KARTOTECE NIE SĄ ZEROWE !!!");
  Deletion deletion;
  if (!deletion.take(kStockCardsTable, byProduct(product.index, {kStockCardsByIndex})))
    return polish("Nie można zablokować kartoteki KM!!!") + kStopped;
  RelatedRecords& cards = deletion.last();
  const catalogue::RecordMap<StockCard> map(cards.table().layout());
  // The cards are copied into memory before anything else is taken, because `cards` and
  // lastRecords() refer to the latest group and takeCardRecords adds new ones.
  std::vector<StockCard> held;
  for (const std::uint32_t recno : deletion.lastRecords()) {
    cards.table().goTo(recno);
    held.push_back(map.read(cards.table()));
  }
  // One card that is held or has turnover refuses the whole product, so every card is checked
  // before the lots and reservations of the first one are locked.
  for (const StockCard& card : held) {
    if (stockCardHold(card)) return polish("Indeks istnieje na kartotece KM!!!") + kStopped;
    if (cardHasTurnover(card, settings.year)) return turnoverMessage() + kStopped;
  }
  for (const StockCard& card : held)
    if (auto refused = takeCardRecords(deletion, card, settings.lots)) return *refused + kStopped;
  if (!deletion.take(kHistoryTable, byProduct(product.index)) ||
      !deletion.take(kSubstitutesTable, byProduct(product.index, {kByIndex, kBySubstitute})))
    return polish("Nie można usunąć historii i substytutów produktu") + kStopped;
  // Barcodes stay outside the Deletion and are locked one at a time, so that the refusal can name
  // the very code that could not be had. They are erased right after the commit.
  RelatedRecords* barcodes = deletion.table(kBarcodesTable);
  if (barcodes == nullptr) return polish("Nie usunięto kodów kreskowych") + kStopped;
  table::Table& codes = barcodes->table();
  const int codeField = codes.layout().find("KODPASKOWY");
  const std::vector<std::uint32_t> codeRecords = barcodes->find(kByIndex, barcodes->padded("SWW", product.index));
  for (const std::uint32_t recno : codeRecords) {
    if (barcodes->lock({recno})) continue;
    codes.goTo(recno);
    return polish("Nie usunięto kodu kreskowego:") + catalogue::trimmed(codes.field(codeField).strOr("")) + kStopped;
  }
  deletion.commit();
  barcodes->erase(codeRecords);
  return std::nullopt;
}

std::optional<std::string> removeStockCardDependents(const StockCard& card, const RemovalSettings& settings) {
  if (settings.mode == CardMode::Cards) {
    if (auto hold = stockCardHold(card)) return hold;
    if (cardHasTurnover(card, settings.year)) return turnoverMessage();
  }
  Deletion deletion;
  if (auto refused = takeCardRecords(deletion, card, settings.lots)) return refused;
  if (settings.mode == CardMode::OpeningBalance) {
    CardStore store(false);
    const auto product = store.valid() ? store.findProduct(card.index) : std::nullopt;
    if (product) {
      // The new product values are worked out from the record the lock returned, not from the
      // earlier search, whose copy may be out of date by then.
      const auto locked = store.products().records().lock(product->recno, false);
      if (!locked) return polish("Nie można zablokować Kartoteki Produktów!!!");
      store.products().records().write(product->recno, productWithoutCard(*locked, card, settings.priceDecimals));
      store.products().records().table().unlockRecord(product->recno);
    }
  }
  deletion.commit();
  return std::nullopt;
}

bool removeEmptyStockCard(std::string_view warehouse, std::string_view index, const RemovalSettings& settings) {
  CardStore store(false);
  if (!store.valid()) return false;
  const auto found = store.findStockCard(warehouse, index);
  if (!found || store.warehouseText(warehouse) + store.indexText(index) !=
                    found->record.warehouse + found->record.index)
    return false;
  // The conditions are tested on the record as read under the lock. When the lock fails there is
  // nothing to release, hence the plain false below instead of stays().
  const auto card = store.stockCards().records().lock(found->recno, false);
  table::Table& cards = store.stockCards().records().table();
  const auto stays = [&] {
    cards.unlockRecord(found->recno);
    return false;
  };
  if (!card || stockCardHold(*card) || cardHasTurnover(*card, settings.year)) return card ? stays() : false;
  Deletion deletion;
  if (settings.lots) {
    RelatedRecords* lots = deletion.table(kLotsTable);
    if (lots == nullptr || !lots->find(1, byCard(*card, false)(*lots).front().second).empty()) return stays();
  }
  // Lots are passed as false because the test above has already sent away a card that has some.
  if (takeCardRecords(deletion, *card, false)) return stays();
  deletion.commit();
  cards.goTo(found->recno);
  catalogue::blankRecord(cards);
  cards.deleteRecord();
  cards.unlockRecord(found->recno);
  cards.commit();
  return true;
}

}  // namespace gm::cards
