/*
 * Carries a close from opening the card tables to saving the new month, in an order that leaves a
 * way back at each step. The constructor opens and locks the tables, takes the copies and writes
 * the journal; the caller then either rolls or abandons. The copies are kept until the journal on
 * disk says the roll is over.
 */
#include "warehouse/periods/close/close_run.h"

#include <functional>
#include <string>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/text_utilities.h"
#include "platform/native/file_names.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/periods/close/close_screen.h"
#include "warehouse/periods/close/close_support.h"
#include "warehouse/periods/close/warehouse_month_file.h"

namespace gm::periods {
namespace {

// The copy lies beside its table and differs only in extension: "kc.dbf" gives "kc.$zm".
CardCopy copyOf(const table::Table& table) { return {table.path(), native::withExtension(table.path(), ".$zm")}; }

// The roll's progress: the line of the table when it starts, then the
// index of each card.
class RollProgressLines {
 public:
  void operator()(std::string_view table, std::string_view index) {
    // The remembered name starts empty, so the first card of each table draws the heading and
    // later cards change only the index.
    if (table != shownTable_) {
      showCloseLine(18, "KARTOTEKA " + std::string(table) + " - TRWA ZMIANA STANÓW  ");
      shownTable_ = table;
    }
    showCloseText(19, 2, "Indeks: " + std::string(index));
  }

 private:
  std::string shownTable_;
};

}  // namespace

CloseJournal closeJournal() { return CloseJournal(classDirectory("05_BA1")); }

JournaledRoll::JournaledRoll(CloseKind kind, std::string closed, std::string next, bool withStockCards,
                             const char* lockFailureUtf8)
    : record_{kind, ClosePhase::Rolling, std::move(closed), std::move(next), {}},
      products_(cards::kProductsTable, "X"),
      positions_(documents::tablesOf(documents::DocumentSet::Approved).positions, "") {
  if (withStockCards) stockCards_.emplace(cards::kStockCardsTable, "X");
  // The tests run left to right, so a table is dereferenced for locking only after it is known to
  // be open.
  if (!products_ || (stockCards_ && !*stockCards_) || !positions_ || !lockWholeTable(*products_) ||
      (stockCards_ && !lockWholeTable(**stockCards_))) {
    tell(lockFailureUtf8);
    return;
  }
  record_.copies.push_back(copyOf(*products_));
  if (stockCards_) record_.copies.push_back(copyOf(**stockCards_));
  CloseJournal::removeAbandonedTemporaries(record_.copies);
  // The journal is written after the copies, so it does not name copies that were not completed;
  // no card may change before both are done.
  if (!CloseJournal::takeCopies(record_.copies) || !closeJournal().write(record_)) {
    CloseJournal::removeCopies(record_.copies);
    tell(lockFailureUtf8);
    return;
  }
  begun_ = true;
}

void JournaledRoll::abandon() {
  // The journal goes first: stopped between the two steps, this leaves stray copies rather than a
  // journal naming copies that are gone.
  closeJournal().remove();
  CloseJournal::removeCopies(record_.copies);
  begun_ = false;
}

bool JournaledRoll::roll() {
  const RollTables tables{products_.get(), stockCards_ ? stockCards_->get() : nullptr, positions_.get()};
  RollProgressLines progress;
  rollCards(record_.kind == CloseKind::Month ? RollKind::Month : RollKind::Year, NewMonth::of(record_.newMonth),
            tables, std::ref(progress));
  // The cards are committed before the month is saved, so the new month is not recorded ahead of
  // the sums that belong to it.
  products_->commit();
  if (stockCards_) (*stockCards_)->commit();
  if (!saveWarehouseMonth(record_.newMonth)) {
    // The session goes back to the closed month, while the journal stays in phase Rolling with its
    // copies for the next run to restore from.
    documents::setValue("MKCMC", xbase::Value(record_.closedMonth));
    documents::setValue("MC", xbase::Value(record_.closedMonth));
    return false;
  }
  record_.phase = ClosePhase::Finishing;
  // If this write fails, the journal on disk still says Rolling and needs its copies, so they are
  // kept.
  if (closeJournal().write(record_)) CloseJournal::removeCopies(record_.copies);
  return true;
}

}  // namespace gm::periods
