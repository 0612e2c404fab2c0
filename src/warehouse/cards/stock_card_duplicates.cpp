/*
 * Walks the stock cards in warehouse and index order, reporting or repairing wrong unit letters
 * and cards that repeat the key of their predecessor. The cards are first read into memory, so the
 * walk works on a snapshot while each repair locks and rereads its records in a unit of its own.
 * In repair mode a confirmed duplicate is merged into the first card of its key by
 * mergedDuplicate() and then deleted. The counts kept along the way feed the closing messages.
 */
#include "warehouse/cards/stock_card_duplicates.h"

#include <string>
#include <vector>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/card_unit.h"
#include "warehouse/cards/maintenance_frame.h"

namespace gm::cards {
namespace {

using catalogue::polish;

constexpr int kByWarehouseAndIndex = 1;

void addPeriod(PeriodSums& into, const PeriodSums& more) {
  into.openingQuantity += more.openingQuantity;
  into.openingValue += more.openingValue;
  into.receiptQuantity += more.receiptQuantity;
  into.receiptValue += more.receiptValue;
  into.issueQuantity += more.issueQuantity;
  into.issueValue += more.issueValue;
}

// Zero stands for "not set": with 5 in the first card, a duplicate's 0 leaves 5 and a duplicate's
// 8 replaces it.
void takeWhenSet(double& into, double value) {
  if (value != 0) into = value;
}

std::string cardText(const StockCard& card) { return "mag:" + card.warehouse + " sww:" + card.index; }

// The unit letter set to "M" under the card's lock.
void repairUnitLetter(std::uint32_t recno) {
  CardUnit unit(false);
  if (!unit.valid()) return;
  // The change is made to the card returned by the lock, not to the walk's copy, so edits made
  // since the snapshot are kept. A card that cannot be locked is left as it is.
  std::optional<StockCard> locked = unit.store().stockCards().lock(recno, false);
  if (!locked) return;
  locked->unit = std::string(kWarehouseUnit);
  unit.store().stockCards().update(recno, *locked);
  unit.commit();
}

// The duplicate added into the first card of its key and deleted; false
// when either cannot be locked.
bool removeDuplicate(std::uint32_t firstRecno, std::uint32_t duplicateRecno) {
  CardUnit unit(false);
  if (!unit.valid()) return false;
  catalogue::TableChanges<StockCard>& cards = unit.store().stockCards();
  std::optional<StockCard> first = cards.lock(firstRecno, false);
  // The second lock is tried only when the first succeeded, so the one test below covers both.
  std::optional<StockCard> duplicate = first ? cards.lock(duplicateRecno, false) : std::nullopt;
  if (!duplicate) return false;
  // The merge and the deletion belong to the same commit; split apart, a failure between them
  // could count the stock twice or lose it.
  cards.update(firstRecno, mergedDuplicate(*first, *duplicate));
  cards.remove(duplicateRecno);
  return unit.commit();
}

}  // namespace

StockCard mergedDuplicate(StockCard first, const StockCard& duplicate) {
  takeWhenSet(first.minimum, duplicate.minimum);
  takeWhenSet(first.maximum, duplicate.maximum);
  takeWhenSet(first.price, duplicate.price);
  // Opening figures are replaced, not added: 10 and 6 give 6, whereas current stocks of 10 and 6
  // give 16.
  takeWhenSet(first.openingStock, duplicate.openingStock);
  takeWhenSet(first.openingValue, duplicate.openingValue);
  first.stock += duplicate.stock;
  first.value += duplicate.value;
  Reservations& held = first.reserved;
  const Reservations& more = duplicate.reserved;
  // Each pair joins a sum in the first card with the amount to add. A new member of Reservations
  // needs its own pair here, or a merge would drop the duplicate's share.
  for (auto [sum, added] : {std::pair{&held.invoices, more.invoices}, {&held.issues, more.issues}, {&held.other, more.other},
                            {&held.production, more.production}, {&held.contracts, more.contracts},
                            {&held.deliveries, more.deliveries}, {&held.receipts, more.receipts}})
    *sum += added;
  addPeriod(first.month, duplicate.month);
  addPeriod(first.year, duplicate.year);
  return first;
}

bool checkStockCardDuplicates(bool repair) {
  const LiveRecordsOnly live;
  std::vector<catalogue::Held<StockCard>> cards;
  {
    catalogue::TableUse use(kStockCardsTable, "");
    if (!use) return true;
    // The order puts cards with equal keys next to each other, which is what lets the walk compare
    // each card only with the one before it.
    cards = catalogue::TableRecords<StockCard>(*use).every(kByWarehouseAndIndex, "");
  }
  int found = 0, removed = 0, unitErrors = 0;
  // Stays on the first card through a whole run of equal keys. For records 7, 9 and 12 with one
  // key, 9 is merged into 7 and then 12 into 7 too, not into the deleted 9.
  std::uint32_t firstOfKey = 0;
  WalkProgress progress(console::Rect{24, 0, 24, 79}, "Proszę czekać - trwa kontrola duplikatów", {24, 0}, {24, 51});
  bool whole = true;
  for (std::size_t i = 0; i < cards.size(); ++i) {
    // Not asked before the first card, so at least one is checked.
    if (i > 0 && stopRequested()) {
      whole = false;
      break;
    }
    const StockCard& card = cards[i].record;
    progress.show(card.unit + " " + card.warehouse + " " + card.index);
    if (card.unit != kWarehouseUnit) {
      ++unitErrors;
      if (repair) repairUnitLetter(cards[i].recno);
      else catalogue::ask(polish("Błąd w zbiorze KM.dbf: pole wyr nie zawiera \"M\" ") + cardText(card), {});
    }
    // Compares the snapshot's copies, so deleting the previous card does not hide a third one with
    // the same key. The unit letter plays no part.
    const bool duplicate = i > 0 && card.warehouse == cards[i - 1].record.warehouse && card.index == cards[i - 1].record.index;
    if (!duplicate) {
      firstOfKey = cards[i].recno;
      continue;
    }
    ++found;
    const std::string text = polish("Znaleziono duplikat w Kartotece Magazynowej;magazyn:") + card.warehouse +
                             " sww:" + card.index;
    if (!repair) {
      catalogue::ask(text, {});
      continue;
    }
    // Only the first answer, 1, goes on to the merge. A refusal or a failed lock leaves removed
    // unchanged, so with 3 found and 2 removed the summary shows 1 remaining.
    if (catalogue::ask(text + polish(";Usunięcie duplikatu zsumuje pola wartościowe"),
                       {polish("Usunąć"), "Rezygnacja"}) == 1 &&
        removeDuplicate(firstOfKey, cards[i].recno))
      ++removed;
  }
  if (found > 0)
    tell("Znaleziono duplikaty w Kartotece Magazynowej;Ilość znalezionych duplikatów:" + countText(found, 3) +
         ";Zostało                      :" + countText(found - removed, 3) +
         ";Usunięto                     :" + countText(removed, 3));
  if (unitErrors > 0) tell("Błąd w zbiorze KM.dbf: pole wyr nie zawiera \"M\" ");
  return whole;
}

void registerStockCardDuplicateFunctions(xbase::FunctionTable& table) {
  table.add("KONTR_DUP", [](xbase::Args& a) {
    // Whether the walk was stopped is not passed on; the caller by name gets true either way.
    checkStockCardDuplicates(repairMode(a[0]));
    return xbase::Value(true);
  }, xbase::Reach::Program);
}

}  // namespace gm::cards
