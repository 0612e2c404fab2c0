// Replaying a journal entry (change_journal.h) on the tables it names,
// after its unit stopped part way: each operation is written unless it
// already was, so replaying never writes anything twice.
//
//   Update: written when none of its fields holds its new value and some
//           hold the old one; a field another writer changed since keeps
//           that change (a number takes the unit's difference on top).
//   Append: written unless a record holding every field of it was appended
//           since the entry was made (the records after its scan start are
//           read in record order, so an index that missed the record does
//           not hide it).
//   Remove: blanked and deleted unless the record is deleted already or
//           holds another record now (its identifying fields differ).
//
// Tables are opened through the catalogue unless open. Records are locked
// through the lock loop without questions, keeping the caller's locks; the
// locks taken here are released at the end. Throws the tables' errors.
// One thread.
#pragma once

#include <functional>

#include "library/catalogue/change_entry.h"

namespace gm::catalogue {

// False when a table could not be opened or a record not locked (the
// entry must stay pending).
bool replayChanges(const ChangeList& changes, const std::function<void()>& beforeWrite);

}  // namespace gm::catalogue
