/*
 * Checks the functions that judge or transform a value by its type: EMPTY, VALTYPE, DESCEND and
 * TYPE. The first three receive the value itself, while TYPE receives expression text and
 * evaluates it against the memory variables of the fixture's Context. The last test also pins down
 * how failures inside that text become result codes and what the session's error handler sees of
 * them.
 */
#include <gtest/gtest.h>

#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"

namespace gm::xbase {
namespace {

class TypeFunctions : public ::testing::Test {
 protected:
  std::string type(const char* text) { return functions().call("TYPE", {text}).str(); }

  Context ctx;
  ContextScope scope{ctx};
};

// An array is judged by its length, not its contents, so one holding a single NIL is not empty.
// Text made up of blanks, tabs and line ends counts as empty.
TEST_F(TypeFunctions, EmptyValues) {
  struct Case {
    Value value;
    bool empty;
  } cases[] = {{"", true},         {" \t\r\n", true},    {" a", false},           {Value::memo("  "), true},
               {0, true},          {0.001, false},       {Date(), true},          {Date::fromYmd(2024, 1, 1), false},
               {false, true},      {true, false},        {Value(), true},         {Value::makeArray(), true},
               {Value::makeArray({Value()}), false}};
  for (const Case& c : cases)
    EXPECT_EQ(functions().call("EMPTY", {c.value}).logical(), c.empty) << c.value.typeLetter();
}

TEST_F(TypeFunctions, ValtypeGivesTheTypeLetter) {
  const std::pair<Value, const char*> cases[] = {{"a", "C"},  {Value::memo("m"), "M"}, {1, "N"},
                                                 {Date(), "D"}, {true, "L"},           {Value(), "U"},
                                                 {Value::makeArray(), "A"}};
  for (const auto& [value, letter] : cases) EXPECT_EQ(functions().call("VALTYPE", {value}).str(), letter);
}

// Each text byte b becomes 256 - b, so "A" (0x41) turns into 0xBF, and a zero byte stays zero. The
// explicit length of 3 keeps that zero byte in the strings. A date comes back as a number, its
// negated Julian day.
TEST_F(TypeFunctions, DescendInvertsTheOrderOfEachKind) {
  EXPECT_EQ(functions().call("DESCEND", {std::string("AB\0", 3)}).str(), std::string("\xBF\xBE\0", 3));
  EXPECT_EQ(functions().call("DESCEND", {"\x01\xFF"}).str(), "\xFF\x01");
  EXPECT_EQ(functions().call("DESCEND", {5}).num(), -5);
  const Date d = Date::fromYmd(2024, 1, 5);
  EXPECT_EQ(functions().call("DESCEND", {d}).num(), -static_cast<double>(d.julian()));
  EXPECT_FALSE(functions().call("DESCEND", {true}).logical());
}

// Text that parses but fails when evaluated, such as an unknown name or text plus number, gives
// "U", the same as NIL. Text that does not parse gives "UE".
TEST_F(TypeFunctions, TypeOfExpressionText) {
  ctx.memvars.declarePrivate("CNAME", Value("x"));
  ctx.memvars.declarePrivate("NCOUNT", Value(3));
  EXPECT_EQ(type("CNAME"), "C");
  EXPECT_EQ(type("NCOUNT + 1"), "N");
  EXPECT_EQ(type("DATE()"), "D");
  EXPECT_EQ(type("{1, 2}"), "A");
  EXPECT_EQ(type(".T."), "L");
  EXPECT_EQ(type("NIL"), "U");
  EXPECT_EQ(type("NOSUCHVAR"), "U");
  EXPECT_EQ(type("NOSUCHFUNC()"), "U");
  EXPECT_EQ(type("CNAME + NCOUNT"), "U");
  EXPECT_EQ(type("1 +"), "UE");
  EXPECT_EQ(type("(("), "UE");

  // If TYPE ran this function, its result 1 would give "N"; "UI" shows that it does not run one
  // registered with program reach.
  const FunctionOverride programOnly("TYPE_TEST_PROGRAM_ONLY", [](Args&) { return Value(1); }, Reach::Program);
  EXPECT_EQ(type("TYPE_TEST_PROGRAM_ONLY()"), "UI");

  // The session's error handler is not asked while TYPE evaluates, and is
  // back afterwards.
  int asked = 0;
  ctx.setErrorHandler([&asked](Error&) {
    ++asked;
    return ErrorAnswer{};
  });
  EXPECT_EQ(type("NOSUCHVAR"), "U");
  EXPECT_EQ(asked, 0);
  // A number is refused as an argument, not as an expression, so this error does reach the
  // handler, whose default answer still lets the exception through.
  EXPECT_THROW(functions().call("TYPE", {1}), RuntimeError);
  EXPECT_EQ(asked, 1);
}

}  // namespace
}  // namespace gm::xbase
