/*
 * Exercises the dictionary helpers, which keep a dictionary as an array of key and value pairs in
 * insertion order. Three tests hand the fixture's pair list straight to the C++ helpers, which
 * edit it in place and give back the old pair, or nil when there was none. The last test reaches
 * the same behaviour by name through the function table, passing the dictionary itself.
 */
#include "platform/xbase/dictionary.h"

#include <functional>

#include <gtest/gtest.h>

#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/native_block.h"

namespace gm::xbase {
namespace {

class DictionaryTest : public ::testing::Test {
 protected:
  Context ctx;
  ContextScope scope{ctx};
  Value dict = dictNew();
  // Refers into dict's own array, so dict must be declared first and must not be given another
  // array.
  ValueList& pairs = dict.array();
};

TEST_F(DictionaryTest, PutReplacesOrAppendsInInsertionOrder) {
  EXPECT_TRUE(dictPut(pairs, Value("B"), Value(1)).isNil());
  EXPECT_TRUE(dictPut(pairs, Value("A"), Value(2)).isNil());
  const Value old = dictPut(pairs, Value("B"), Value(3));
  ASSERT_TRUE(old.isArray());
  EXPECT_EQ(dictKey(old).str(), "B");
  EXPECT_EQ(dictValue(old).num(), 1);  // a copy: the replacement did not change it
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(dictKey(pairs[0]).str(), "B");
  EXPECT_EQ(dictValue(pairs[0]).num(), 3);
  // Keys compare exactly: "A" is not "A " nor "AB", and 1 is not "1".
  EXPECT_TRUE(dictScan(pairs, Value("A ")).isNil());
  EXPECT_TRUE(dictScan(pairs, Value("AB")).isNil());
  dictPut(pairs, Value(1), Value("one"));
  EXPECT_EQ(dictScan(pairs, Value(1)).str(), "one");
  EXPECT_TRUE(dictScan(pairs, Value("1")).isNil());
}

TEST_F(DictionaryTest, ScanReturnsADeepCopy) {
  dictPut(pairs, Value("K"), Value::makeArray({Value::makeArray({Value(1)})}));
  Value copy = dictScan(pairs, Value("K"));
  // Writes two levels down: a copy of the outer array alone would share the inner one, and the
  // next scan would give 99.
  copy.array()[0].array()[0] = Value(99);
  EXPECT_EQ(dictScan(pairs, Value("K")).array()[0].array()[0].num(), 1);
}

TEST_F(DictionaryTest, ChangeRemoveScanKeyAndEval) {
  dictPut(pairs, Value("A"), Value(1));
  dictPut(pairs, Value("B"), Value(2));
  dictPut(pairs, Value("C"), Value(3));
  // Blocks get the value first and the key second. Both B=2 and C=3 pass this test, so the scan
  // must stop at the first match.
  const BlockRef aboveOne = nativeBlock([](std::span<Value> a) { return Value(a[0].num() > 1); });
  EXPECT_EQ(dictScanKey(pairs, *aboveOne).str(), "B");

  // Key and value change in place, so BB still comes before C in the walk below.
  EXPECT_EQ(dictKey(dictChange(pairs, Value("B"), Value("BB"), Value(20))).str(), "B");
  EXPECT_TRUE(dictChange(pairs, Value("Z"), Value("Y"), Value(0)).isNil());
  EXPECT_EQ(dictValue(dictRemove(pairs, Value("A"))).num(), 1);
  EXPECT_TRUE(dictRemove(pairs, Value("A")).isNil());

  std::string seen;
  const BlockRef visit = nativeBlock([&seen](std::span<Value> a) {
    seen += a[1].str() + "=" + std::to_string(static_cast<int>(a[0].num())) + ";";
    return Value();
  });
  dictEval(pairs, *visit);
  EXPECT_EQ(seen, "BB=20;C=3;");
  EXPECT_TRUE(dictKey(Value("not a pair")).isNil());
}

TEST_F(DictionaryTest, RegisteredFunctionsChangeTheGivenArray) {
  const Value d = functions().call("DICTNEW", ValueList{});
  functions().call("DICTPUT", {d, Value("K"), Value(5)});
  EXPECT_EQ(functions().call("DICTSCAN", {d, Value("K")}).num(), 5);
  EXPECT_THROW(functions().call("DICTPUT", {Value("not a dict"), Value("K"), Value(5)}), RuntimeError);
}

}  // namespace
}  // namespace gm::xbase
