/*
 * Guards units of work with one entry file per slot, a shared file of marks, and byte locks that
 * show who is using a slot. Constructing a journal claims a slot and replays an entry still
 * pending in it. A unit then runs begin(), its own table writes and end(); finishOwn() completes
 * it after a failed write, and abandon() leaves it to a later journal. Replays for this slot and
 * for others go through replaySlot(), which sets the mark to done only after the replay has
 * succeeded.
 */
#include "library/catalogue/change_journal.h"

#include <cstdio>
#include <stdexcept>

#include "library/catalogue/change_replay.h"
#include "platform/native/file_names.h"
#include "platform/native/os_error.h"
#include "platform/table/table_error.h"

namespace gm::catalogue {
namespace {

using native::File;
using native::IoStatus;

// The lock bytes lie far past the 64 marks, so locking them does not cover mark data: slot 5 uses
// bytes 1,000,005 and 2,000,005.
constexpr std::uint64_t kOwnerByte = 1'000'000;
constexpr std::uint64_t kFinishingByte = 2'000'000;
constexpr char kPending = '1';
constexpr char kDone = '0';

// Opens the file, making it when missing (two processes may race to make it).
IoStatus openOrCreate(const std::string& path, File& out) {
  const std::string found = native::resolveCaseInsensitive(path);
  IoStatus status = File::open(found, File::Access::ReadWrite, File::Share::Unlocked, out);
  if (status.ok() || status.osCode != native::kOsFileNotFound) return status;
  status = File::create(path, File::Share::Unlocked, true, out);
  // Another process made the file between the two calls, so its file is opened instead.
  if (status.osCode == native::kOsFileExists)
    status = File::open(path, File::Access::ReadWrite, File::Share::Unlocked, out);
  return status;
}

void check(const IoStatus& status, const std::string& path) {
  if (!status.ok()) table::failWith(table::ioError(xbase::GenCode::Write, status, path));
}

bool tryByte(File& file, std::uint64_t offset) { return file.tryLock(offset, 1, File::LockKind::Write).ok(); }
void releaseByte(File& file, std::uint64_t offset) { file.unlock(offset, 1); }

}  // namespace

ChangeJournal::ChangeJournal(const std::string& directory) : directory_(directory) {
  const IoStatus opened = openOrCreate(directory_ + "/ZMIANY.JRN", marks_);
  if (!opened.ok()) {
    problem_ = opened.message;
    return;
  }
  if (!claimSlot()) {
    problem_ = "no free slot in " + directory_ + "/ZMIANY.JRN";
    return;
  }
  // Attached after claimSlot(), which extends a short file to its full 64 marks.
  marksMap_.attach(marks_);
}

ChangeJournal::~ChangeJournal() { abandon(); }

void ChangeJournal::abandon() {
  // Makes a second call harmless, as when the destructor runs after an explicit abandon(). The
  // mark is left as it is, so a pending entry stays pending.
  if (slot_ < 0) return;
  releaseByte(marks_, kOwnerByte + static_cast<std::uint64_t>(slot_));
  slot_ = -1;
  marksMap_.reset();
  entry_.close();
}

std::string ChangeJournal::slotPath(int slot) const {
  char name[32];
  std::snprintf(name, sizeof name, "/ZMIANY%02d.JRN", slot);
  return directory_ + name;
}

std::string ChangeJournal::readMarks() const {
  // Marks beyond the end of a short file keep this default and count as done.
  std::string marks(kSlots, kDone);
  std::size_t got = 0;
  if (!marksMap_.read(marks_, 0, marks.data(), marks.size())) marks_.readAt(0, marks.data(), marks.size(), got);
  return marks;
}

bool ChangeJournal::pendingMark(int slot, const std::string& marks) const {
  return marks[static_cast<std::size_t>(slot)] == kPending;
}

void ChangeJournal::writeMark(int slot, char mark) {
  check(marks_.writeAt(static_cast<std::uint64_t>(slot), &mark, 1), marks_.path());
}

// The finishing byte is taken before the owner byte, so that a slot being
// claimed never looks like one whose owner is at work.
bool ChangeJournal::claimSlot() {
  for (int slot = 0; slot < kSlots; ++slot) {
    const std::uint64_t finishing = kFinishingByte + static_cast<std::uint64_t>(slot);
    // A taken finishing byte means another process is claiming or finishing this slot; the next
    // one is tried.
    if (!tryByte(marks_, finishing)) continue;
    if (!tryByte(marks_, kOwnerByte + static_cast<std::uint64_t>(slot))) {
      releaseByte(marks_, finishing);
      continue;
    }
    const IoStatus opened = openOrCreate(slotPath(slot), entry_);
    if (!opened.ok()) {
      releaseByte(marks_, kOwnerByte + static_cast<std::uint64_t>(slot));
      releaseByte(marks_, finishing);
      problem_ = opened.message;
      return false;
    }
    // Set before the replay, so that replaySlot() reads through entry_ instead of opening the file
    // a second time.
    slot_ = slot;
    // Every mark present, so that one read takes them all; extending the
    // file keeps the marks others wrote meanwhile (the new bytes are not
    // "pending").
    std::uint64_t size = 0;
    if (marks_.size(size).ok() && size < kSlots) marks_.truncate(kSlots);
    bool usable = true;
    if (pendingMark(slot, readMarks())) {
      try {
        // A slot whose entry cannot be replayed must not be used: begin() would write over that
        // entry.
        usable = replaySlot(slot);
      } catch (const xbase::RuntimeError&) {
        usable = false;
      }
    }
    // The owner byte stays locked for as long as the slot is held; the finishing byte is needed
    // just for the claim.
    releaseByte(marks_, finishing);
    if (usable) return true;
    // The entry an ended process left here stays for a later journal.
    slot_ = -1;
    entry_.close();
    releaseByte(marks_, kOwnerByte + static_cast<std::uint64_t>(slot));
  }
  return false;
}

// The first slot that decides ends the search. A free owner byte means Ended; with the owner byte
// held, a held finishing byte means BeingFinished. When the finishing byte is free, the owner is
// at work and its pending mark is no obstacle.
ChangeJournal::Others ChangeJournal::othersWaiting() {
  const std::string marks = readMarks();
  for (int slot = 0; slot < kSlots; ++slot) {
    if (slot == slot_ || !pendingMark(slot, marks)) continue;
    const std::uint64_t owner = kOwnerByte + static_cast<std::uint64_t>(slot);
    if (tryByte(marks_, owner)) {
      releaseByte(marks_, owner);
      return Others::Ended;
    }
    const std::uint64_t finishing = kFinishingByte + static_cast<std::uint64_t>(slot);
    if (!tryByte(marks_, finishing)) return Others::BeingFinished;
    releaseByte(marks_, finishing);
  }
  return Others::None;
}

bool ChangeJournal::finishEnded() {
  bool all = true;
  const std::string marks = readMarks();
  for (int slot = 0; slot < kSlots; ++slot) {
    if (slot == slot_ || !pendingMark(slot, marks)) continue;
    const std::uint64_t finishing = kFinishingByte + static_cast<std::uint64_t>(slot);
    const std::uint64_t owner = kOwnerByte + static_cast<std::uint64_t>(slot);
    if (!tryByte(marks_, finishing)) {
      all = false;
      continue;
    }
    // When the owner byte is held, the owner is still at work: its entry is passed over and does
    // not make the result false.
    if (tryByte(marks_, owner)) {
      try {
        // replaySlot() stands before `all`, so a failure in an earlier slot does not stop this one
        // from being replayed.
        all = replaySlot(slot) && all;
      } catch (const xbase::RuntimeError&) {
        all = false;
      }
      releaseByte(marks_, owner);
    }
    releaseByte(marks_, finishing);
  }
  return all;
}

// Replays the slot's entry and marks it done; false when it must stay pending.
bool ChangeJournal::replaySlot(int slot) {
  File other;
  File* file = &entry_;
  if (slot != slot_) {
    if (!File::open(native::resolveCaseInsensitive(slotPath(slot)), File::Access::ReadOnly, File::Share::Unlocked,
                    other)
             .ok())
      return false;
    file = &other;
  }
  std::uint64_t size = 0;
  check(file->size(size), file->path());
  std::string bytes(static_cast<std::size_t>(size), '\0');
  check(file->readExactAt(0, bytes.data(), bytes.size()), file->path());
  // An entry that cannot be read was never marked pending by its writer
  // (the mark follows the whole entry); there is nothing to replay.
  if (const auto changes = decodeChanges(bytes); changes && !replayChanges(*changes, probe_)) return false;
  // If the process ends before this write, the entry is replayed again, and the replay skips what
  // it finds written.
  writeMark(slot, kDone);
  return true;
}

// Needs a held slot, since slot_ is the offset of the mark. The entry goes to the file before the
// mark, so a failed write leaves nothing pending.
void ChangeJournal::begin(ChangeList& changes) {
  if (pending_) throw std::logic_error("a journal entry begun over a pending one");
  const std::string_view bytes = changes.entry();
  check(entry_.writeAt(0, bytes.data(), bytes.size()), entry_.path());
  writeMark(slot_, kPending);
  pending_ = true;
}

void ChangeJournal::end() {
  writeMark(slot_, kDone);
  // Cleared after the mark is written; if that throws, finishOwn() still sees a pending entry.
  pending_ = false;
}

bool ChangeJournal::finishOwn() {
  if (!pending_) return true;
  // replaySlot() writes the done mark itself. Table and file errors pass through to the caller
  // here, unlike in finishEnded().
  if (!replaySlot(slot_)) return false;
  pending_ = false;
  return true;
}

}  // namespace gm::catalogue
