/*
 * Gathers the changes of a store and of further tables and commits them together through one
 * journal. The journal is set only when the store's tables and a journal slot are both had, and
 * commit() needs it, so valid() must hold first. Locks taken along the way last until commit()
 * gives way to another unit or the destructor runs.
 */
#include "warehouse/cards/card_unit.h"

#include "library/catalogue/change_set.h"
#include "platform/table/work_areas.h"

namespace gm::cards {

CardUnit::CardUnit(bool withLots)
    : areas_(xbase::context().extension<table::WorkAreas>()), store_(withLots) {
  if (!store_.valid()) return;
  auto journal = std::make_unique<catalogue::ChangeJournal>(store_.journalDirectory());
  if (journal->valid()) journal_ = std::move(journal);
}

CardUnit::~CardUnit() {
  if (store_.valid()) releaseLocks();
}

std::vector<catalogue::TableChangesBase*> CardUnit::allChanges() {
  std::vector<catalogue::TableChangesBase*> all = store_.changes();
  for (const auto& more : more_) all.push_back(&more->base());
  return all;
}

void CardUnit::releaseLocks() {
  for (catalogue::TableChangesBase* table : allChanges()) table->releaseLocks();
  store_.releaseLocks();
}

bool CardUnit::commit() {
  // A waiting entry goes first: this unit gives up its locks, writes nothing and returns false.
  if (journal_->othersWaiting() != catalogue::ChangeJournal::Others::None) {
    releaseLocks();
    journal_->finishEnded();
    return false;
  }
  try {
    if (catalogue::commitChanges(allChanges(), *journal_) == catalogue::CommitOutcome::Written) return true;
  } catch (const std::exception&) {
    // No abandon() here: an entry already kept stays for the next unit to finish.
    return false;
  }
  journal_->abandon();
  return false;
}

bool finishStoppedUnits() {
  const CardStore store(false);
  if (!store.valid()) return false;
  catalogue::ChangeJournal journal(store.journalDirectory());
  if (!journal.valid()) return false;
  return journal.othersWaiting() != catalogue::ChangeJournal::Others::Ended || journal.finishEnded();
}

}  // namespace gm::cards
