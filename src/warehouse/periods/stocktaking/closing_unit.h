// One card of a stocktaking or repricing run as one unit of work: what the
// card changes - its stock card, product card and lots, the approved
// document records, the count or repricing rows it takes away - is built
// in the tables' changes under their record locks and committed through
// the change journal of the data directory (catalogue/change_set.h), so a
// failure or a killed process leaves the card either untouched (its row
// stays, and the next run closes it) or wholly closed (its row is gone,
// and the next run never posts it again).
//
// Entries that ended processes left pending are finished first, and the
// unit is then built again from fresh reads. Used by the stocktaking
// selection, cancellation and close and by the repricing; one thread.
#pragma once

#include <functional>
#include <vector>

#include "library/catalogue/change_journal.h"
#include "library/catalogue/table_changes.h"

namespace gm::stocktaking {

enum class UnitResult {
  Written,      // every change is on the tables
  Dropped,      // the unit was given up before writing (its build said so)
  LeftPending,  // the writes failed; the journal keeps them for the next run
};

struct ClosingUnit {
  // Locks, reads and computes the unit into the tables' changes; false
  // gives it up (nothing is written).
  std::function<bool()> build;
  // The tables whose changes the unit commits.
  std::function<std::vector<catalogue::TableChangesBase*>()> tables;
  // Forgets the changes and lets every lock go; `written` says whether
  // they were written.
  std::function<void(bool written)> end;
};

UnitResult runClosingUnit(catalogue::ChangeJournal& journal, const ClosingUnit& unit);

}  // namespace gm::stocktaking

#include <optional>

#include "warehouse/cards/card_store.h"
#include "warehouse/periods/stocktaking/card_range.h"

namespace gm::stocktaking {

// The stock-card tables and the journal of a run whose units change cards
// and the run's own tables (`own`, released with them).
class CardUnits {
 public:
  struct OwnTables {
    std::function<std::vector<catalogue::TableChangesBase*>()> changes;
    std::function<void()> releaseLocks;
  };
  CardUnits(bool withLots, OwnTables own);

  bool ready() const { return store_.valid() && journal_ && journal_->valid(); }
  cards::CardStore& store() { return store_; }
  UnitResult run(const std::function<bool()>& build);
  // One unit per card of the range that `taken` admits, built by `build`;
  // the units written. Stops at a unit left pending.
  int runOverCards(const CardRange& range, const std::function<bool(const cards::StockCard&)>& taken,
                   const std::function<bool(const catalogue::Held<cards::StockCard>&)>& build);

 private:
  cards::CardStore store_;
  OwnTables own_;
  std::optional<catalogue::ChangeJournal> journal_;
};

}  // namespace gm::stocktaking
