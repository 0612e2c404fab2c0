/*
 * Carries reservation changes to the stock cards in two steps that may lie apart in time. lock()
 * finds or makes the card for a change and adds the batch to held_ once the whole of it has
 * succeeded; apply() reads those records again, writes the new quantities, commits and ends in
 * release(). held_ is what the steps share: it keeps record numbers and changes, not card
 * contents.
 */
#include "warehouse/documents/reservation_ledger.h"

#include <optional>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/open_api.h"
#include "library/catalogue/text_utilities.h"
#include "platform/xbase/clock.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {
namespace {

// Returns a reference into the card, so an assignment through it changes the copy that is then
// written back.
double& fieldOf(cards::StockCard& card, ReservationField field) {
  return field == ReservationField::Issues ? card.reserved.issues : card.reserved.receipts;
}

// A stock card made for a receipt's reservation; none when it could not be appended.
std::optional<std::uint32_t> makeCard(cards::CardStore& store, const ReservationChange& change) {
  cards::StockCard card;
  card.unit = std::string(cards::kWarehouseUnit);
  card.warehouse = change.warehouse;
  card.index = change.index;
  card.openingDate = card.changed = xbase::today();
  card.lastUser = userNumber();
  return store.stockCards().records().append(card);
}

}  // namespace

bool ReservationLedger::lock(const std::vector<ReservationChange>& changes) {
  if (changes.empty()) return true;
  // Held locks belong to the open table: it stays open past this call.
  if (catalogue::openedTable(cards::kStockCardsTable) == nullptr && !catalogue::openTable(cards::kStockCardsTable, ""))
    return false;
  cards::CardStore store(false);
  if (!store.valid()) return changes.empty();
  std::vector<Held> taken;
  for (const ReservationChange& change : changes) {
    std::optional<std::uint32_t> recno;
    if (const auto found = store.findStockCard(change.warehouse, change.index)) {
      if (store.stockCards().records().lock(found->recno)) recno = found->recno;
    } else if (change.field == ReservationField::Receipts && change.delta > 0) {
      // The new card carries no reserved quantity from the change yet; apply() adds the delta to
      // it as to a card that was found.
      recno = makeCard(store, change);
    } else {
      continue;  // nothing is reserved on a card that is not there
    }
    if (!recno) {
      // Gives up the cards taken in this call; held_ has not been touched yet, so changes from
      // earlier calls stay pending.
      for (const Held& held : taken) store.stockCards().records().table().unlockRecord(held.recno);
      catalogue::ask(catalogue::polish("Nie można zaktualizować rezerwacji w Kartotece Magazynowej"), {});
      return false;
    }
    taken.push_back({*recno, change});
  }
  held_.insert(held_.end(), taken.begin(), taken.end());
  return true;
}

void ReservationLedger::apply() {
  if (held_.empty()) return;
  cards::CardStore store(false);
  if (store.valid()) {
    for (const Held& held : held_) {
      // The card is read afresh for each change, so two changes on one card add up: with 5
      // reserved, deltas of 3 and -2 write 8 and then 6.
      cards::StockCard card = store.stockCards().records().read(held.recno);
      double& reserved = fieldOf(card, held.change.field);
      reserved = reservedAfter(reserved, held.change.delta);
      store.stockCards().records().write(held.recno, card);
    }
    // The commit comes before release(), while the records are still locked.
    store.stockCards().records().table().commit();
  }
  release();
}

void ReservationLedger::release() {
  if (held_.empty()) return;
  cards::CardStore store(false);
  if (store.valid())
    for (const Held& held : held_) store.stockCards().records().table().unlockRecord(held.recno);
  held_.clear();
}

ReservationLedger& pendingReservations() { return xbase::context().extension<PendingReservations>().ledger; }

bool changeReservations(const std::vector<ReservationChange>& changes) {
  ReservationLedger ledger;
  if (!ledger.lock(changes)) return false;
  ledger.apply();
  return true;
}

}  // namespace gm::documents
