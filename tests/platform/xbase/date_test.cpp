/*
 * Checks the date value itself, its text conversions and the clock text, without a session
 * context: format and epoch are passed in as arguments. Impossible or malformed input yields an
 * empty date, which the tests detect with empty().
 */
#include "platform/xbase/date.h"

#include <gtest/gtest.h>

#include "platform/xbase/clock.h"

namespace gm::xbase {
namespace {

TEST(Date, YmdRoundTripAndWeekday) {
  const Date d = Date::fromYmd(2024, 2, 29);
  ASSERT_FALSE(d.empty());
  EXPECT_EQ(d.year(), 2024);
  EXPECT_EQ(d.month(), 2);
  EXPECT_EQ(d.day(), 29);
  // Sunday counts as 1, and 0 is left for the empty date.
  EXPECT_EQ(d.dayOfWeek(), 5);  // Thursday
  EXPECT_EQ(d.plusDays(1), Date::fromYmd(2024, 3, 1));
  EXPECT_TRUE(Date::fromYmd(2023, 2, 29).empty());
  EXPECT_EQ(Date().dayOfWeek(), 0);
}

TEST(Date, DtosAndStod) {
  EXPECT_EQ(toDtos(Date::fromYmd(1999, 12, 31)), "19991231");
  EXPECT_EQ(toDtos(Date::fromYmd(2024, 1, 5)), "20240105");
  EXPECT_EQ(toDtos(Date::fromYmd(9999, 12, 31)), "99991231");
  // Years are padded to four digits, so keys stay eight characters long and sort as text in date
  // order.
  EXPECT_EQ(toDtos(Date::fromYmd(1, 1, 1)), "00010101");
  EXPECT_EQ(toDtos(Date()), "        ");
  EXPECT_EQ(fromDtos("20241105"), Date::fromYmd(2024, 11, 5));
  // One text is a digit short and the other names month 13; both give an empty date.
  EXPECT_TRUE(fromDtos("2024131").empty());
  EXPECT_TRUE(fromDtos("20241301").empty());
}

TEST(Date, FormatAndParseWithCenturyWindow) {
  struct Case {
    const char* text;
    // With epoch 1940, 00 becomes 2000, a leap year, so February 29 is valid. A year written with
    // four digits is taken as it stands, even though the format says yy.
    int year, month, day;
  } cases[] = {{"39.12.31", 2039, 12, 31}, {"40.01.01", 1940, 1, 1}, {"99.06.15", 1999, 6, 15},
               {"00.02.29", 2000, 2, 29},  {"2105.03.04", 2105, 3, 4}};
  for (const Case& c : cases) {
    EXPECT_EQ(parseDate(c.text, "yy.mm.dd", 1940), Date::fromYmd(c.year, c.month, c.day)) << c.text;
  }
  EXPECT_TRUE(parseDate("  .  .  ", "yy.mm.dd", 1940).empty());
  EXPECT_TRUE(parseDate("24.13.01", "yy.mm.dd", 1940).empty());
  EXPECT_EQ(formatDate(Date::fromYmd(2024, 1, 5), "yy.mm.dd"), "24.01.05");
  EXPECT_EQ(formatDate(Date::fromYmd(2024, 1, 5), "yyyy.mm.dd"), "2024.01.05");
  EXPECT_EQ(formatDate(Date::fromYmd(2024, 1, 5), "dd-mm-yyyy"), "05-01-2024");
  EXPECT_EQ(formatDate(Date(), "yy.mm.dd"), "  .  .  ");
}

// The clock text stamped on lock registry rows and shown in reports:
// two digits a part, also for parts a day never has.
TEST(LocalNowClock, ClockTextHasTwoDigitsAPart) {
  struct Case {
    int hour, minute, second;
    const char* text;
  };
  // Two digits is a minimum, not a limit: 9 gains a zero, 100 keeps all three digits, and -1
  // already fills two places.
  for (const Case& c : {Case{0, 0, 0, "00:00:00"}, Case{9, 5, 7, "09:05:07"}, Case{23, 59, 59, "23:59:59"},
                        Case{12, 30, 0, "12:30:00"}, Case{100, 0, 0, "100:00:00"}, Case{-1, 0, 0, "-1:00:00"}}) {
    LocalNow now;
    now.hour = c.hour;
    now.minute = c.minute;
    now.second = c.second;
    EXPECT_EQ(now.clockText(), c.text) << c.hour << ":" << c.minute << ":" << c.second;
  }
}

}  // namespace
}  // namespace gm::xbase
