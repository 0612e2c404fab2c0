/*
 * Calls native functions by name through a function table and checks their results, the arguments
 * they write back and their answers to unsuitable values. The fixture fills a new table for each
 * test and takes the temporary settings store and the recorded dialogs from RegistryTest. The
 * registry calls of one test build on each other, so their order matters: the value written first
 * is then read, listed, counted and deleted.
 */
#include "platform/native/native_functions.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/xbase/functions.h"
#include "registry_fixture.h"

namespace gm::native {
namespace {

using xbase::Reach;
using xbase::Value;
using xbase::ValueList;

class NativeFunctionsTest : public RegistryTest {
 protected:
  NativeFunctionsTest() { registerNativeFunctions(table_); }
  // The span refers to the caller's own list, so what a function stores in an argument can be read
  // from args after the call.
  Value call(std::string_view name, ValueList& args) { return table_.call(name, std::span<Value>(args)); }
  xbase::FunctionTable table_;
};

TEST_F(NativeFunctionsTest, CpxchangeIsPureAndReportsGrowth) {
  // The lower-case lookup shows that names match without regard to case, and the ASSERT stops the
  // test before a null entry is dereferenced below.
  ASSERT_NE(table_.find("cpxchange"), nullptr);
  EXPECT_EQ(table_.find("CPXCHANGE")->reach, Reach::Expressions);
  EXPECT_EQ(table_.find("WIN_REGWRITE")->reach, Reach::Program);

  // The hex escape ends at z, which is no hex digit, so the text has two bytes. Row 3 puts three
  // bytes in place of the first, and the fourth argument receives the growth: 4 - 2 = 2.
  ValueList args = {Value("\xA5z"), Value(2), Value(3), Value(-1)};
  EXPECT_EQ(call("CPXCHANGE", args).str(), "a\x08,z");
  EXPECT_EQ(args[3].num(), 2);

  // Row 1 swaps one byte for one byte, so the growth is 0; starting from -1 shows that the
  // function really stored it.
  args = {Value("\xA5"), Value(2), Value(1), Value(-1)};
  EXPECT_EQ(call("CPXCHANGE", args).str(), "\xB9");
  EXPECT_EQ(args[3].num(), 0);

  // An unknown row or a value that is not text comes back unchanged.
  args = {Value("\xA5"), Value(2), Value(9)};
  EXPECT_EQ(call("CPXCHANGE", args).str(), "\xA5");
  args = {Value(5), Value(2), Value(1)};
  EXPECT_EQ(call("CPXCHANGE", args).num(), 5);
}

TEST_F(NativeFunctionsTest, RegistryFunctionsByName) {
  // The last part of the path names the value: DATA in the key USERS.
  ValueList args = {Value("HKCU\\Software\\Firm\\USERS\\DATA"), Value("record")};
  EXPECT_TRUE(call("WIN_REGWRITE", args).logical());
  args = {Value("HKCU\\Software\\Firm\\USERS\\DATA")};
  EXPECT_EQ(call("WIN_REGREAD", args).str(), "record");
  args = {Value("HKCU\\Software\\Firm\\USERS\\NONE"), Value("default")};
  EXPECT_EQ(call("WIN_REGREAD", args).str(), "default");

  // The second argument is a zero-based index, and the name found is written into the third; a
  // result of 0 means success.
  args = {Value("HKCU\\Software\\Firm\\"), Value(0), Value("")};
  EXPECT_EQ(call("WIN_REGENUMKEY", args).num(), 0);
  EXPECT_EQ(args[2].str(), "USERS");
  args = {Value("HKCU\\Software\\Firm\\USERS"), Value(0), Value("")};
  EXPECT_EQ(call("WIN_REGENUMVALUE", args).num(), 0);
  EXPECT_EQ(args[2].str(), "DATA");
  // USERS holds a single value, so index 1 is past the end and the call returns a nonzero code.
  args = {Value("HKCU\\Software\\Firm\\USERS"), Value(1), Value("")};
  EXPECT_NE(call("WIN_REGENUMVALUE", args).num(), 0);
  EXPECT_EQ(args[2].str(), "");

  args = {Value("HKCU\\Software\\Firm\\")};
  EXPECT_EQ(call("WIN_REGCOUNTKEYS", args).num(), 1);
  EXPECT_EQ(call("WIN_REGCOUNTVALUES", args).num(), 0);
  EXPECT_TRUE(call("WIN_REGKEYEXIST", args).logical());
  EXPECT_FALSE(call("WIN_REGKEYEMPTY", args).logical());
  args = {Value("HKCU\\Software\\Firm\\USERS\\DATA")};
  EXPECT_TRUE(call("WIN_REGDELVALUE", args).logical());
  args = {Value("HKCU\\Software\\Firm\\USERS")};
  EXPECT_TRUE(call("WIN_REGCLEARKEY", args).logical());
  EXPECT_TRUE(call("WIN_REGKEYEMPTY", args).logical());

  args = {Value(42)};  // not a path
  EXPECT_FALSE(call("WIN_REGKEYEXIST", args).logical());
  // None of the calls above may raise an alert, not even the one given a number for a path.
  EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(NativeFunctionsTest, ProcessFunctions) {
  ValueList args = {Value(static_cast<int>(::getpid()))};
  EXPECT_EQ(call("GETPARENTPID", args).num(), ::getppid());
  args = {Value("not a pid")};
  EXPECT_EQ(call("GETPARENTPID", args).num(), -1);

  args = {};
  // The result is one flat array of pairs, process id and then program name, which may end in
  // pairs of nil.
  const Value processes = call("GETPROCESSESNT", args);
  ASSERT_TRUE(processes.isArray());
  const ValueList& items = processes.array();
  // An even size keeps items[i + 1] within the array for each step of the loop.
  ASSERT_EQ(items.size() % 2, 0u);
  bool foundSelf = false;
  // Set at the first nil pair; a process found after it fails the test, so a reader of the array
  // may stop at the first nil.
  bool inPadding = false;
  for (std::size_t i = 0; i < items.size(); i += 2) {
    if (items[i].isNil()) {
      inPadding = true;
      EXPECT_TRUE(items[i + 1].isNil());
      continue;
    }
    ASSERT_FALSE(inPadding) << "a process after the empty elements";
    ASSERT_TRUE(items[i].isNumber());
    ASSERT_TRUE(items[i + 1].isChar());
    foundSelf = foundSelf || items[i].num() == ::getpid();
  }
  EXPECT_TRUE(foundSelf);

  EXPECT_TRUE(call("INITPLSET", args).isNil());
}

}  // namespace
}  // namespace gm::native
