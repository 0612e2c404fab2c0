/*
 * Brings tables to the state a journal entry describes, skipping the operations that it finds
 * already written. replayChanges() takes the tables in turn, opens each for its operations and
 * runs them in entry order, with a fresh OperationReplay for each so that its locks go when the
 * operation ends. Every operation first compares stored field forms with those in the entry, then
 * decides whether to write. A false result stops the replay with earlier writes kept, which a
 * later run recognises.
 */
#include "library/catalogue/change_replay.h"

#include <algorithm>
#include <set>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/lock_loop.h"
#include "library/catalogue/record_map.h"
#include "library/catalogue/record_reuse.h"
#include "platform/table/work_areas.h"

namespace gm::catalogue {
namespace {

using Kind = RecordOperation::Kind;

table::WorkAreas& areas() { return xbase::context().extension<table::WorkAreas>(); }

// The replay of one operation on its open table; records it locks are
// unlocked at the end unless the caller held them.
class OperationReplay {
 public:
  OperationReplay(table::Table& table, const ChangeList& changes, const std::function<void()>& beforeWrite)
      : table_(table), changes_(changes), beforeWrite_(beforeWrite) {}
  ~OperationReplay() {
    for (std::uint32_t recno : lockedHere_) table_.unlockRecord(recno);
  }
  OperationReplay(const OperationReplay&) = delete;
  OperationReplay& operator=(const OperationReplay&) = delete;

  bool run(const RecordOperation& op) {
    switch (op.kind) {
      case Kind::Update: return update(op);
      case Kind::Append: return append(op);
      case Kind::Remove: return remove(op);
    }
    return true;
  }

 private:
  // Negative when the layout has no such field; callers then pass the field over.
  int slot(const FieldChange& field) const { return table_.layout().find(field.name); }
  // Gives the present value in the journal's own form, so that it can be compared byte for byte.
  std::string stored(int slot) { return storedForm(table_.layout().field(slot), table_.field(slot)); }

  bool lock(std::uint32_t recno) {
    // Noted before locking: a record the caller already holds, itself or through a file lock, must
    // not be unlocked by the destructor.
    const std::vector<std::uint32_t> held = table_.lockedRecords();
    const bool heldBefore = table_.holdsFileLock() || std::find(held.begin(), held.end(), recno) != held.end();
    table::AreaSelection in(areas(), table_.area());
    table_.goTo(recno);
    if (!heldBefore) {
      if (!quickTries([&] { return table_.lockRecord(recno); }) && !lockCurrentRecord(false, false, true))
        return false;
      lockedHere_.push_back(recno);
    }
    table_.goTo(recno);
    return true;
  }

  // Called before the change, so a probe that throws leaves the record as it was.
  void written() {
    if (beforeWrite_) beforeWrite_();
  }

  bool update(const RecordOperation& op) {
    if (op.recno > table_.recordCount()) return true;
    // Locked before the comparison, so that what is compared is still there when the fields are
    // written.
    if (!lock(op.recno)) return false;
    int asAfter = 0, asBefore = 0;
    for (const FieldChange field : changes_.fields(op)) {
      const int at = slot(field);
      if (at < 0) continue;
      const std::string now = stored(at);
      asAfter += now == field.after;
      asBefore += now == field.before;
    }
    // One field at its new value shows that the update reached the record; none at its old value
    // shows that others have changed it since. Either way nothing is written.
    if (asAfter > 0 || asBefore == 0) return true;
    written();
    for (const FieldChange field : changes_.fields(op)) {
      const int at = slot(field);
      if (at < 0) continue;
      const table::FieldDef& def = table_.layout().field(at);
      const std::string now = stored(at);
      if (now == field.before) {
        table_.setField(at, valueOfStoredForm(def, field.after));
      } else if (def.type == 'N') {
        // With before 10 and after 7, a field now holding 9 becomes 6, keeping the other writer's
        // change. This needs another field still at its old value, or the test above has already
        // returned.
        const double difference =
            valueOfStoredForm(def, field.after).numOr(0) - valueOfStoredForm(def, field.before).numOr(0);
        table_.setField(at, xbase::Value(table_.field(at).numOr(0) + difference));
      }
    }
    table_.flush();
    return true;
  }

  bool holds(const RecordOperation& op, bool after) {
    for (const FieldChange field : changes_.fields(op))
      if (const int at = slot(field); at >= 0 && stored(at) != (after ? field.after : field.before)) return false;
    return true;
  }

  bool append(const RecordOperation& op) {
    const std::uint32_t count = table_.recordCount();
    // With scanFrom 120 and 123 records now, records 121 to 123 are compared.
    for (std::uint32_t recno = op.scanFrom + 1; recno <= count; ++recno) {
      table_.goTo(recno);
      if (!table_.deleted() && holds(op, true)) return true;
    }
    written();
    table::AreaSelection in(areas(), table_.area());
    if (!appendLockedRecord(false, true)) return false;
    // Recorded for the destructor, which unlocks the new record once its fields are flushed.
    lockedHere_.push_back(table_.recno());
    for (const FieldChange field : changes_.fields(op))
      if (const int at = slot(field); at >= 0) table_.setField(at, valueOfStoredForm(table_.layout().field(at), field.after));
    table_.flush();
    return true;
  }

  bool remove(const RecordOperation& op) {
    if (op.recno > table_.recordCount()) return true;
    if (!lock(op.recno)) return false;
    // A record number alone does not prove identity, so the identifying fields must still match
    // before anything is blanked.
    if (table_.deleted() || !holds(op, false)) return true;
    written();
    blankRecord(table_);
    table_.deleteRecord();
    table_.flush();
    return true;
  }

  table::Table& table_;
  const ChangeList& changes_;
  const std::function<void()>& beforeWrite_;
  std::vector<std::uint32_t> lockedHere_;
};

}  // namespace

bool replayChanges(const ChangeList& changes, const std::function<void()>& beforeWrite) {
  // Collects each table number once, in ascending order, so a table named by several operations is
  // opened for all of them together.
  std::set<int> numbers;
  for (const RecordOperation& op : changes) numbers.insert(op.table);
  for (int number : numbers) {
    TableUse use(number, "");
    if (!use) return false;
    DeletedRecordsShown shown(areas());
    for (const RecordOperation& op : changes) {
      if (op.table != number) continue;
      OperationReplay replay(*use, changes, beforeWrite);
      if (!replay.run(op)) return false;
    }
  }
  return true;
}

}  // namespace gm::catalogue
