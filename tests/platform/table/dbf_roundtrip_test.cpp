// DBF and DBT files written and read back: every field type, wide
// character fields, memos, the header's count and date, the structure.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/codepage/unicode.h"
#include "platform/table/dbf_file.h"
#include "platform/table/table_error.h"
#include "platform/xbase/clock.h"
#include "table_fixture.h"

namespace gm::table {
namespace {

using testing::TableTest;
using xbase::Date;
using xbase::Value;

// The 300-wide text field is beyond what one length byte can hold. The 8-wide number field takes
// 99999999 exactly, while the nine digits of 123456789 do not fit.
const FieldList kAllTypes = {
    {"NAZWA", 'C', 20, 0}, {"OPIS", 'C', 300, 0}, {"ILOSC", 'N', 12, 3}, {"KWOTA", 'N', 8, 0},
    {"DATA", 'D', 8, 0},   {"AKT", 'L', 1, 0},    {"UWAGI", 'M', 10, 0},
};

std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class DbfRoundTrip : public TableTest {};

TEST_F(DbfRoundTrip, EveryFieldTypeSurvivesReopen) {
  const std::string polish = codepage::pl852("Zażółć gęślą jaźń");
  const std::string wide(300, 'w');
  const std::string longMemo(1500, 'm');
  {
    // The block ends the use of this reference before the table is opened again, so the checks
    // below read what reached the disk.
    Table& t = create("kc", kAllTypes);
    // The Polish text is 17 characters, one byte each in code page 852, so it reads back with
    // three spaces of padding to the field's 20. The memo of 1500 bytes spans three 512-byte
    // blocks.
    add(t, {Value(polish), Value(wide), Value(-1234.5), Value(99999999), Value(Date::fromYmd(2024, 2, 29)),
            Value(true), Value::memo(longMemo)});
    add(t, {Value(""), Value(""), Value(0), Value(123456789), Value(Date()), Value(false), Value::memo("")});
    areas().closeAll();
  }
  Table& t = open("KC.DBF");  // another case of the same name
  EXPECT_EQ(t.layout().fields(), kAllTypes);
  ASSERT_EQ(t.recordCount(), 2u);
  t.goTo(1);
  EXPECT_EQ(t.field(0).str(), polish + "   ");
  EXPECT_EQ(t.field(1).str(), wide);
  EXPECT_DOUBLE_EQ(t.field(2).num(), -1234.5);
  // The value was given with one decimal; the three come from the field's definition.
  EXPECT_EQ(t.field(2).number().decimals, 3);
  EXPECT_EQ(t.field(4).date(), Date::fromYmd(2024, 2, 29));
  EXPECT_TRUE(t.field(5).logical());
  EXPECT_TRUE(t.field(6).isMemo());
  EXPECT_EQ(t.field(6).str(), longMemo);
  t.goTo(2);
  EXPECT_EQ(t.field(0).str(), std::string(20, ' '));
  EXPECT_EQ(t.field(3).num(), 0) << "a number too wide is stored as asterisks and reads as 0";
  EXPECT_TRUE(t.field(4).date().empty());
  EXPECT_FALSE(t.field(5).logical());
  EXPECT_EQ(t.field(6).str(), "");
}

// Three fields give a 32-byte file header, descriptors at 32, 64 and 96, the end mark at 128 and
// the record at 129. The record is 270 bytes long, so with the closing byte the file has 400.
TEST_F(DbfRoundTrip, HeaderAndRecordBytesFollowTheLayout) {
  Table& t = create("raw", {{"KOD", 'C', 3, 0}, {"ILE", 'N', 6, 2}, {"WIDE", 'C', 260, 0}});
  add(t, {Value("AB"), Value(1.5), Value("x")});
  t.deleteRecord();
  // The bytes are read through a separate stream, so the record and header must be written out
  // first.
  t.commit();
  const std::string bytes = readBytes(file("raw.DBF"));
  const auto u = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const Date today = xbase::today();
  EXPECT_EQ(u(0), 0x03);
  EXPECT_EQ(u(1), today.year() - 1900);
  EXPECT_EQ(u(2), today.month());
  EXPECT_EQ(u(3), today.day());
  EXPECT_EQ(u(4), 1);                    // one record
  EXPECT_EQ(u(8) | u(9) << 8, 32 * 4 + 1);  // header length
  EXPECT_EQ(u(10) | u(11) << 8, 1 + 3 + 6 + 260);
  EXPECT_EQ(bytes.substr(32, 3), "KOD");
  EXPECT_EQ(bytes[32 + 11], 'C');
  EXPECT_EQ(u(64 + 16), 6);   // ILE width
  EXPECT_EQ(u(64 + 17), 2);   // ILE decimals
  EXPECT_EQ(u(96 + 16), 4);   // WIDE: 260 = 4 + 1 * 256
  EXPECT_EQ(u(96 + 17), 1);
  EXPECT_EQ(u(128), 0x0D);
  // The deletion mark, then "AB" padded to 3, then 1.50 right-aligned in 6.
  EXPECT_EQ(bytes.substr(129, 10), "*AB   1.50");
  EXPECT_EQ(bytes.size(), 129u + 270u + 1u);
  EXPECT_EQ(u(bytes.size() - 1), 0x1A);
}

TEST_F(DbfRoundTrip, MemoRewrittenInPlaceWhenItFitsElseMovedToNewBlocks) {
  Table& t = create("memo", {{"M", 'M', 10, 0}});
  add(t, {Value::memo("first")});
  // With one field the header takes 65 bytes and the deletion mark one more, so the memo's block
  // number stands at byte 66 as ten right-aligned characters. Each call reads the file anew, hence
  // the flush before it.
  const auto block = [&] { return std::string(readBytes(file("memo.DBF")).substr(32 * 2 + 1 + 1, 10)); };
  t.flush();
  const std::string first = block();
  EXPECT_EQ(first, "         1");
  t.setField(0, Value::memo(std::string(510, 'a')));  // 510 + 2 end bytes fill one block
  t.flush();
  EXPECT_EQ(block(), first);
  // 511 + 2 end bytes make 513, one more than block 1 holds. The memo moves to blocks 2 and 3,
  // which makes 4 the next free block, and its end bytes lie at 2 * 512 + 511.
  t.setField(0, Value::memo(std::string(511, 'b')));  // needs a second block
  t.flush();
  EXPECT_EQ(block(), "         2");
  EXPECT_EQ(t.field(0).str(), std::string(511, 'b'));
  const std::string dbt = readBytes(file("memo.DBT"));
  EXPECT_EQ(static_cast<unsigned char>(dbt[0]), 4);  // next free block
  EXPECT_EQ(dbt.substr(2 * 512 + 511, 2), "\x1A\x1A");
}

TEST_F(DbfRoundTrip, InvalidFieldListsAreRefused) {
  // One fault in each list: no fields, zero width, decimals that leave no digit before the point
  // (5 wide, 4 decimals), an unknown type, names equal but for case, a 12-character name, and a
  // name that starts with a digit.
  const std::vector<FieldList> bad = {
      {},
      {{"A", 'C', 0, 0}},
      {{"A", 'N', 5, 4}},
      {{"A", 'X', 5, 0}},
      {{"A", 'C', 5, 0}, {"a", 'C', 5, 0}},
      {{"TOOLONGNAME1", 'C', 5, 0}},
      {{"1ABC", 'C', 5, 0}},
  };
  for (const FieldList& fields : bad) {
    try {
      WorkAreas::createTable(file("bad"), fields);
      ADD_FAILURE() << "accepted a bad field list";
    } catch (const xbase::RuntimeError& e) {
      EXPECT_EQ(e.error().genCode, xbase::GenCode::Create);
    }
  }
}

TEST_F(DbfRoundTrip, WrongValueTypeIsADataTypeError) {
  Table& t = create("types", kAllTypes);
  ASSERT_TRUE(t.appendBlank());
  // One field of each type; fields 1 and 3 repeat the types of 0 and 2. A number is wrong for all
  // of these except the numeric field, which gets text instead.
  for (int field : {0, 2, 4, 5, 6}) {
    const Value wrong = field == 2 ? Value("1") : Value(1);
    try {
      t.setField(field, wrong);
      ADD_FAILURE() << "field " << field << " took a wrong value";
    } catch (const xbase::RuntimeError& e) {
      EXPECT_EQ(e.error().genCode, xbase::GenCode::DataType);
    }
  }
}

}  // namespace
}  // namespace gm::table
