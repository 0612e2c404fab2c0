// The lot rules: issues taken oldest first or from a named lot first,
// lots that fall short, the lot a receipt tops up, new lot numbers of a day
// (the 1000th refused) and the sale price of a new lot by margin.
#include <gtest/gtest.h>

#include "library/catalogue/table_records.h"
#include "warehouse/cards/lot_code.h"
#include "warehouse/cards/lot_rules.h"

namespace gm::cards {
namespace {

using xbase::Date;

// Sets just the number, stock and purchase price; the other fields keep their defaults. The price
// of 1 stands in the tests where price plays no part.
Lot lot(const char* number, double stock, double price = 1) {
  Lot l;
  l.number = number;
  l.stock = stock;
  l.purchasePrice = price;
  return l;
}

// A named lot and the lots in takes are positions in the lots vector counted from 0, not lot
// numbers. A case that is not covered expects no takes, yet still states the quantity available.
struct IssueCase {
  const char* name;
  std::vector<Lot> lots;
  double quantity;
  std::optional<std::size_t> named;
  bool covered;
  double available;
  std::vector<std::pair<std::size_t, double>> takes;
};

TEST(LotRules, IssuesOverLots) {
  const std::vector<Lot> three{lot("R3E  1", 5), lot("R3E  2", 0), lot("R3F  1", 4)};
  const std::vector<Lot> four{lot("R3E  1", 5), lot("R3E  2", 0), lot("R3F  1", 4), lot("R3G  1", 2)};
  // With stocks 5, 0, 4 an issue of 7 takes 5 from lot 0 and the remaining 2 from lot 2. Naming
  // lot 2 of 5, 0, 4, 2 makes 4 + 2 = 6 available: an issue of 6 empties lot 2 and then goes back
  // to the oldest lot for 2, while 7 fails although the four lots hold 11.
  const IssueCase cases[] = {
      {"oldest first, skipping empty lots", three, 7, {}, true, 9, {{0, 5}, {2, 2}}},
      {"a negative quantity is issued as its size", three, -3, {}, true, 9, {{0, 3}}},
      {"the named lot first, then the oldest", four, 6, 2, true, 6, {{2, 4}, {0, 2}}},
      {"named lot holding exactly the quantity", four, 4, 2, true, 6, {{2, 4}}},
      {"short: only the lots from the named one on count", four, 7, 2, false, 6, {}},
      {"short overall", three, 10, {}, false, 9, {}},
      {"no lots", {}, 1, {}, false, 0, {}},
  };
  for (const IssueCase& c : cases) {
    const LotIssuePlan plan = planLotIssue(c.lots, c.quantity, c.named, 3);
    EXPECT_EQ(plan.covered, c.covered) << c.name;
    EXPECT_DOUBLE_EQ(plan.available, c.available) << c.name;
    // Turned into pairs so that one comparison covers the number of takes, their order and their
    // quantities.
    std::vector<std::pair<std::size_t, double>> takes;
    for (const LotTake& t : plan.takes) takes.emplace_back(t.lot, t.quantity);
    EXPECT_EQ(takes, c.takes) << c.name;
  }
}

TEST(LotRules, AnIssueAcrossTheFifteenthAndSixteenthTakesTheFifteenthFirst) {
  // Stored in the order a case-folding index would give them ("a" beside "A").
  std::vector<Lot> lots{lot("R3a  1", 5, 2), lot("R3A  1", 1, 7), lot("R3O  1", 3, 1)};
  // The plan takes lots in the order they stand in the vector, so they must be sorted first.
  // Capital letters come before small ones in byte order, which puts day 15 (O) before day 16 (a).
  sortLots(lots);
  ASSERT_EQ(lots[0].number, "R3A  1");
  ASSERT_EQ(lots[1].number, "R3O  1");
  ASSERT_EQ(lots[2].number, "R3a  1");
  // 6 is made up of 1 from R3A, 3 from R3O and the last 2 from R3a, which keeps 3. The lot in a
  // take is a position in the sorted vector.
  const LotIssuePlan plan = planLotIssue(lots, 6, std::nullopt, 3);
  ASSERT_TRUE(plan.covered);
  ASSERT_EQ(plan.takes.size(), 3u);
  EXPECT_EQ(lots[plan.takes[1].lot].number, "R3O  1") << "day 15 before day 16";
  EXPECT_DOUBLE_EQ(plan.takes[2].quantity, 2);
}

TEST(LotRules, ReceiptsAndNewNumbers) {
  const std::vector<Lot> lots{lot("R3E  1", 0, 2), lot("R3E  2", 3, 2.5), lot("R3F  1", 1, 2)};
  // A lot is topped up when both its number and its price match; a blank or unknown number gives
  // no lot.
  EXPECT_EQ(lotToTopUp(lots, "R3E  2", 2.5), 1u);
  EXPECT_FALSE(lotToTopUp(lots, "R3E  2", 2.6)) << "another price makes a new lot";
  EXPECT_FALSE(lotToTopUp(lots, "      ", 2.5));
  EXPECT_FALSE(lotToTopUp(lots, "R3X  1", 2.5));

  EXPECT_EQ(newLotNumber(lots, Date::fromYmd(2024, 3, 5)), "R3E  3") << "even after lot 1 was emptied";
  EXPECT_EQ(newLotNumber({}, Date::fromYmd(2024, 3, 5)), "R3E  1");
  EXPECT_EQ(newLotNumber(lots, Date::fromYmd(2024, 3, 7)), "R3G  1");
  // The refusal follows the highest number in use, not the count of lots. That number stands in
  // the middle of the list, so neither the first nor the last lot may be taken for the highest.
  const std::vector<Lot> full{lot("R3E 10", 1), lot("R3E999", 1), lot("R3E  9", 1)};
  EXPECT_FALSE(newLotNumber(full, Date::fromYmd(2024, 3, 5))) << "no 1000th lot of a day";
  // An empty date has no day code to begin a number with.
  EXPECT_FALSE(newLotNumber(lots, Date()));
}

TEST(LotRules, SalePriceOfANewLot) {
  // The flag chooses what the margin is a percentage of: the purchase price gives 100 + 25% = 125,
  // the sale price gives 100 / (1 - 0.20) = 125.
  EXPECT_DOUBLE_EQ(*lotSalePrice(100, 25, true, 0), 125);
  EXPECT_DOUBLE_EQ(*lotSalePrice(100, 20, false, 0), 125);
  EXPECT_DOUBLE_EQ(*lotSalePrice(100, 23, true, 5), 125) << "123 rounded to a multiple of 5";
  EXPECT_DOUBLE_EQ(*lotSalePrice(3, 23, true, 5), 3.69) << "below the multiple: not rounded";
  // A margin of 100% of the sale price would divide by zero, and one of -100% of the purchase
  // price would leave a price of 0; neither gives a price.
  EXPECT_FALSE(lotSalePrice(100, 100, false, 0));
  EXPECT_FALSE(lotSalePrice(100, -100, true, 0));
}

// A card store's list of lots (records with their numbers) is read in
// place, giving what the lots themselves give.
TEST(LotRules, AStoresListOfLotsGivesWhatTheLotsGive) {
  const std::vector<Lot> lots{lot("R3E  1", 0, 2), lot("R3E  2", 3, 2.5), lot("R3F  1", 4, 2)};
  std::vector<catalogue::Held<Lot>> held;
  // The record numbers run 40, 39, 38, so a rule that answered with a record number instead of a
  // position would be noticed.
  for (std::size_t i = 0; i < lots.size(); ++i) held.push_back({static_cast<std::uint32_t>(40 - i), lots[i]});
  EXPECT_EQ(lotToTopUp(held, "R3E  2", 2.5), lotToTopUp(lots, "R3E  2", 2.5));
  EXPECT_EQ(lotToTopUp(held, "R3F  1", 2), 2u);
  EXPECT_EQ(newLotNumber(held, Date::fromYmd(2024, 3, 5)), "R3E  3");
  EXPECT_EQ(newLotNumber(held, Date::fromYmd(2024, 3, 6)), "R3F  2");
  // Lot 1 is named and gives its 3; lot 0 is empty, so the missing 2 come from lot 2.
  const LotIssuePlan fromHeld = planLotIssue(held, 5, 1, 3), fromLots = planLotIssue(lots, 5, 1, 3);
  ASSERT_EQ(fromHeld.takes.size(), 2u);
  EXPECT_EQ(fromHeld.takes[1].lot, 2u);
  EXPECT_DOUBLE_EQ(fromHeld.takes[1].quantity, 2);
  EXPECT_DOUBLE_EQ(fromHeld.available, fromLots.available);
  EXPECT_EQ(fromHeld.takes.size(), fromLots.takes.size());
}

}  // namespace
}  // namespace gm::cards
