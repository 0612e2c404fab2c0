/*
 * Checks the array functions by calling them by name through the function registry, with a session
 * context installed for each test. Arrays behave as shared references, so a change made by a call
 * shows through the Value the test still holds, and sameAs tells identity from equal content.
 * Small helpers build numeric arrays, flatten them for comparison and wrap C++ lambdas as code
 * blocks. Positions passed to and returned by the functions count from 1, while the C++ side
 * indexes from 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/native_block.h"

namespace gm::xbase {
namespace {

// Lets a lambda stand in for a code block; it receives the block's arguments as a span and its
// result becomes the block's value.
Value block(std::function<Value(std::span<Value>)> body) { return Value(nativeBlock(std::move(body))); }

Value numbers(std::initializer_list<double> items) {
  ValueList list;
  for (double d : items) list.emplace_back(d);
  return Value::makeArray(std::move(list));
}

// Nil is written as -1 so that empty slots can be compared in a plain number list; inputs should
// therefore not use -1 themselves.
std::vector<double> numbersOf(const Value& array) {
  std::vector<double> out;
  for (const Value& v : array.array()) out.push_back(v.isNil() ? -1 : v.num());
  return out;
}

using Numbers = std::vector<double>;

class ArrayFunctions : public ::testing::Test {
 protected:
  Context ctx;
  // Declared after ctx because it refers to it: members are built in this order and destroyed in
  // reverse, so the context outlives its scope.
  ContextScope scope{ctx};
};

TEST_F(ArrayFunctions, CreatingGrowingAndCopying) {
  const Value grid = functions().call("ARRAY", {2, 3});
  ASSERT_EQ(grid.array().size(), 2u);
  ASSERT_TRUE(grid.array()[1].isArray());
  EXPECT_EQ(grid.array()[1].array().size(), 3u);
  EXPECT_TRUE(grid.array()[1].array()[2].isNil());
  // Each row must be its own array, or a write to one row would show in the other.
  EXPECT_FALSE(grid.array()[0].sameAs(grid.array()[1]));
  EXPECT_THROW(functions().call("ARRAY", {-1}), RuntimeError);

  Value a = numbers({1});
  EXPECT_EQ(functions().call("AADD", {a, 2}).num(), 2);
  EXPECT_EQ(numbersOf(a), (Numbers{1, 2}));
  EXPECT_TRUE(functions().call("ASIZE", {a, 4}).sameAs(a));
  EXPECT_EQ(numbersOf(a), (Numbers{1, 2, -1, -1}));
  functions().call("ASIZE", {a, 1});
  EXPECT_EQ(numbersOf(a), (Numbers{1}));
  EXPECT_EQ(functions().call("ATAIL", {a}).num(), 1);
  EXPECT_TRUE(functions().call("ATAIL", {Value::makeArray()}).isNil());

  const Value clone = functions().call("ACLONE", {grid});
  // Writing into a nested row shows that the clone is deep; a copy of the outer array alone would
  // change grid as well.
  clone.array()[0].array()[0] = Value(7);
  EXPECT_TRUE(grid.array()[0].array()[0].isNil());
}

TEST_F(ArrayFunctions, FillInsertAndDelete) {
  Value a = numbers({1, 2, 3, 4});
  // The arguments after the value are start and count, so positions 2 and 3 become 0. Without a
  // count, the fill runs to the end.
  functions().call("AFILL", {a, 0, 2, 2});
  EXPECT_EQ(numbersOf(a), (Numbers{1, 0, 0, 4}));
  functions().call("AFILL", {a, 9, 3});
  EXPECT_EQ(numbersOf(a), (Numbers{1, 0, 9, 9}));

  Value b = numbers({1, 2, 3});
  // The size stays 3: inserting at 2 opens a Nil slot, moves 2 to the right and drops 3. Deleting
  // shifts left and leaves Nil at the end, and a position outside the array changes nothing.
  functions().call("AINS", {b, 2});
  EXPECT_EQ(numbersOf(b), (Numbers{1, -1, 2}));
  functions().call("ADEL", {b, 1});
  EXPECT_EQ(numbersOf(b), (Numbers{-1, 2, -1}));
  functions().call("ADEL", {b, 9});
  EXPECT_EQ(numbersOf(b), (Numbers{-1, 2, -1}));
}

TEST_F(ArrayFunctions, ScanByValueAndByBlock) {
  const Date d = Date::fromYmd(2024, 1, 5);
  const Value a = Value::makeArray({1, "abc", d, true, Value(), "a"});
  struct Case {
    Value target;
    // Text matches when the element begins with the target, so "ab" finds "abc" but "abcd" does
    // not. With the exact setting on, "ab" finds nothing.
    double expected;
  } cases[] = {{1, 1}, {"ab", 2}, {"abcd", 0}, {d, 3}, {true, 4}, {Value(), 5}, {"x", 0}, {2, 0}};
  for (const Case& c : cases) EXPECT_EQ(functions().call("ASCAN", {a, c.target}).num(), c.expected);
  // Starting at 3 passes over "abc" at position 2 and finds "a" at 6; the result is still counted
  // from the start of the array.
  EXPECT_EQ(functions().call("ASCAN", {a, "a", 3}).num(), 6);
  EXPECT_EQ(functions().call("ASCAN", {a, "a", 1, 1}).num(), 0);
  {
    SettingSaver<bool> exact(ctx.settings.exact, true);
    EXPECT_EQ(functions().call("ASCAN", {a, "ab"}).num(), 0);
  }
  const Value isLogical = block([](std::span<Value> args) { return Value(args[0].isLogical()); });
  EXPECT_EQ(functions().call("ASCAN", {a, isLogical}).num(), 4);
  // Both inner arrays are empty, yet the match is at 2, since arrays are compared by identity.
  const Value inner = Value::makeArray();
  EXPECT_EQ(functions().call("ASCAN", {Value::makeArray({Value::makeArray(), inner}), inner}).num(), 2);
}

TEST_F(ArrayFunctions, EvalPassesElementAndPosition) {
  const Value a = numbers({10, 20, 30});
  double sum = 0;
  const Value adder = block([&sum](std::span<Value> args) {
    sum += args[0].num() * args[1].num();
    return Value();
  });
  EXPECT_TRUE(functions().call("AEVAL", {a, adder}).sameAs(a));
  EXPECT_EQ(sum, 10 * 1 + 20 * 2 + 30 * 3);
  sum = 0;
  // Start 2 and count 1 visit just the 20. The sum is 20 * 2 = 40, so the block gets the position
  // in the whole array, not in the range.
  functions().call("AEVAL", {a, adder, 2, 1});
  EXPECT_EQ(sum, 40);
}

TEST_F(ArrayFunctions, SortNaturallyOrByBlock) {
  Value a = numbers({3, 1, 2, 5, 4});
  functions().call("ASORT", {a});
  EXPECT_EQ(numbersOf(a), (Numbers{1, 2, 3, 4, 5}));
  // The block answers whether its first argument goes before the second; Nil for start and count
  // means the whole array.
  const Value descending = block([](std::span<Value> args) { return Value(args[0].num() > args[1].num()); });
  functions().call("ASORT", {a, Value(), Value(), descending});
  EXPECT_EQ(numbersOf(a), (Numbers{5, 4, 3, 2, 1}));
  // Sorts positions 2 to 4 only, turning 4, 3, 2 into 2, 3, 4 between the untouched 5 and 1.
  functions().call("ASORT", {a, 2, 3});
  EXPECT_EQ(numbersOf(a), (Numbers{5, 2, 3, 4, 1}));

  // PL852 order: a, a-ogonek, b; then mixed kinds in classic rank.
  Value texts = Value::makeArray({"b", "\xA5", "a"});
  functions().call("ASORT", {texts});
  EXPECT_EQ(texts.array()[1].str(), "\xA5");
  Value mixed = Value::makeArray({Value(), 1, "a", true});
  functions().call("ASORT", {mixed});
  EXPECT_EQ(std::string({mixed.array()[0].typeLetter(), mixed.array()[1].typeLetter(), mixed.array()[2].typeLetter(),
                         mixed.array()[3].typeLetter()}),
            "CLNU");

  // A block that is no order at all still leaves a permutation.
  Value many = numbers({5, 3, 9, 1, 7, 2, 8, 6, 4, 0});
  // Always answering true breaks the strict ordering std::sort requires of a comparator. The
  // resulting order is left open; sorting a copy checks that no element was lost or doubled.
  functions().call("ASORT", {many, Value(), Value(), block([](std::span<Value>) { return Value(true); })});
  Numbers sorted = numbersOf(many);
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (Numbers{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(ArrayFunctions, AnErrorInTheSortBlockLeavesTheArrayAsItWas) {
  Value a = numbers({3, 1, 2});
  // The explicit return type is needed because the body only throws, and a deduced void would not
  // fit the block's signature.
  const Value failing = block([](std::span<Value>) -> Value { throw RuntimeError(makeError(GenCode::Arg, "x")); });
  EXPECT_THROW(functions().call("ASORT", {a, Value(), Value(), failing}), RuntimeError);
  EXPECT_EQ(numbersOf(a), (Numbers{3, 1, 2}));
}

}  // namespace
}  // namespace gm::xbase
