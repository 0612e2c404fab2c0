// The structure of a DBF table in the dBASE III+ layout: the field list,
// the places of the fields in a record, and the codec of the header (the
// 32-byte prefix and the 32-byte field descriptors ended by 0x0D). The
// layout, byte by byte, is in doc/dbf_format.md.
//
// Used by DbfFile to create and open tables and by the work areas to find
// fields. Pure data and functions; safe from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xbase/date.h"

namespace gm::table {

// One field: name (up to 10 characters, stored upper case), type C, N, D, L
// or M, width and decimals. C fields may be up to 65,535 wide (widths above
// 255 keep their high byte in the decimals byte); D is 8 wide, L 1, M 10.
struct FieldDef {
  std::string name;
  char type = 'C';
  int width = 0;
  int decimals = 0;
  friend bool operator==(const FieldDef&, const FieldDef&) = default;
};
using FieldList = std::vector<FieldDef>;

// What a problem with a field list is, or empty for a valid list: names
// unique, 1 to 10 letters, digits or underscores starting with a letter;
// widths within the type's limits; a record of at most 65,535 bytes.
std::string fieldListProblem(const FieldList& fields);

// The field list with names upper-cased and the fixed widths of D, L and M
// filled in.
FieldList normalizedFields(FieldList fields);

// Fields with their offsets inside a record; byte 0 of a record is the
// deletion flag (' ' or '*').
class RecordLayout {
 public:
  RecordLayout() = default;
  explicit RecordLayout(FieldList fields);

  const FieldList& fields() const { return fields_; }
  int fieldCount() const { return static_cast<int>(fields_.size()); }
  const FieldDef& field(int index) const { return fields_[static_cast<std::size_t>(index)]; }
  int offset(int index) const { return offsets_[static_cast<std::size_t>(index)]; }
  int recordLength() const { return recordLength_; }
  int headerLength() const;
  bool hasMemo() const;
  // The index of the field of that name (any case), or -1.
  int find(std::string_view name) const;

 private:
  FieldList fields_;
  std::vector<int> offsets_;
  int recordLength_ = 1;
};

// The 32-byte header prefix.
struct DbfHeader {
  std::uint8_t version = 0x03;  // 0x03 plain, 0x83 with a DBT memo file
  xbase::Date lastUpdate;
  std::uint32_t recordCount = 0;
  std::uint16_t headerLength = 0;
  std::uint16_t recordLength = 0;
};

inline constexpr std::size_t kHeaderPrefixSize = 32;
inline constexpr std::size_t kFieldDescriptorSize = 32;
inline constexpr unsigned char kHeaderTerminator = 0x0D;
inline constexpr unsigned char kEndOfFile = 0x1A;
inline constexpr std::uint8_t kVersionPlain = 0x03;
inline constexpr std::uint8_t kVersionWithMemo = 0x83;

void encodeHeaderPrefix(const DbfHeader& header, unsigned char* out);
DbfHeader decodeHeaderPrefix(const unsigned char* in);
// The last-update date as the three bytes YY MM DD (years since 1900).
void encodeUpdateDate(xbase::Date date, unsigned char* out);

// The whole header of a new table: prefix, descriptors, terminator.
std::string encodeHeader(const DbfHeader& header, const FieldList& fields);

// Reads the descriptors that follow the prefix (`bytes` holds the header
// from offset 32 to its end). Returns a description of the damage, or empty.
std::string decodeFields(std::string_view bytes, FieldList& out);

}  // namespace gm::table
