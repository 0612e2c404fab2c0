/*
 * Checks the data set record through the functions registered for calls by name, and the number
 * lists a record carries through the C++ function. SETDRVRNEW makes a record current from its
 * array form, and the other calls then read that shared record, so it has to come first except
 * where the empty record is the subject. The catalogue's class directories follow the same record,
 * and one test compares both views.
 */
#include "library/session/data_set.h"

#include <gtest/gtest.h>

#include "library/catalogue/catalogue_state.h"
#include "library/session/choice_lists.h"
#include "platform/xbase/functions.h"

namespace gm::session {
namespace {

using xbase::Value;
using xbase::ValueList;

// The text positions are one-based element numbers of the array form, so text(7) is what
// SETDRVRPAR returns for 7.
DataSetRecord sampleRecord() {
  DataSetRecord r;
  r.number = 10;
  r.name = "Firma 10";
  r.departmentSymbol = "A";
  r.departmentNumber = 1;
  r.departmentName = "Oddzial 1";
  r.classes = {{"00_MAG", "\\DANE\\F10\\", 1, "Magazyn"}, {"05_BA1", "\\DANE\\F10\\KC\\", 2, "Kartoteki"}};
  r.text(7) = "FIRMA SP. Z O.O.";
  r.text(kModuleListElement) = "1 5";
  r.text(26) = "naglowek 7";
  return r;
}

class DataSetTest : public ::testing::Test {
 protected:
  DataSetTest() { registerDataSetFunctions(table_); }
  Value call(std::string_view name, ValueList args = {}) { return table_.call(name, std::move(args)); }

  xbase::Context context_;
  xbase::ContextScope scope_{context_};
  xbase::FunctionTable table_;
};

// The array is indexed from 0 here: index 5 is element 6, the class list, and indexes 6 to 25 are
// the text elements 7 to 26.
TEST_F(DataSetTest, EmptyRecordBeforeAnyChoice) {
  const Value record = call("SETDRVRTAKE");
  ASSERT_EQ(record.array().size(), 26u);
  EXPECT_EQ(record.array()[0].num(), 0);
  EXPECT_EQ(record.array()[1].str(), "");
  EXPECT_EQ(record.array()[3].num(), 0);
  EXPECT_TRUE(record.array()[5].isArray());
  EXPECT_TRUE(record.array()[5].array().empty());
  for (std::size_t i = 6; i < 26; ++i) EXPECT_EQ(record.array()[i].str(), "") << i;
}

TEST_F(DataSetTest, RecordRoundTripsThroughItsArrayForm) {
  ASSERT_TRUE(call("SETDRVRNEW", {toValue(sampleRecord())}).logical());
  EXPECT_EQ(call("SETDRVRPAR", {Value(1)}).num(), 10);
  EXPECT_EQ(call("SETDRVRPAR", {Value(7)}).str(), "FIRMA SP. Z O.O.");
  EXPECT_EQ(call("SETDRVRPAR", {Value(26)}).str(), "naglowek 7");
  EXPECT_TRUE(call("SETDRVRPAR", {Value(27)}).isNil());
  const auto back = dataSetFromValue(call("SETDRVRTAKE"));
  ASSERT_TRUE(back);
  ASSERT_EQ(back->classes.size(), 2u);
  EXPECT_EQ(back->classes[1].type, "05_BA1");
  EXPECT_EQ(back->classes[1].name, "Kartoteki");
  // A value that is no record is refused, and the record made current before stays in place.
  EXPECT_FALSE(call("SETDRVRNEW", {Value("no record")}).logical());
  EXPECT_EQ(call("SETDRVRPAR", {Value(1)}).num(), 10);
}

TEST_F(DataSetTest, DirectoryRulePerClass) {
  call("SETDRVRNEW", {toValue(sampleRecord())});
  struct Case {
    const char* dataClass;
    const char* directory;
    bool found;
  };
  const Case cases[] = {{"05_BA1", "\\DANE\\F10\\KC\\", true},
                        {"00_MAG ", "\\DANE\\F10\\", true},
                        {"05_BA2", "", false},
                        {"", "", false}};
  for (const Case& c : cases) {
    // The second argument is an output: the function writes into it whether the class was found.
    // The span keeps args here to be read afterwards, which the fixture's call() would not allow.
    ValueList args{Value(c.dataClass), Value()};
    EXPECT_EQ(table_.call("SETDRVRPATH", std::span<Value>(args)).str(), c.directory) << c.dataClass;
    EXPECT_EQ(args[1].logical(), c.found) << c.dataClass;
  }
  // The catalogue opens tables of a class in the same directory.
  EXPECT_EQ(catalogue::catalogueState().classDirectories.directoryOf("05_BA1"), "\\DANE\\F10\\KC\\");
  EXPECT_EQ(catalogue::catalogueState().classDirectories.directoryOf("05_BA2"), "");
  const Value entry = call("SETDRVRCLASS", {Value("00_MAG")});
  ASSERT_TRUE(entry.isArray());
  // The order differs from the C++ initializer: the class number is at index 1 and the type at
  // index 3.
  EXPECT_EQ(entry.array()[1].num(), 1);
  EXPECT_EQ(entry.array()[3].str(), "00_MAG");
}

TEST_F(DataSetTest, ModuleListOfTheSet) {
  call("SETDRVRNEW", {toValue(sampleRecord())});
  EXPECT_TRUE(call("ISMOD", {Value(5)}).logical());
  EXPECT_TRUE(call("ISMOD", {Value(1)}).logical());
  EXPECT_FALSE(call("ISMOD", {Value(9)}).logical());
}

TEST(ChoiceLists, NumbersSeparatedByBlanksOrTheAllMarker) {
  struct Case {
    std::string list;
    long n;
    bool in;
  };
  // Whole numbers are compared, so "15" does not contain 5. The marker admits 7 or 99 when it
  // comes first, even after blanks, but not when another number precedes it.
  const Case cases[] = {{" 1 5 12 ", 5, true},   {"1 5 12", 12, true}, {"1 5 12", 2, false}, {"15", 5, false},
                        {"", 0, false},          {"\x01\x94\x02", 7, true}, {"  \x01\x94\x02 3", 99, true},
                        {"3 \x01\x94\x02", 99, false}};
  for (const Case& c : cases) EXPECT_EQ(inChoiceList(c.list, c.n), c.in) << c.list << " " << c.n;
}

}  // namespace
}  // namespace gm::session
