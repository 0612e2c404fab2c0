#include "warehouse/periods/stocktaking/closing_unit.h"

#include <chrono>
#include <thread>

#include "library/catalogue/change_set.h"

namespace gm::stocktaking {

namespace {
// How long a unit waits for another process that is finishing an entry.
constexpr auto kBackOff = std::chrono::milliseconds(20);
}  // namespace

UnitResult runClosingUnit(catalogue::ChangeJournal& journal, const ClosingUnit& unit) {
  for (;;) {
    if (!unit.build()) {
      unit.end(false);
      return UnitResult::Dropped;
    }
    const catalogue::ChangeJournal::Others others = journal.othersWaiting();
    if (others != catalogue::ChangeJournal::Others::None) {
      // Records such an entry was about to write may have been read above:
      // finish it and build the unit again.
      unit.end(false);
      if (others == catalogue::ChangeJournal::Others::Ended) journal.finishEnded();
      else std::this_thread::sleep_for(kBackOff);
      continue;
    }
    if (catalogue::commitChanges(unit.tables(), journal) != catalogue::CommitOutcome::Written) {
      // Letting the slot go first makes the entry one of an ended owner
      // before the records are let go.
      journal.abandon();
      unit.end(false);
      return UnitResult::LeftPending;
    }
    unit.end(true);
    return UnitResult::Written;
  }
}

}  // namespace gm::stocktaking

namespace gm::stocktaking {

CardUnits::CardUnits(bool withLots, OwnTables own) : store_(withLots), own_(std::move(own)) {
  if (store_.valid()) journal_.emplace(store_.journalDirectory());
}

UnitResult CardUnits::run(const std::function<bool()>& build) {
  return runClosingUnit(*journal_, {build,
                                    [this] {
                                      std::vector<catalogue::TableChangesBase*> all = own_.changes();
                                      for (auto* t : store_.changes()) all.push_back(t);
                                      return all;
                                    },
                                    [this](bool) {
                                      store_.releaseLocks();
                                      own_.releaseLocks();
                                    }});
}

int CardUnits::runOverCards(const CardRange& range, const std::function<bool(const cards::StockCard&)>& taken,
                            const std::function<bool(const catalogue::Held<cards::StockCard>&)>& build) {
  int done = 0;
  for (const auto& held : cardsInRange(store_, range)) {
    if (!taken(held.record)) continue;
    const UnitResult result = run([&] { return build(held); });
    if (result == UnitResult::Written) ++done;
    if (result == UnitResult::LeftPending) break;
  }
  return done;
}

}  // namespace gm::stocktaking
