// Lot numbers: the date code and its decoder, the lot label, the next
// sequence of a day (refused after 999), and the byte order that keeps lots
// in date order - compared with the PL852 collation of the indexes.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/codepage/pl852.h"
#include "warehouse/cards/lot_code.h"

namespace gm::cards {
namespace {

using xbase::Date;

// A code is three characters: year, month, day. The year's byte goes up by one each year, so 1999
// is "9", 2000 is ":" and 2024 is "R". Months run 1 to 9, then A to C; days run A to O for 1 to
// 15, then a to p for 16 to 31. So 16 October 2024 is R, A, a.
TEST(LotCode, EncodesAndDecodesDates) {
  struct Case {
    Date date;
    const char* code;
  };
  // The literal for 1979 is split because a hex escape would otherwise take "2B" as further digits
  // of itself.
  const Case cases[] = {
      {Date::fromYmd(2024, 3, 5), "R3E"},   {Date::fromYmd(2024, 10, 16), "RAa"}, {Date::fromYmd(2024, 12, 31), "RCp"},
      {Date::fromYmd(1999, 1, 1), "91A"},   {Date::fromYmd(2000, 1, 1), ":1A"},   {Date::fromYmd(1981, 6, 15), "'6O"},
      {Date::fromYmd(2034, 9, 1), "\\9A"},  {Date::fromYmd(1979, 2, 2), "\x89" "2B"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lotDateCode(c.date), std::string(c.code)) << c.code;
    // The decoder returns years from 1940 to 2039 only, so the round trip is limited to them.
    if (c.date.year() >= 1940 && c.date.year() < 2040) {
      EXPECT_EQ(lotDate(c.code), c.date) << c.code;
    }
  }
  // An empty date has no code, and neither has 2198, so callers must check before they dereference
  // the result.
  EXPECT_FALSE(lotDateCode(Date()));
  EXPECT_FALSE(lotDateCode(Date::fromYmd(2198, 1, 1)));
  // Month 0, month 13 and day 32 each lie one step outside their range and decode to an empty
  // date.
  EXPECT_TRUE(lotDate("R0A").empty());
  EXPECT_TRUE(lotDate("RDA").empty());
  EXPECT_TRUE(lotDate("R1q").empty());
  // A year code past 2039 comes back through the two-digit window.
  EXPECT_EQ(lotDate("b1A"), Date::fromYmd(1940, 1, 1));
}

// The sequence is padded with spaces to three characters, so a lot number keeps six. Without an
// earlier lot the day starts at 1.
TEST(LotCode, LabelsAndSequences) {
  EXPECT_EQ(lotLabel("RAa 12"), "241016 12");
  EXPECT_EQ(lotSequence("R3E  1"), 1);
  EXPECT_EQ(lotSequence("R3E 99"), 99);
  EXPECT_EQ(nextLotNumber("R3E", std::nullopt), "R3E  1");
  EXPECT_EQ(nextLotNumber("R3E", "R3E  2"), "R3E  3");
  EXPECT_EQ(nextLotNumber("R3E", "R3E998"), "R3E999");
  EXPECT_FALSE(nextLotNumber("R3E", "R3E999")) << "the 1000th lot of a day has no number";
}

TEST(LotCode, ByteOrderIsDateOrderAndAgreesWithTheCollation) {
  std::vector<Date> days;
  // The values straddle the places where the alphabet changes: 1999 to 2000, month 9 to 10 and day
  // 15 to 16.
  for (int year : {1981, 1999, 2000, 2007, 2024, 2034, 2039})
    for (int month : {1, 9, 10, 12})
      for (int day : {1, 9, 15, 16, 31}) days.push_back(Date::fromYmd(year, month, day));
  // There is no 31 September, and an empty date has no code for the dereference below.
  std::erase(days, Date());
  std::vector<std::string> numbers;
  for (Date d : days)
    for (const char* sequence : {"  1", "  9", " 10", "999"}) numbers.push_back(*lotDateCode(d) + sequence);
  // The numbers were built in ascending order of date and sequence, so a correct sort must give
  // back the same list.
  std::vector<std::string> byBytes = numbers;
  std::ranges::sort(byBytes, [](const std::string& a, const std::string& b) { return compareLots(a, b) < 0; });
  EXPECT_EQ(byBytes, numbers) << "byte order is date order, then sequence order";
  std::vector<std::string> byCollation = numbers;
  std::ranges::sort(byCollation, [](const std::string& a, const std::string& b) { return codepage::compare(a, b) < 0; });
  EXPECT_EQ(byCollation, numbers) << "the index collation keeps the same order";
}

}  // namespace
}  // namespace gm::cards
