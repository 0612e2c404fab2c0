/*
 * Checks the date functions by name and the helpers that show dates in lists. A context is
 * installed for each test, and its date format and epoch steer how dates are turned into text and
 * back. Tests override these settings through savers that hold for the enclosing scope, so the
 * checks of the defaults come first. An empty date stands for both a missing and an impossible
 * one.
 */
#include <gtest/gtest.h>

#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/numbers.h"
#include "platform/xbase/shown_date.h"

namespace gm::xbase {
namespace {

class DateFunctions : public ::testing::Test {
 protected:
  Context ctx;
  ContextScope scope{ctx};
  const Date jan5 = Date::fromYmd(2024, 1, 5);
};

TEST_F(DateFunctions, KeysAndTextInTheSessionFormat) {
  EXPECT_EQ(functions().call("DTOS", {jan5}).str(), "20240105");
  EXPECT_EQ(functions().call("DTOS", {Date()}).str(), "        ");
  EXPECT_EQ(functions().call("STOD", {"20240105"}).date(), jan5);
  EXPECT_TRUE(functions().call("STOD", {""}).date().empty());
  // Conversion to text uses the default format yy.mm.dd, and an empty date keeps the separators,
  // unlike the key from DTOS, which is eight blanks.
  EXPECT_EQ(functions().call("DTOC", {jan5}).str(), "24.01.05");
  EXPECT_EQ(functions().call("DTOC", {Date()}).str(), "  .  .  ");

  // Two-digit years fall in the hundred years starting at 1940: 39 becomes 2039 and 40 becomes
  // 1940. February 30 gives an empty date rather than an error or a roll into March.
  struct Case {
    const char* text;
    Date expected;
  } cases[] = {{"39.12.31", Date::fromYmd(2039, 12, 31)},
               {"40.01.01", Date::fromYmd(1940, 1, 1)},
               {"24.02.30", Date()},
               {"", Date()},
               {"  .  .  ", Date()}};
  for (const Case& c : cases) EXPECT_EQ(functions().call("CTOD", {c.text}).date(), c.expected) << c.text;

  SettingSaver<std::string> format(ctx.settings.dateFormat, "dd-mm-yyyy");
  // Moving the epoch to 1980 shifts the window to 1980 through 2079, so 79 now means 2079 and 80
  // means 1980.
  SettingSaver<int> epoch(ctx.settings.epoch, 1980);
  EXPECT_EQ(functions().call("DTOC", {jan5}).str(), "05-01-2024");
  EXPECT_EQ(functions().call("CTOD", {"05-01-79"}).date(), Date::fromYmd(2079, 1, 5));
  EXPECT_EQ(functions().call("CTOD", {"05-01-80"}).date(), Date::fromYmd(1980, 1, 5));
}

// A column of dates in lists and printouts: the session's format, and as
// many blanks for an empty date whatever that format's width.
TEST_F(DateFunctions, ShownDatesAndTheirBlanksFollowTheSessionFormat) {
  const struct {
    const char* format;
    const char* shown;
  } cases[] = {{"yy.mm.dd", "24.01.05"}, {"yyyy.mm.dd", "2024.01.05"}, {"dd-mm-yyyy", "05-01-2024"}};
  for (const auto& c : cases) {
    SettingSaver<std::string> format(ctx.settings.dateFormat, c.format);
    EXPECT_EQ(shownDate(jan5), c.shown) << c.format;
    // An empty date here is all blanks with no separators, 8 or 10 of them to match the format,
    // which keeps columns aligned.
    EXPECT_EQ(shownDate(Date()), std::string(std::string_view(c.shown).size(), ' ')) << c.format;
    EXPECT_EQ(blankDate(), shownDate(Date())) << c.format;
  }
}

TEST_F(DateFunctions, PartsWithTheirClassicWidths) {
  struct Case {
    const char* function;
    double value;
    const char* shown;  // STR() of the result
  } cases[] = {{"YEAR", 2024, " 2024"}, {"MONTH", 1, "  1"}, {"DAY", 5, "  5"}, {"DOW", 6, "  6"}};
  for (const Case& c : cases) {
    const Value v = functions().call(c.function, {jan5});
    EXPECT_EQ(v.num(), c.value) << c.function;
    EXPECT_EQ(formatNumber(v.number()), c.shown) << c.function;
    EXPECT_EQ(functions().call(c.function, {Date()}).num(), 0) << c.function;
    // Text is refused even when it looks like a year, whereas an empty date is accepted and gives
    // 0.
    EXPECT_THROW(functions().call(c.function, {"2024"}), RuntimeError) << c.function;
  }
}

TEST_F(DateFunctions, TodayAndTheClock) {
  const Value today = functions().call("DATE", ValueList{});
  ASSERT_TRUE(today.isDate());
  EXPECT_GE(today.date().year(), 2024);
  const std::string time = functions().call("TIME", ValueList{}).str();
  // The length must hold before the characters at 2 and 5 are read.
  ASSERT_EQ(time.size(), 8u);
  EXPECT_EQ(time[2], ':');
  EXPECT_EQ(time[5], ':');
  const double seconds = functions().call("SECONDS", ValueList{}).num();
  EXPECT_GE(seconds, 0);
  // A day has 24 * 60 * 60 = 86400 seconds, so the count since midnight stays below that.
  EXPECT_LT(seconds, 86400);
}

TEST_F(DateFunctions, WrongKindsRaiseTheArgumentError) {
  EXPECT_THROW(functions().call("DTOS", {"20240105"}), RuntimeError);
  EXPECT_THROW(functions().call("DTOC", {1}), RuntimeError);
  EXPECT_THROW(functions().call("CTOD", {jan5}), RuntimeError);
}

}  // namespace
}  // namespace gm::xbase
