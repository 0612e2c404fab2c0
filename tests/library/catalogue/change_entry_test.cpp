// The change journal's entries (change_entry.h): a list built as a unit
// describes its changes holds the entry's bytes as the journal file keeps
// them (doc/change_journal_format.md), and reads back from them.
#include "library/catalogue/change_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gm::catalogue {
namespace {

using Kind = RecordOperation::Kind;

struct Field {
  std::string name, before, after;
};
// One form for both the expected data and what is read out of a list, so the two can be compared
// field by field.
struct Operation {
  Kind kind;
  int table;
  std::uint32_t recno, scanFrom;
  std::vector<Field> fields;
};

// An entry composed byte by byte from the file layout.
std::string composed(const std::vector<Operation>& operations) {
  // The body is gathered first because its size stands before it in the entry.
  std::string body;
  // Writes the low byte first: 300 in four bytes is 2c 01 00 00.
  const auto le = [&](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) body.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  le(static_cast<std::uint32_t>(operations.size()), 4);
  for (const Operation& op : operations) {
    body.push_back(static_cast<char>(op.kind));
    le(static_cast<std::uint32_t>(op.table), 2);
    le(op.recno, 4);
    le(op.scanFrom, 4);
    le(static_cast<std::uint32_t>(op.fields.size()), 2);
    for (const Field& f : op.fields) {
      // The name's length takes one byte and the lengths of the two forms four each, so a name can
      // have at most 255 characters here.
      body.push_back(static_cast<char>(f.name.size()));
      body += f.name;
      le(static_cast<std::uint32_t>(f.before.size()), 4);
      body += f.before;
      le(static_cast<std::uint32_t>(f.after.size()), 4);
      body += f.after;
    }
  }
  // The size counts the body alone, without the mark or itself, so the operation count starts at
  // byte 8 and the first operation at byte 12. The damaged entries below rely on these offsets.
  std::string size;
  for (int i = 0; i < 4; ++i) size.push_back(static_cast<char>((body.size() >> (8 * i)) & 0xff));
  return "GMJ1" + size + body;
}

// Copies names and forms into strings, so the result no longer depends on the list's storage.
std::vector<Operation> operationsOf(const ChangeList& list) {
  std::vector<Operation> operations;
  for (const RecordOperation& op : list) {
    Operation& o = operations.emplace_back(Operation{op.kind, op.table, op.recno, op.scanFrom, {}});
    for (const FieldChange f : list.fields(op))
      o.fields.push_back({std::string(f.name), std::string(f.before), std::string(f.after)});
  }
  return operations;
}

void expectSame(const std::vector<Operation>& got, const std::vector<Operation>& expected) {
  // A differing count ends the comparison here, since the loop indexes both vectors by the size of
  // one.
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].kind, expected[i].kind);
    EXPECT_EQ(got[i].table, expected[i].table);
    EXPECT_EQ(got[i].recno, expected[i].recno);
    EXPECT_EQ(got[i].scanFrom, expected[i].scanFrom);
    ASSERT_EQ(got[i].fields.size(), expected[i].fields.size());
    for (std::size_t f = 0; f < got[i].fields.size(); ++f) {
      EXPECT_EQ(got[i].fields[f].name, expected[i].fields[f].name);
      EXPECT_EQ(got[i].fields[f].before, expected[i].fields[f].before);
      EXPECT_EQ(got[i].fields[f].after, expected[i].fields[f].after);
    }
  }
}

// The order matters: the name opens the field, the first form is the value before and the second
// the value after.
void addField(ChangeList& list, const Field& f) {
  list.addField(f.name);
  list.addForm(f.before);
  list.addForm(f.after);
}

// Covers the edges of the layout: a text of 300 bytes needs a second length byte, record 70000
// does not fit in 16 bits, some forms are empty, and the last operation has no fields.
const std::vector<Operation> kUnit = {
    {Kind::Update, 72, 17, 0, {{"STANAKT", "      10.000", "       7.000"}, {"WARTAKT", "  100.00", "   70.00"}}},
    {Kind::Append, 6, 0, 1234, {{"SWW", "", "A-1       "}, {"OPIS", "", std::string(300, 'x')}}},
    {Kind::Remove, 5, 70000, 0, {{"NRDOK", "000042", ""}}},
    {Kind::Update, 71, 3, 0, {}},
};

TEST(ChangeEntryTest, AListBuiltInPlaceHoldsTheEntryAsTheFileKeepsItAndReadsBackFromIt) {
  ChangeList list;
  for (int round = 0; round < 2; ++round) {  // the second in the room the first left
    list.clear();
    EXPECT_TRUE(list.empty());
    for (const Operation& op : kUnit) {
      list.add(op.kind, op.table, op.recno, op.scanFrom);
      for (const Field& f : op.fields) {
        addField(list, f);
        addField(list, {"SAME", "1", "1"});  // dropped as unchanged
        EXPECT_EQ(list.lastBefore(), list.lastAfter());
        // The name and both forms must go together; a byte or a count left behind would make the
        // comparison with composed below fail.
        list.dropField();
      }
      list.add(Kind::Update, 99, 1, 0);  // an operation left without fields
      addField(list, {"X", "a", "b"});
      list.dropOperation();
    }
    expectSame(operationsOf(list), kUnit);
    EXPECT_EQ(list.entry(), composed(kUnit));
  }
  // The size in the entry marks its end, so the appended text is ignored and read->entry() does
  // not contain it.
  std::optional<ChangeList> read = decodeChanges(std::string(list.entry()) + "older bytes past the end");
  ASSERT_TRUE(read.has_value());
  expectSame(operationsOf(*read), kUnit);
  EXPECT_EQ(read->entry(), list.entry());
}

TEST(ChangeEntryTest, BytesThatAreNotAWholeEntryReadAsNone) {
  const std::string entry = composed(kUnit);
  std::string wrongKind = entry;
  // Byte 12 is the kind of the first operation.
  wrongKind[12] = 9;
  std::string moreOperations = entry;
  // Byte 8 is the low byte of the operation count, 4 in kUnit. With 5 the reader runs out of body;
  // with 3 the last operation's 13 bytes (1 + 2 + 4 + 4 + 2) are left over.
  moreOperations[8] = 5;
  std::string fewerOperations = entry;
  fewerOperations[8] = 3;
  const std::string cases[] = {
      "",
      "GMJ",
      "XXXX" + entry.substr(4),
      entry.substr(0, entry.size() - 1),  // cut
      wrongKind,
      moreOperations,
      fewerOperations,  // bytes left over inside its size
  };
  for (const std::string& bytes : cases) EXPECT_FALSE(decodeChanges(bytes).has_value()) << bytes.size();
  // An entry with no operations is still whole, so it must not read as none.
  EXPECT_TRUE(decodeChanges(composed({})).has_value());
}

}  // namespace
}  // namespace gm::catalogue
