/*
 * Checks the functions behind the language's operators: what they return for each mix of kinds,
 * how many decimals a result carries, and which error a wrong mix raises. The fixture gives each
 * test its own Context, whose exact and decimals settings change the outcome of comparisons and
 * divisions. Errors leave an operator as a RuntimeError, which errorOf catches and unpacks, unless
 * a handler set on the Context substitutes a value.
 */
#include "platform/xbase/operators.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/xbase/context.h"
#include "platform/xbase/error.h"

namespace gm::xbase {
namespace {

Value num(double v, int decimals = 0) { return Value::number(v, 0, decimals); }

class Operators : public ::testing::Test {
 protected:
  // Must stay declared before scope, which is built from it and has to be destroyed first.
  Context ctx;
  ContextScope scope{ctx};
};

// The error an operation raises (with no handler installed).
template <typename Fn>
Error errorOf(Fn fn) {
  try {
    fn();
  } catch (const RuntimeError& e) {
    return e.error();
  }
  // Reached only when fn returned normally. The failure is recorded without stopping the test, so
  // the caller's checks go on against an empty Error.
  ADD_FAILURE() << "no error raised";
  return Error{};
}

// With exact off, text comparison ends where the right operand ends, so the order of operands
// matters: "abc" equals "ab", but "ab" is less than "abc", and an empty right side equals any text
// in the table. With exact on, only trailing blanks are forgiven.
TEST_F(Operators, TextComparisonFollowsSetExact) {
  struct Case {
    const char* a;
    const char* b;
    bool equal, less, greater;  // exact off
    bool exactOnEqual;
  } cases[] = {
      {"abc", "ab", true, false, false, false},
      {"ab", "abc", false, true, false, false},
      {"x", "", true, false, false, false},
      {"", "x", false, true, false, false},
      {"ab  ", "ab", true, false, false, true},
      {"ab", "ab  ", false, true, false, true},
      {"abd", "abc", false, false, true, false},
      {"B", "a", false, true, false, false},  // every upper-case letter sorts first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    EXPECT_EQ(opEqual(c.a, c.b), c.equal);
    EXPECT_EQ(opNotEqual(c.a, c.b), !c.equal);
    EXPECT_EQ(opLess(c.a, c.b), c.less);
    EXPECT_EQ(opGreater(c.a, c.b), c.greater);
    EXPECT_EQ(opLessEqual(c.a, c.b), c.less || c.equal);
    EXPECT_EQ(opGreaterEqual(c.a, c.b), c.greater || c.equal);
    // Changed through the saver, which lasts until the end of this pass, because the next row
    // expects exact to be off again.
    SettingSaver<bool> exact(ctx.settings.exact, true);
    EXPECT_EQ(opEqual(c.a, c.b), c.exactOnEqual);
  }
}

// Exact equality counts trailing blanks, but takes a text and a memo of the same content as equal.
// Comparing Nil with another kind for equality answers false instead of raising an error.
TEST_F(Operators, ExactEqualityAndOtherKinds) {
  EXPECT_FALSE(opExactEqual("abc", "ab"));
  EXPECT_FALSE(opExactEqual("ab ", "ab"));
  EXPECT_TRUE(opExactEqual("ab", Value::memo("ab")));
  EXPECT_TRUE(opExactEqual(Value(), Value()));
  EXPECT_FALSE(opExactEqual(Value(), 1));
  EXPECT_TRUE(opEqual(Value(), Value()));
  EXPECT_FALSE(opEqual(Value(), ""));
  EXPECT_TRUE(opNotEqual(1, Value()));

  // Arrays are equal by identity, not content: a second array holding the same 1 is a different
  // one.
  const Value a = Value::makeArray({1});
  EXPECT_TRUE(opExactEqual(a, a));
  EXPECT_FALSE(opExactEqual(a, Value::makeArray({1})));

  EXPECT_TRUE(opLess(false, true));
  EXPECT_TRUE(opLess(num(1.5, 1), 2));
  EXPECT_TRUE(opEqual(num(2.0, 2), 2));
  EXPECT_TRUE(opGreater(Date::fromYmd(2024, 1, 2), Date::fromYmd(2024, 1, 1)));
}

TEST_F(Operators, ContainsTakesAnEmptyTextAsAbsent) {
  EXPECT_TRUE(opContains("  1", "  1|  2"));
  EXPECT_FALSE(opContains("3", "  1|  2"));
  EXPECT_FALSE(opContains("", "abc"));
  EXPECT_TRUE(opContains("abc", "abc"));
}

// Sums and differences keep the larger count of decimals, and products add the counts: 1 and 2
// give 3. A whole quotient of operands without decimals has 0, as in 10 / 2, while the other
// quotients here take the 2 of the decimals setting.
TEST_F(Operators, ArithmeticKeepsDecimalsAsXbase) {
  struct Case {
    Value result;
    double value;
    int decimals;
  } cases[] = {
      {opPlus(num(1.5, 1), num(2.25, 2)), 3.75, 2},
      {opMinus(num(5), num(0.5, 1)), 4.5, 1},
      {opMultiply(num(1.5, 1), num(2.25, 2)), 3.375, 3},
      {opDivide(num(10), num(2)), 5, 0},
      {opDivide(num(10), num(4)), 2.5, 2},  // SET DECIMALS
      {opDivide(num(3.0, 1), num(1)), 3, 2},
      {opModulo(num(7), num(3)), 1, 0},
      {opPower(num(2), num(10)), 1024, 0},
      {opNegate(num(1.25, 2)), -1.25, 2},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(c.result.isNumber());
    EXPECT_DOUBLE_EQ(c.result.num(), c.value);
    EXPECT_EQ(c.result.number().decimals, c.decimals);
    EXPECT_EQ(c.result.number().width, 0);
  }
  // The table's results were computed when it was built, so this change touches only the division
  // below.
  SettingSaver<int> decimals(ctx.settings.decimals, 4);
  EXPECT_EQ(opDivide(num(1), num(3)).number().decimals, 4);
}

TEST_F(Operators, TextsAndDates) {
  EXPECT_EQ(opPlus("ab", "cd").str(), "abcd");
  EXPECT_TRUE(opPlus("ab", Value::memo("cd")).isText());
  // Subtracting texts moves the left one's trailing blanks to the end of the result, so the total
  // length stays the same.
  EXPECT_EQ(opMinus("ab  ", "cd").str(), "abcd  ");
  EXPECT_EQ(opMinus("    ", "x").str(), "x    ");

  const Date d = Date::fromYmd(2024, 2, 28);
  EXPECT_EQ(opPlus(d, 2).date(), Date::fromYmd(2024, 3, 1));
  EXPECT_EQ(opPlus(1, d).date(), Date::fromYmd(2024, 2, 29));
  EXPECT_EQ(opMinus(d, 28).date(), Date::fromYmd(2024, 1, 31));
  EXPECT_EQ(opMinus(Date::fromYmd(2024, 3, 1), d).num(), 2);
  // A day count that leads far out of the calendar gives an empty date, not an error.
  EXPECT_TRUE(opPlus(d, 1e300).date().empty());
}

// Each operation is wrapped in a lambda so that it raises inside errorOf and not while the table
// is being built. Two Nils can be tested for equality but not ordered, so "<" on them is an error.
TEST_F(Operators, MismatchedKindsRaiseTheArgumentError) {
  struct Case {
    std::function<void()> op;
    const char* operation;
    int subCode;
  } cases[] = {
      {[] { opPlus(1, "a"); }, "+", 1081},       {[] { opMinus("a", 1); }, "-", 1082},
      {[] { opMultiply("a", "b"); }, "*", 1083}, {[] { opDivide(Value(), 1); }, "/", 1084},
      {[] { opModulo(true, 1); }, "%", 1085},    {[] { opPower("2", 2); }, "**", 1088},
      {[] { opEqual(1, "1"); }, "=", 1071},      {[] { opNotEqual(1, "1"); }, "<>", 1072},
      {[] { opLess(1, "1"); }, "<", 1073},       {[] { opLessEqual(1, "1"); }, "<=", 1074},
      {[] { opGreater(1, "1"); }, ">", 1075},    {[] { opGreaterEqual(1, "1"); }, ">=", 1076},
      {[] { opExactEqual(1, "1"); }, "==", 1070}, {[] { opLess(Value(), Value()); }, "<", 1073},
      {[] { opContains(1, "1"); }, "$", 1109},   {[] { truth(1, ".AND."); }, ".AND.", 1078},
  };
  for (const Case& c : cases) {
    const Error e = errorOf(c.op);
    EXPECT_EQ(e.genCode, GenCode::Arg) << c.operation;
    EXPECT_EQ(e.operation, c.operation);
    EXPECT_EQ(e.subCode, c.subCode) << c.operation;
  }
  EXPECT_EQ(errorOf([] { opPlus(1, "a"); }).args.size(), 2u);
}

TEST_F(Operators, DivisionByZeroGoesToTheHandler) {
  const Error e = errorOf([] { opDivide(1, 0); });
  EXPECT_EQ(e.genCode, GenCode::ZeroDiv);
  EXPECT_EQ(e.subCode, 1340);
  EXPECT_EQ(e.description, "Zero divisor");
  EXPECT_TRUE(e.canSubstitute);

  // Only a zero divisor gets the substitute; other errors receive a default answer. The 0 then
  // becomes the result of both the division and the modulo.
  ctx.setErrorHandler([](Error& err) {
    if (err.genCode == GenCode::ZeroDiv) return ErrorAnswer{ErrorAnswer::Action::Substitute, Value(0)};
    return ErrorAnswer{};
  });
  EXPECT_EQ(opDivide(5, 0).num(), 0);
  EXPECT_EQ(opModulo(5, 0).num(), 0);
}

}  // namespace
}  // namespace gm::xbase
