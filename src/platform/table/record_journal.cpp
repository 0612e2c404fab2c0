#include "platform/table/record_journal.h"

#include <algorithm>
#include <cstring>

#include "platform/native/file_names.h"
#include "platform/native/os_error.h"
#include "platform/table/little_endian.h"
#include "platform/table/table_error.h"

namespace gm::table {
namespace {

using xbase::GenCode;

// A slot's header: the valid mark (1 byte), three zero bytes, the record
// length (4), the record's offset in the table (8), and the checksum (8)
// of the 16 bytes before it and the image that follows the header. Slots
// are a multiple of 32 bytes long, so a header never crosses a page and
// its clearing (24 zero bytes) is whole: a slot cut short while being
// written over a cleared one never shows an older image as valid.
constexpr std::size_t kHeader = 24;
constexpr std::size_t kChecksumAt = 16;
constexpr std::size_t kSlotAlign = 32;
constexpr unsigned char kValid = 1;
constexpr unsigned char kCleared[kHeader] = {};
// The put-back lock's byte, beyond the slots of every record length.
constexpr std::uint64_t kPutBackLock = 1'000'000'000;

// FNV-1a (64 bits) over the header before the checksum and the image.
std::uint64_t checksum(const unsigned char* slot, std::size_t recordLength) {
  std::uint64_t hash = 14695981039346656037ull;
  const auto add = [&hash](const unsigned char* bytes, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  };
  add(slot, kChecksumAt);
  add(slot + kHeader, recordLength);
  return hash;
}

// A slot lock taken with tryLock, released at the end of the scope.
class HeldSlot {
 public:
  HeldSlot(native::File& file, std::uint64_t offset) : file_(file), offset_(offset) {}
  ~HeldSlot() { file_.unlock(offset_, 1); }
  HeldSlot(const HeldSlot&) = delete;
  HeldSlot& operator=(const HeldSlot&) = delete;

 private:
  native::File& file_;
  std::uint64_t offset_;
};

// Tries a slot's lock: false when another open holds it.
bool tryLockSlot(native::File& file, std::uint64_t offset) {
  const native::IoStatus s = file.tryLock(offset, 1, native::File::LockKind::Write);
  if (!s.ok() && s.osCode != native::kOsLockViolation) check(s, GenCode::Lock, file.path());
  return s.ok();
}

}  // namespace

std::string RecordJournal::pathOf(const std::string& tablePath) { return native::withExtension(tablePath, ".$RJ"); }

void RecordJournal::bind(const std::string& tablePath, std::size_t recordLength, std::uint64_t firstRecord,
                         bool sole) {
  const std::string path = pathOf(tablePath);
  if (path == path_ && recordLength == recordLength_ && firstRecord == firstRecord_ && sole == sole_) return;
  close();
  path_ = path;
  sole_ = sole;
  recordLength_ = recordLength;
  firstRecord_ = firstRecord;
  slotSize_ = (kHeader + recordLength + kSlotAlign - 1) / kSlotAlign * kSlotAlign;
}

void RecordJournal::close() {
  if (clearPending_ && slot_) clearPending_ = !file_.writeAt(slotOffset(*slot_), kCleared, kHeader).ok();
  // The sole open put back every slot when it opened and clears its own
  // after each write: nothing is lost with the file.
  if (sole_ && !clearPending_ && file_.isOpen()) native::removeEntry(path_);
  clearPending_ = false;
  slot_.reset();
  file_.close();
}

std::size_t RecordJournal::slotLimit() const { return static_cast<std::size_t>(kPutBackLock / slotSize_); }

void RecordJournal::write(native::File& table, std::uint64_t offset, const char* record) {
  if (!slot_) claim(table);
  buffer_.resize(kHeader + recordLength_);
  auto* slot = reinterpret_cast<unsigned char*>(buffer_.data());
  std::memset(slot, 0, kHeader);
  slot[0] = kValid;
  putLe32(slot + 4, static_cast<std::uint32_t>(recordLength_));
  putLe64(slot + 8, offset);
  std::memcpy(slot + kHeader, record, recordLength_);
  putLe64(slot + kChecksumAt, checksum(slot, recordLength_));
  const native::IoStatus slotWritten = file_.writeAt(slotOffset(*slot_), slot, buffer_.size());
  const native::IoStatus written = slotWritten.ok() ? table.writeAt(offset, record, recordLength_) : native::IoStatus{};
  // Cleared even after a failure (a slot written in part may hold the
  // image whole): left valid, the slot would be put back once this open is
  // gone - over whatever was written since. close() tries again.
  clearPending_ = !file_.writeAt(slotOffset(*slot_), kCleared, kHeader).ok();
  check(slotWritten, GenCode::Write, path_);
  check(written, GenCode::Write, table.path());
}

bool RecordJournal::openExisting() {
  if (file_.isOpen()) return true;
  const native::IoStatus s =
      native::File::open(path_, native::File::Access::ReadWrite, native::File::Share::Unlocked, file_);
  if (s.osCode == native::kOsFileNotFound || s.osCode == native::kOsPathNotFound) return false;
  check(s, GenCode::Open, path_);
  return true;
}

void RecordJournal::claim(native::File& table) {
  if (!openExisting()) {
    native::IoStatus s = native::File::create(path_, native::File::Share::Unlocked, true, file_);
    if (s.osCode == native::kOsFileExists) {
      s = native::File::open(path_, native::File::Access::ReadWrite, native::File::Share::Unlocked, file_);
    }
    check(s, GenCode::Create, path_);
  }
  native::ScopedRangeLock putBackLock(file_, kPutBackLock, 1, native::File::LockKind::Write);
  check(putBackLock.status(), GenCode::Lock, path_);
  for (std::size_t slot = 0; slot < slotLimit(); ++slot) {
    if (!tryLockSlot(file_, slotOffset(slot))) continue;
    slot_ = slot;
    settleSlot(table, slot);
    return;
  }
  failWith(tableError(GenCode::Write, "no free slot in the record journal", path_));
}

bool RecordJournal::putBack(native::File& table, std::optional<std::uint64_t> only) {
  if (!openExisting()) return false;
  // The whole journal in one read (a slot for each writer there was),
  // into room for more than it held last time.
  std::string& slots = scan_;
  std::size_t got = 0;
  slots.resize(std::max(slots.size(), 8 * slotSize_));
  for (;;) {
    check(file_.readOnceAt(0, slots.data(), slots.size(), got), GenCode::Read, path_);
    if (got < slots.size()) break;
    slots.resize(2 * slots.size());
  }
  std::optional<native::ScopedRangeLock> putBackLock;
  bool wrote = false;
  for (std::size_t slot = 0; slotOffset(slot) + kHeader <= got; ++slot) {
    const auto* header = reinterpret_cast<const unsigned char*>(slots.data() + slotOffset(slot));
    if (slot == slot_ || header[0] != kValid || (only && getLe64(header + 8) != *only)) continue;
    if (!putBackLock) {
      putBackLock.emplace(file_, kPutBackLock, 1, native::File::LockKind::Write);
      check(putBackLock->status(), GenCode::Lock, path_);
    }
    if (!tryLockSlot(file_, slotOffset(slot))) continue;  // its writer is at work, or has put it back
    HeldSlot held(file_, slotOffset(slot));
    wrote = settleSlot(table, slot) || wrote;
  }
  return wrote;
}

bool RecordJournal::settleSlot(native::File& table, std::size_t slot) {
  buffer_.resize(kHeader + recordLength_);
  std::size_t got = 0;
  check(file_.readAt(slotOffset(slot), buffer_.data(), buffer_.size(), got), GenCode::Read, path_);
  const auto* header = reinterpret_cast<const unsigned char*>(buffer_.data());
  if (got < kHeader || header[0] != kValid) return false;
  const std::uint64_t offset = getLe64(header + 8);
  // A slot cut short, or not of this table's records, is cleared unused.
  bool whole = got == buffer_.size() && getLe32(header + 4) == recordLength_ &&
               getLe64(header + kChecksumAt) == checksum(header, recordLength_) && offset >= firstRecord_ &&
               (offset - firstRecord_) % recordLength_ == 0;
  if (whole) {
    std::uint64_t size = 0;
    check(table.size(size), GenCode::Read, table.path());
    whole = offset + recordLength_ <= size;
  }
  if (whole) check(table.writeAt(offset, header + kHeader, recordLength_), GenCode::Write, table.path());
  check(file_.writeAt(slotOffset(slot), kCleared, kHeader), GenCode::Write, path_);
  return whole;
}

}  // namespace gm::table
