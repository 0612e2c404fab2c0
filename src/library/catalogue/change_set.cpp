/*
 * Collects what the tables describe into the journal's own list, has the journal keep it before
 * the first table write, and answers a write that throws by replaying the kept entry.
 */
#include "library/catalogue/change_set.h"

namespace gm::catalogue {

CommitOutcome commitChanges(const std::vector<TableChangesBase*>& tables, ChangeJournal& journal) {
  ChangeList& changes = journal.room();
  changes.clear();
  for (TableChangesBase* table : tables) table->describe(changes);
  if (changes.empty()) return CommitOutcome::Written;
  journal.begin(changes);
  try {
    for (TableChangesBase* table : tables) table->write(changes, journal.writeProbe());
    journal.end();
    return CommitOutcome::Written;
  } catch (const xbase::RuntimeError&) {
    // Finished from the entry below.
  }
  try {
    // A false result and a throw both end as LeftPending.
    if (journal.finishOwn()) return CommitOutcome::Written;
  } catch (const xbase::RuntimeError&) {
    // Stays pending.
  }
  return CommitOutcome::LeftPending;
}

}  // namespace gm::catalogue
