// Committing a unit of work's changes to several tables (table_changes.h)
// through the change journal (change_journal.h): the changes are kept in
// the journal, written table by table and marked done. When a write fails
// the entry is replayed at once; when that fails too, it stays pending and
// the next unit on the directory (of this process or another) finishes it.
//
// The caller holds the locks of every record changed and releases them
// after the commit. One thread.
#pragma once

#include <vector>

#include "library/catalogue/change_journal.h"
#include "library/catalogue/table_changes.h"

namespace gm::catalogue {

enum class CommitOutcome {
  Written,      // every change is written
  LeftPending,  // some are not: the journal keeps them for the next unit
};

// Throws only when the journal cannot keep the entry (nothing was written then).
CommitOutcome commitChanges(const std::vector<TableChangesBase*>& tables, ChangeJournal& journal);

}  // namespace gm::catalogue
