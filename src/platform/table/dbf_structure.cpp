/*
 * Checks field lists, works out where each field sits in a record, and converts the table header
 * between structures and bytes. normalizedFields should run before fieldListProblem and
 * RecordLayout, because the size checks know only upper-case type letters and find expects
 * upper-case stored names. encodeHeader and decodeFields mirror each other, descriptor by
 * descriptor, and both checking paths share sizeProblem. Problems with fields come back as text,
 * with an empty string meaning success.
 */
#include "platform/table/dbf_structure.h"

#include <cctype>
#include <set>

#include "platform/table/little_endian.h"

namespace gm::table {
namespace {

std::string upperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The 10-character limit leaves a zero byte after the name in its 11-byte place in the descriptor.
bool validName(const std::string& name) {
  if (name.empty() || name.size() > 10 || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
  for (char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  }
  return true;
}

// The problem with one field's type and size, or empty.
std::string sizeProblem(const FieldDef& f) {
  switch (f.type) {
    case 'C':
      return f.width >= 1 && f.width <= 65535 && f.decimals == 0 ? "" : "character width must be 1 to 65535";
    case 'N':
      if (f.width < 1 || f.width > 20) return "numeric width must be 1 to 20";
      // Decimals need two more places, for the point and a digit before it: width 5 allows at most
      // 3 decimals, as in 1.234. With width 1 or 2 only 0 decimals pass.
      if (f.decimals < 0 || (f.decimals > 0 && f.decimals > f.width - 2)) return "decimals do not fit the width";
      return "";
    case 'D': return f.width == 8 ? "" : "date width must be 8";
    case 'L': return f.width == 1 ? "" : "logical width must be 1";
    case 'M': return f.width == 10 ? "" : "memo width must be 10";
    default: return "unknown field type";
  }
}

}  // namespace

std::string fieldListProblem(const FieldList& fields) {
  if (fields.empty()) return "no fields";
  if (fields.size() > 1024) return "too many fields";
  std::set<std::string> names;
  // Starts at 1 for the deletion flag, so a single C field of width 65535 passes sizeProblem but
  // is refused here, its record being 65536 bytes.
  long total = 1;
  for (const FieldDef& f : fields) {
    const std::string name = upperAscii(f.name);
    if (!validName(name)) return "invalid field name '" + f.name + "'";
    // Names are compared in upper case, so "Name" and "NAME" count as duplicates.
    if (!names.insert(name).second) return "duplicate field name " + name;
    if (std::string p = sizeProblem(f); !p.empty()) return "field " + name + ": " + p;
    total += f.width;
  }
  return total > 65535 ? "record longer than 65535 bytes" : "";
}

FieldList normalizedFields(FieldList fields) {
  for (FieldDef& f : fields) {
    f.name = upperAscii(f.name);
    // The type is upper-cased before the tests below, which compare with capitals: a 'd' field of
    // width 0 becomes 'D' of width 8. Widths of C and N fields stay as given, for fieldListProblem
    // to judge.
    f.type = static_cast<char>(std::toupper(static_cast<unsigned char>(f.type)));
    if (f.type == 'D') f.width = 8;
    if (f.type == 'L') f.width = 1;
    if (f.type == 'M') f.width = 10;
    if (f.type != 'N') f.decimals = 0;
  }
  return fields;
}

RecordLayout::RecordLayout(FieldList fields) : fields_(std::move(fields)) {
  offsets_.reserve(fields_.size());
  for (const FieldDef& f : fields_) {
    // recordLength_ begins at 1, past the deletion flag, and serves as the running offset. Widths
    // 10 and 8 give offsets 1 and 11 and a record length of 19.
    offsets_.push_back(recordLength_);
    recordLength_ += f.width;
  }
}

int RecordLayout::headerLength() const {
  // The final 1 is the terminator byte, so three fields give 32 + 96 + 1 = 129. encodeHeader sizes
  // its buffer by the same sum, and the two must stay in step.
  return static_cast<int>(kHeaderPrefixSize + kFieldDescriptorSize * fields_.size() + 1);
}

bool RecordLayout::hasMemo() const {
  for (const FieldDef& f : fields_) {
    if (f.type == 'M') return true;
  }
  return false;
}

int RecordLayout::find(std::string_view name) const {
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const std::string& n = fields_[i].name;
    if (n.size() != name.size()) continue;
    bool same = true;
    for (std::size_t k = 0; k < n.size() && same; ++k) {
      // Only the argument is upper-cased, character by character and without a temporary string. A
      // stored name holding lower-case letters would therefore never match.
      same = n[k] == std::toupper(static_cast<unsigned char>(name[k]));
    }
    if (same) return static_cast<int>(i);
  }
  return -1;
}

void encodeUpdateDate(xbase::Date date, unsigned char* out) {
  const xbase::Ymd ymd = xbase::toYmd(date);
  // The year is one byte counted from 1900, so 2024 is stored as 124 and the range ends at 2155.
  // An empty date gets year byte 0 without the subtraction.
  out[0] = static_cast<unsigned char>(date.empty() ? 0 : ymd.year - 1900);
  out[1] = static_cast<unsigned char>(ymd.month);
  out[2] = static_cast<unsigned char>(ymd.day);
}

void encodeHeaderPrefix(const DbfHeader& header, unsigned char* out) {
  // Clears the whole prefix first, so that bytes 12 to 31, which nothing below sets, are written
  // as zeros.
  for (std::size_t i = 0; i < kHeaderPrefixSize; ++i) out[i] = 0;
  out[0] = header.version;
  encodeUpdateDate(header.lastUpdate, out + 1);
  putLe32(out + 4, header.recordCount);
  putLe16(out + 8, header.headerLength);
  putLe16(out + 10, header.recordLength);
}

DbfHeader decodeHeaderPrefix(const unsigned char* in) {
  DbfHeader h;
  h.version = in[0];
  h.lastUpdate = xbase::Date::fromYmd(1900 + in[1], in[2], in[3]);
  h.recordCount = getLe32(in + 4);
  h.headerLength = getLe16(in + 8);
  h.recordLength = getLe16(in + 10);
  return h;
}

std::string encodeHeader(const DbfHeader& header, const FieldList& fields) {
  // Filling with zeros supplies the padding after short names and the descriptor bytes that the
  // loop does not set.
  std::string out(kHeaderPrefixSize + kFieldDescriptorSize * fields.size() + 1, '\0');
  auto* p = reinterpret_cast<unsigned char*>(out.data());
  encodeHeaderPrefix(header, p);
  unsigned char* d = p + kHeaderPrefixSize;
  for (const FieldDef& f : fields) {
    for (std::size_t i = 0; i < f.name.size() && i < 10; ++i) d[i] = static_cast<unsigned char>(f.name[i]);
    d[11] = static_cast<unsigned char>(f.type);
    // Character fields wider than 255 keep the high byte of the width in
    // the decimals byte.
    d[16] = static_cast<unsigned char>(f.width & 0xFF);
    // A C field of width 300 is stored as 44 here below and 1 above it in value: 300 = 1 * 256 +
    // 44. Other types keep their decimals in this byte.
    d[17] = static_cast<unsigned char>(f.type == 'C' ? f.width >> 8 : f.decimals);
    d += kFieldDescriptorSize;
  }
  *d = kHeaderTerminator;
  return out;
}

std::string decodeFields(std::string_view bytes, FieldList& out) {
  out.clear();
  std::size_t pos = 0;
  while (true) {
    if (pos >= bytes.size()) return "the field list does not fit the header";
    // Tested before the check for a full descriptor, because the terminator is a single byte and
    // may be the last one. It cannot be confused with a valid name, which starts with a letter.
    if (static_cast<unsigned char>(bytes[pos]) == kHeaderTerminator) break;
    if (pos + kFieldDescriptorSize > bytes.size()) return "the field list does not fit the header";
    const auto* d = reinterpret_cast<const unsigned char*>(bytes.data() + pos);
    FieldDef f;
    for (int i = 0; i < 11 && d[i] != 0; ++i) f.name.push_back(static_cast<char>(d[i]));
    f.name = upperAscii(f.name);
    f.type = static_cast<char>(std::toupper(d[11]));
    f.width = d[16];
    f.decimals = d[17];
    // Joins the two width bytes again, 44 + 256 * 1 = 300, then clears the decimals, since
    // sizeProblem accepts a C field only with 0 decimals.
    if (f.type == 'C') {
      f.width += 256 * f.decimals;
      f.decimals = 0;
    }
    if (f.name.empty()) return "a field without a name";
    // On an error, out keeps the fields decoded so far, so callers must look at the returned text
    // before using it.
    if (std::string p = sizeProblem(f); !p.empty()) return "field " + f.name + ": " + p;
    out.push_back(std::move(f));
    pos += kFieldDescriptorSize;
  }
  return out.empty() ? "no fields" : "";
}

}  // namespace gm::table
