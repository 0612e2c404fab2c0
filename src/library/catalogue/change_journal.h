// The change journal of a data directory: what a unit of work that changes
// several tables - the posting of a document position, first of all - is
// about to write, kept in a file before its first write and marked done
// after its last. A unit that a failure or a killed process leaves half
// written is finished by the next unit run on the directory: its entry is
// replayed (change_replay.h), writing what was not written and nothing
// twice, so the unit is all or nothing and a second run never repeats it.
//
// Files (doc/change_journal_format.md): "ZMIANY.JRN" holds a pending mark
// per slot in its first 64 bytes; "ZMIANYnn.JRN" holds slot nn's entry.
// Each journal object takes a free slot for its life: it holds the slot's
// owner byte (an open-file-description lock at 1,000,000 + nn of
// ZMIANY.JRN), which the system releases when the process ends, so a
// pending slot whose owner byte can be taken belongs to an ended process.
// A process finishing another's entry also holds the slot's finishing
// byte (2,000,000 + nn), taken first, so that others can tell a slot being
// finished from one whose owner is at work.
//
// Order of a unit: lock and read every record, compute, then check that no
// ended process left an entry (othersWaiting) - another unit may have
// taken records such an entry was about to write only after its owner
// ended - and finish those first (releasing the unit's locks and starting
// it again); begin(), write, end(). Nothing is synced to disk: the entry
// outlives a killed process as the tables' writes do.
//
// One journal per unit runner (an approval run); one thread; any number of
// processes on one directory.
#pragma once

#include <functional>
#include <string>

#include "library/catalogue/change_entry.h"
#include "platform/native/file.h"
#include "platform/native/file_map.h"

namespace gm::catalogue {

class ChangeJournal {
 public:
  static constexpr int kSlots = 64;

  // Opens the journal of the directory (made when missing), takes a free
  // slot and finishes an entry an ended process left in it.
  explicit ChangeJournal(const std::string& directory);
  ~ChangeJournal();
  ChangeJournal(const ChangeJournal&) = delete;
  ChangeJournal& operator=(const ChangeJournal&) = delete;

  // Whether a slot is held; otherwise problem() says why.
  bool valid() const { return slot_ >= 0; }
  const std::string& problem() const { return problem_; }
  int slot() const { return slot_; }

  enum class Others { None, Ended, BeingFinished };
  // Whether another slot holds an entry of an ended process (Ended), or one
  // that another process is finishing (BeingFinished).
  Others othersWaiting();
  // Finishes the entries of ended processes; false when one could not be
  // finished now (it stays pending, or another process is at it).
  bool finishEnded();

  // Keeps the unit's changes and marks the slot pending (throws the file's
  // errors). end() marks it done.
  void begin(ChangeList& changes);
  void end();
  // Room for a unit's changes, kept from unit to unit so that describing
  // them hardly allocates (cleared by whoever fills it).
  ChangeList& room() { return room_; }
  bool pending() const { return pending_; }
  // Finishes this slot's pending entry (after a write that failed): true
  // when it is done, false when it stays pending.
  bool finishOwn();

  // Lets the slot go with its entry pending (after finishOwn() failed), so
  // that the next journal on the directory finishes it; this journal is no
  // longer valid.
  void abandon();

  // Runs before each record is written by a unit or a replay: a seam for
  // tests that make writes fail.
  void setWriteProbe(std::function<void()> probe) { probe_ = std::move(probe); }
  const std::function<void()>& writeProbe() const { return probe_; }

 private:
  bool claimSlot();
  bool pendingMark(int slot, const std::string& marks) const;
  std::string readMarks() const;
  void writeMark(int slot, char mark);
  bool replaySlot(int slot);
  std::string slotPath(int slot) const;

  std::string directory_;
  native::File marks_;
  // The marks are read through a map of their file where its file system
  // allows one (each unit looks at them), and written with pwrite.
  mutable native::FileMap marksMap_;
  native::File entry_;
  int slot_ = -1;
  bool pending_ = false;
  std::string problem_;
  std::function<void()> probe_;
  ChangeList room_;
};

}  // namespace gm::catalogue
