#include "library/catalogue/change_entry.h"

#include <cstring>

#include "platform/table/little_endian.h"

namespace gm::catalogue {
namespace {

constexpr std::string_view kMagic = "GMJ1";
constexpr std::size_t kHeaderSize = 12;  // magic, size of the rest, operation count

// Reads the parts of an entry in turn; any read past the end marks it bad.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool bad() const { return bad_; }
  bool atEnd() const { return at_ == bytes_.size(); }

  std::uint8_t byte() { return take(1) ? static_cast<std::uint8_t>(bytes_[at_ - 1]) : 0; }
  std::uint16_t u16() { return take(2) ? table::getLe16(data() - 2) : 0; }
  std::uint32_t u32() { return take(4) ? table::getLe32(data() - 4) : 0; }
  std::string text(std::size_t length) {
    if (!take(length)) return {};
    return std::string(bytes_.substr(at_ - length, length));
  }
  std::string longText() { return text(u32()); }

 private:
  const unsigned char* data() const { return reinterpret_cast<const unsigned char*>(bytes_.data()) + at_; }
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

// The bytes encodeChanges() gives the operations after the header.
std::size_t encodedSize(const ChangeList& changes) {
  std::size_t size = 0;
  for (const RecordOperation& op : changes) {
    size += 13;
    for (const FieldChange& field : op.fields) size += 9 + field.name.size() + field.before.size() + field.after.size();
  }
  return size;
}

}  // namespace

std::string encodeChanges(const ChangeList& changes) {
  const std::size_t bodySize = encodedSize(changes);
  std::string entry(kHeaderSize + bodySize, '\0');
  // Written in place: an entry holds every field of the unit twice.
  char* at = entry.data();
  const auto bytes = [&](const void* from, std::size_t n) {
    std::memcpy(at, from, n);
    at += n;
  };
  const auto le16 = [&](std::uint16_t v) {
    table::putLe16(reinterpret_cast<unsigned char*>(at), v);
    at += 2;
  };
  const auto le32 = [&](std::uint32_t v) {
    table::putLe32(reinterpret_cast<unsigned char*>(at), v);
    at += 4;
  };
  const auto text = [&](std::string_view t) {
    le32(static_cast<std::uint32_t>(t.size()));
    bytes(t.data(), t.size());
  };
  bytes(kMagic.data(), kMagic.size());
  le32(static_cast<std::uint32_t>(bodySize + 4));
  le32(static_cast<std::uint32_t>(changes.size()));
  for (const RecordOperation& op : changes) {
    *at++ = static_cast<char>(op.kind);
    le16(static_cast<std::uint16_t>(op.table));
    le32(op.recno);
    le32(op.scanFrom);
    le16(static_cast<std::uint16_t>(op.fields.size()));
    for (const FieldChange& field : op.fields) {
      *at++ = static_cast<char>(field.name.size());
      bytes(field.name.data(), field.name.size());
      text(field.before);
      text(field.after);
    }
  }
  return entry;
}

std::optional<ChangeList> decodeChanges(std::string_view bytes) {
  if (bytes.size() < kHeaderSize || bytes.substr(0, kMagic.size()) != kMagic) return std::nullopt;
  Reader header(bytes.substr(kMagic.size(), 8));
  const std::uint32_t size = header.u32();
  const std::uint32_t count = header.u32();
  if (size < 4 || bytes.size() - kMagic.size() - 4 < size) return std::nullopt;
  Reader in(bytes.substr(kHeaderSize, size - 4));
  ChangeList changes;
  for (std::uint32_t i = 0; i < count && !in.bad(); ++i) {
    RecordOperation op;
    const std::uint8_t kind = in.byte();
    if (kind < 1 || kind > 3) return std::nullopt;
    op.kind = static_cast<RecordOperation::Kind>(kind);
    op.table = in.u16();
    op.recno = in.u32();
    op.scanFrom = in.u32();
    const std::uint16_t fields = in.u16();
    for (std::uint16_t f = 0; f < fields && !in.bad(); ++f) {
      FieldChange field;
      field.name = in.text(in.byte());
      field.before = in.longText();
      field.after = in.longText();
      op.fields.push_back(std::move(field));
    }
    changes.push_back(std::move(op));
  }
  if (in.bad() || !in.atEnd()) return std::nullopt;
  return changes;
}

}  // namespace gm::catalogue
