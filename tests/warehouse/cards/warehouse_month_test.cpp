// The warehouse month with its century rule and the month a posting goes
// into, across year ends and month 13.
#include <gtest/gtest.h>

#include "warehouse/cards/warehouse_month.h"

namespace gm::cards {
namespace {

using xbase::Date;

TEST(WarehouseMonth, ReadsTheTwoDigitYearAbove70As19) {
  struct Case {
    const char* text;
    int year, month;
  };
  for (const Case& c : {Case{"9912", 1999, 12}, Case{"2501", 2025, 1}, Case{"7001", 2070, 1}, Case{"7112", 1971, 12},
                        Case{"2400", 2024, 0}, Case{"2413", 2024, 13}}) {
    const auto month = readWarehouseMonth(c.text);
    ASSERT_TRUE(month) << c.text;
    EXPECT_EQ(month->year, c.year) << c.text;
    EXPECT_EQ(month->month, c.month) << c.text;
    EXPECT_EQ(month->text(), c.text);
  }
  for (const char* bad : {"2414", "24", "24A1", ""}) EXPECT_FALSE(readWarehouseMonth(bad)) << bad;
}

TEST(WarehouseMonth, PostingMonthOfADocument) {
  struct Case {
    const char* month;
    Date document;
    const char* posted;
    bool intoMonth;
  };
  const Case cases[] = {
      {"2403", Date::fromYmd(2024, 2, 20), "2403", true},    // earlier: into the warehouse month
      {"2403", Date::fromYmd(2024, 3, 31), "2403", true},
      {"2403", Date::fromYmd(2024, 4, 2), "2404", false},    // later: its own month
      {"2412", Date::fromYmd(2025, 1, 2), "2501", false},    // across the year end
      {"2413", Date::fromYmd(2024, 12, 30), "2413", true},   // month 13 takes December (the date check refuses it)
      {"2413", Date::fromYmd(2025, 1, 3), "2501", false},
      {"9912", Date::fromYmd(2000, 1, 1), "0001", false},
      {"0001", Date::fromYmd(1999, 12, 31), "0001", true},
  };
  for (const Case& c : cases) {
    const PostingMonth posted = postingMonth(c.document, *readWarehouseMonth(c.month));
    EXPECT_EQ(posted.month, c.posted) << c.month;
    EXPECT_EQ(posted.intoWarehouseMonth, c.intoMonth) << c.month;
  }
}

}  // namespace
}  // namespace gm::cards
