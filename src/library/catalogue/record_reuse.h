// Deleted records blanked and taken again: CZYSCREK (blank every field),
// REMOVEREC (lock, blank, delete - the record stays locked) and ADDRECALL
// (take the first deleted record of the current order, else append). Since
// deleted records are blanked first, their empty keys sort to the top of
// every order, where ADDRECALL looks for them.
//
// Act on the current area's table of the current context (the record must
// be locked for the blanking); not thread-safe.
#pragma once

#include "platform/table/work_areas.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::catalogue {

// Shows deleted records (SET DELETED OFF) for a scope and puts the setting
// back at its end.
class DeletedRecordsShown {
 public:
  explicit DeletedRecordsShown(table::WorkAreas& areas) : areas_(areas), hidden_(areas.hideDeleted()) {
    areas_.setHideDeleted(false);
  }
  ~DeletedRecordsShown() { areas_.setHideDeleted(hidden_); }
  DeletedRecordsShown(const DeletedRecordsShown&) = delete;
  DeletedRecordsShown& operator=(const DeletedRecordsShown&) = delete;

 private:
  table::WorkAreas& areas_;
  bool hidden_;
};

// Numbers 0, logicals false, dates empty, texts and memos empty.
void blankRecord(table::Table& table);

// REMOVEREC: the lock's result (lock_loop.h, LOCKREC); when locked, the
// record is blanked and deleted.
bool removeCurrentRecord(bool ask, bool refuseDeleted, bool keepOthers);

// ADDRECALL: true when a record (a recalled and blanked deleted one, or a
// new one) is current and locked; otherwise the record pointer is back.
bool reuseOrAppendRecord(bool ask, bool keepOthers);

// CZYSCREK, REMOVEREC, ADDRECALL.
void registerRecordReuseFunctions(xbase::FunctionTable& table);

}  // namespace gm::catalogue
