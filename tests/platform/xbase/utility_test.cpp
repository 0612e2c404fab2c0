/*
 * Checks small date, text, bit and type helpers, some as C++ functions and some by their
 * registered names. Tests that need settings or registered functions first create a Context and
 * then its scope, so that the scope ends first. The month and quarter starts are computed without
 * either.
 */
#include "platform/xbase/utility.h"

#include <gtest/gtest.h>

#include "platform/xbase/context.h"
#include "platform/xbase/date_helpers.h"
#include "platform/xbase/functions.h"

namespace gm::xbase {
namespace {

// Quarters begin in months 1, 4, 7 and 10, so May goes back to April and December to October. An
// empty date stays empty.
TEST(Utility, MonthAndQuarterStarts) {
  struct Case {
    Date day, month, quarter;
  };
  const Case cases[] = {
      {Date::fromYmd(2024, 5, 15), Date::fromYmd(2024, 5, 1), Date::fromYmd(2024, 4, 1)},
      {Date::fromYmd(2023, 12, 31), Date::fromYmd(2023, 12, 1), Date::fromYmd(2023, 10, 1)},
      {Date::fromYmd(2024, 1, 1), Date::fromYmd(2024, 1, 1), Date::fromYmd(2024, 1, 1)},
      {Date::fromYmd(2024, 9, 30), Date::fromYmd(2024, 9, 1), Date::fromYmd(2024, 7, 1)},
      {Date(), Date(), Date()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(beginMonth(c.day), c.month);
    EXPECT_EQ(beginQuarter(c.day), c.quarter);
  }
}

// The default text has a four-digit year although the session's format is "yy.mm.dd", and that
// setting must be unchanged afterwards. Text passes through with its trailing blank, and a number
// gives empty text.
TEST(Utility, DateTextOfAnyValue) {
  Context ctx;
  ContextScope scope(ctx);
  const Value day(Date::fromYmd(2024, 5, 15));
  EXPECT_EQ(dateText(day), "2024.05.15");
  EXPECT_EQ(dateText(day, "dd-mm-yy"), "15-05-24");
  EXPECT_EQ(dateText(Value("as is ")), "as is ");
  EXPECT_EQ(dateText(Value(5)), "");
  EXPECT_EQ(functions().call("DATALL", {day}).str(), "2024.05.15");
  EXPECT_EQ(ctx.settings.dateFormat, "yy.mm.dd");
}

TEST(Utility, SmallHelpers) {
  Context ctx;
  ContextScope scope(ctx);
  EXPECT_EQ(withoutByte("1-234-56", '-'), "123456");
  EXPECT_EQ(functions().call("BEZ", {Value("a b c"), Value(" ")}).str(), "abc");
  EXPECT_EQ(functions().call("BON", {functions().call("BNEW", ValueList{}), Value(5)}).num(), 5);
  EXPECT_EQ(bitsOn(4, 1), 5);
  // Setting a bit that is already on changes nothing, where an addition would give 9.
  EXPECT_EQ(bitsOn(5, 4), 5);
}

TEST(Utility, TypeTests) {
  Context ctx;
  ContextScope scope(ctx);
  const Value samples[] = {Value("x"), Value(1), Value(Date()), Value::makeArray(), Value(true), Value()};
  const char* tests[] = {"ISCHAR", "ISNUM", "ISDATE", "ISARRAY", "ISLOGIC", "ISNIL"};
  // The two arrays run in parallel: test t must accept sample t and reject the other five. A new
  // kind needs its entry at the same index in both.
  for (std::size_t t = 0; t < std::size(tests); ++t)
    for (std::size_t s = 0; s < std::size(samples); ++s)
      EXPECT_EQ(functions().call(tests[t], {samples[s]}).logical(), t == s) << tests[t] << " of sample " << s;
  EXPECT_TRUE(functions().call("ISCHAR", {Value::memo("m")}).logical());
  EXPECT_TRUE(isNonEmptyText(Value(" a")));
  EXPECT_FALSE(isNonEmptyText(Value("   ")));
  EXPECT_FALSE(isNonEmptyText(Value(1)));
}

}  // namespace
}  // namespace gm::xbase
