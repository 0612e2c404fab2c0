/*
 * Builds journal entries in one growing byte buffer and turns such bytes back into a list.
 * Operations and fields are appended at the end while index vectors note where they start, so a
 * field can be read, or the last one dropped, without scanning. The entry's size and counts are
 * provisional until entry() fills them in, so bytes are written out after that call.
 * decodeChanges() copies the bytes it gets and rebuilds the same index.
 */
#include "library/catalogue/change_entry.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/table/little_endian.h"

namespace gm::catalogue {
namespace {

constexpr std::string_view kMagic = "GMJ1";
constexpr std::size_t kHeaderSize = 12;    // magic, size of the rest, operation count
constexpr std::size_t kOperationSize = 13; // kind, table, recno, scan from, field count

std::uint32_t le32At(std::string_view bytes, std::size_t offset) {
  return table::getLe32(reinterpret_cast<const unsigned char*>(bytes.data()) + offset);
}

// Reads the parts of an entry in turn; any read past the end marks it bad.
class Reader {
 public:
  explicit Reader(std::string_view bytes, std::size_t from) : bytes_(bytes), at_(from) {}
  bool bad() const { return bad_; }
  bool atEnd() const { return at_ == bytes_.size(); }
  std::size_t offset() const { return at_; }

  std::uint8_t byte() { return take(1) ? static_cast<std::uint8_t>(bytes_[at_ - 1]) : 0; }
  std::uint16_t u16() { return take(2) ? table::getLe16(data() - 2) : 0; }
  std::uint32_t u32() { return take(4) ? table::getLe32(data() - 4) : 0; }
  void skip(std::size_t length) { take(length); }

 private:
  const unsigned char* data() const { return reinterpret_cast<const unsigned char*>(bytes_.data()) + at_; }
  // The position moves only when the length fits, so at_ stays within the bytes and the
  // subtraction cannot wrap. After a failure later reads give 0 and move nothing, so a caller may
  // read several parts before testing bad().
  bool take(std::size_t n) {
    if (bad_ || bytes_.size() - at_ < n) {
      bad_ = true;
      return false;
    }
    at_ += n;
    return true;
  }

  std::string_view bytes_;
  std::size_t at_ = 0;
  bool bad_ = false;
};

}  // namespace

void ChangeList::clear() {
  size_ = 0;
  std::memset(grow(kHeaderSize), 0, kHeaderSize);
  // buffer_ is read after grow(), which may have replaced it.
  std::memcpy(buffer_.get(), kMagic.data(), kMagic.size());
  operations_.clear();
  operationAt_.clear();
  fields_.clear();
}

// At least doubles the room: needing 4100 bytes with 4096 held gives 8192. Pointers and views into
// the old buffer end here.
void ChangeList::reserve(std::size_t size) {
  const std::size_t capacity = std::max({size, 2 * capacity_, std::size_t{4096}});
  std::unique_ptr<char[]> larger(new char[capacity]);
  if (size_ > 0) std::memcpy(larger.get(), buffer_.get(), size_);
  buffer_ = std::move(larger);
  capacity_ = capacity;
}

std::string_view ChangeList::entry() {
  unsigned char* bytes = reinterpret_cast<unsigned char*>(buffer_.get());
  // The size leaves out the magic and itself: an empty list of 12 bytes records 4.
  table::putLe32(bytes + 4, static_cast<std::uint32_t>(size_ - 8));
  table::putLe32(bytes + 8, static_cast<std::uint32_t>(operations_.size()));
  for (std::size_t i = 0; i < operations_.size(); ++i)
    table::putLe16(bytes + operationAt_[i] + 11, static_cast<std::uint16_t>(operations_[i].fieldCount));
  return this->bytes();
}

// Walks from the name's length byte: name "AB", before "x" and after "yz" take 1+2, 4+1 and 4+2
// bytes, 14 in all. Both forms must have been added.
FieldChange ChangeList::field(const RecordOperation& op, std::size_t n) const {
  const FieldAt& f = fields_[op.firstField + n];
  const std::string_view bytes = this->bytes();
  std::size_t offset = f.at;
  const std::size_t nameLength = static_cast<unsigned char>(bytes[offset++]);
  FieldChange change;
  change.name = bytes.substr(offset, nameLength);
  offset += nameLength;
  const std::uint32_t beforeLength = le32At(bytes, offset);
  change.before = bytes.substr(offset + 4, beforeLength);
  offset += 4 + beforeLength;
  change.after = bytes.substr(offset + 4, le32At(bytes, offset));
  change.slot = f.slot;
  return change;
}

void ChangeList::add(RecordOperation::Kind kind, int table, std::uint32_t recno, std::uint32_t scanFrom) {
  const std::size_t offset = size_;
  unsigned char* p = reinterpret_cast<unsigned char*>(grow(kOperationSize));
  p[0] = static_cast<unsigned char>(kind);
  table::putLe16(p + 1, static_cast<std::uint16_t>(table));
  table::putLe32(p + 3, recno);
  table::putLe32(p + 7, scanFrom);
  table::putLe16(p + 11, 0);  // the field count, set by entry()
  operations_.push_back({kind, table, recno, scanFrom, static_cast<std::uint32_t>(fields_.size()), 0});
  operationAt_.push_back(offset);
}

std::string_view ChangeList::lastBefore() const {
  return field(operations_.back(), operations_.back().fieldCount - 1).before;
}

std::string_view ChangeList::lastAfter() const {
  return field(operations_.back(), operations_.back().fieldCount - 1).after;
}

// Cutting the bytes at the name's length byte drops the name and both forms together.
void ChangeList::dropField() {
  size_ = fields_.back().at;
  fields_.pop_back();
  --operations_.back().fieldCount;
}

void ChangeList::dropOperation() {
  size_ = operationAt_.back();
  // firstField is read before the operation is popped; the fields from there on are its own.
  fields_.resize(operations_.back().firstField);
  operations_.pop_back();
  operationAt_.pop_back();
}

std::optional<ChangeList> decodeChanges(std::string_view bytes) {
  if (bytes.size() < kHeaderSize || bytes.substr(0, kMagic.size()) != kMagic) return std::nullopt;
  const std::uint32_t size = le32At(bytes, 4);
  const std::uint32_t count = le32At(bytes, 8);
  if (size < 4 || bytes.size() - kMagic.size() - 4 < size) return std::nullopt;
  // Bytes after the recorded size are ignored: a shorter entry written over a longer one leaves
  // the old tail in the file.
  const std::string_view entry = bytes.substr(0, 8 + std::size_t{size});
  Reader in(entry, kHeaderSize);
  ChangeList changes;
  // The constructor already wrote an empty header; the copied entry must start at offset 0
  // instead.
  changes.size_ = 0;
  std::memcpy(changes.grow(entry.size()), entry.data(), entry.size());
  for (std::uint32_t i = 0; i < count && !in.bad(); ++i) {
    RecordOperation op;
    const std::size_t offset = in.offset();
    const std::uint8_t kind = in.byte();
    // Also catches an entry that ends early, since a failed read gives 0.
    if (kind < 1 || kind > 3) return std::nullopt;
    op.kind = static_cast<RecordOperation::Kind>(kind);
    op.table = in.u16();
    op.recno = in.u32();
    op.scanFrom = in.u32();
    op.fieldCount = in.u16();
    op.firstField = static_cast<std::uint32_t>(changes.fields_.size());
    for (std::uint16_t f = 0; f < op.fieldCount && !in.bad(); ++f) {
      changes.fields_.push_back({static_cast<std::uint32_t>(in.offset()), -1});
      in.skip(in.byte());
      in.skip(in.u32());
      in.skip(in.u32());
    }
    changes.operations_.push_back(op);
    changes.operationAt_.push_back(offset);
  }
  // Operations must fill the recorded size exactly; leftover bytes mean the count and the size
  // disagree.
  if (in.bad() || !in.atEnd()) return std::nullopt;
  return changes;
}

}  // namespace gm::catalogue
