// The rules of count entry by tables of cases: a total spread over lot
// rows, the difference of a count as the screen shows it (valued as the
// close posts it), the count of three units, and the refusals of a count.
#include <gtest/gtest.h>

#include "library/catalogue/text_utilities.h"
#include "warehouse/periods/stocktaking/count_rules.h"

namespace gm::stocktaking {
namespace {

// Each lot takes at most its book stock, in order, until the total runs out: 5 over 3, 4, 2 gives
// 3, 2, 0. What exceeds the books lands on the last lot, so 10 gives it 2 + 1 = 3. With no lots
// the result is empty and the total goes nowhere.
TEST(CountRules, ATotalIsSpreadOverTheLotsInOrderAndTheRestGoesToTheLast) {
  const struct {
    std::vector<double> books;
    double counted;
    std::vector<double> expected;
  } cases[] = {
      {{3, 4, 2}, 10, {3, 4, 3}},
      {{3, 4, 2}, 5, {3, 2, 0}},
      {{3, 4, 2}, 0, {0, 0, 0}},
      {{0}, 7, {7}},
      {{}, 7, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(spreadCount(c.books, c.counted), c.expected) << c.counted;
}

TEST(CountRules, TheLotSumsRoundEachRowsValue) {
  LotCountRow a, b;
  a.counted = 3;
  // 3 x 1.005 must come out as 3.02 although 1.005 is stored slightly low in binary, so the
  // rounding has to tolerate that.
  a.price = 1.005;
  b.counted = 1;
  b.price = 2.5;
  const LotSums sums = lotSums({a, b});
  EXPECT_DOUBLE_EQ(sums.counted, 4);
  EXPECT_DOUBLE_EQ(sums.value, 3.02 + 2.5);
}

// countedValue stays 0 except in the per-delivery cases, where the value comes from the lot sums
// and not from a price.
CountRow row(double book, double bookValue, double counted, double price, double surplusPrice,
             double countedValue = 0) {
  CountRow r;
  r.book = book;
  r.bookValue = bookValue;
  r.counted = counted;
  r.price = price;
  r.surplusPrice = surplusPrice;
  r.countedValue = countedValue;
  return r;
}

TEST(CountRules, TheDifferenceOfACountIsValuedAsTheCloseWillPostIt) {
  using Kind = CountDifference::Kind;
  // Order matters, the oldest lot first: a shortage of 4 takes 3 at 10 and 1 at 12, giving 42. A
  // shortage of 9 uses up both lots for 90 and values the last unit at the card price 9.6, giving
  // 99.6.
  const std::vector<LotHolding> lots{{3, 10}, {5, 12}};
  const struct {
    const char* name;
    CountRow row;
    DifferenceSettings settings;
    std::vector<LotHolding> lots;
    Kind kind;
    // The price is filled for a surplus only. Per delivery it is derived from the values: (130 -
    // 100) / 2 = 15.
    double quantity, price, value, countedValue;
  } cases[] = {
      {"surplus at the surplus price", row(10, 100, 12, 10, 5), {}, {}, Kind::Surplus, 2, 5, 10, 110},
      {"shortage at the card price", row(10, 40, 4, 4, 4), {}, {}, Kind::Shortage, 6, 0, 24, 16},
      {"no difference", row(10, 40, 10, 4, 4), {}, {}, Kind::None, 0, 0, 0, 40},
      {"shortage from the oldest lots", row(10, 96, 6, 9.6, 9.6), {false, true, 2}, lots, Kind::Shortage, 4, 0,
       42, 54},
      {"shortage beyond the lots at the card price", row(10, 109.2, 1, 9.6, 9.6), {false, true, 2}, lots,
       Kind::Shortage, 9, 0, 99.6, 9.6},
      {"surplus per delivery", row(10, 100, 12, 10, 0, 130), {true, true, 2}, {}, Kind::Surplus, 2, 15, 30, 130},
      {"shortage per delivery", row(10, 100, 8, 10, 0, 75), {true, true, 2}, {}, Kind::Shortage, 2, 0, 25, 75},
  };
  for (const auto& c : cases) {
    const CountDifference d = differenceOf(c.row, c.settings, c.lots);
    EXPECT_EQ(d.kind, c.kind) << c.name;
    EXPECT_DOUBLE_EQ(d.quantity, c.quantity) << c.name;
    EXPECT_DOUBLE_EQ(d.price, c.price) << c.name;
    EXPECT_DOUBLE_EQ(d.value, c.value) << c.name;
    // The counted value can be a floating-point subtraction, such as 109.2 - 99.6, hence the
    // tolerance.
    EXPECT_NEAR(d.countedValue, c.countedValue, 1e-9) << c.name;
  }
}

TEST(CountRules, ACountInThreeUnitsIsTotalledInTheBasicUnit) {
  // The first argument is already in the basic unit; each later pair is a count and its factor: 2
  // + 1 x 12 = 14, and 3 x 100 more makes 314.
  EXPECT_DOUBLE_EQ(unitTotal(2, 1, 12, 0, 0), 14);
  EXPECT_DOUBLE_EQ(unitTotal(2, 1, 12, 3, 100), 314);
}

TEST(CountRules, ACountIsRefusedBelowZeroWithTooManyDecimalsOrATooLargeValue) {
  EXPECT_FALSE(countedQuantityProblem(12.5, 3));
  EXPECT_TRUE(countedQuantityProblem(-1, 3));
  EXPECT_TRUE(countedQuantityProblem(1.5, 0));
  // The product is just under the limit, at 99,999,999,000,000; the next case reaches 10^15 and is
  // refused.
  EXPECT_FALSE(countedValueProblem(1000000, 99999999, 2));
  EXPECT_EQ(countedValueProblem(1000000000, 1000000, 2),
            catalogue::polish("Wartość większa niż 99,999,999,999,999.99"));
}

TEST(CountRules, OnlyALotRowWithoutBookStockMayBeDeleted) {
  LotCountRow added, held;
  held.book = 3;
  EXPECT_FALSE(lotDeletionProblem(added));
  EXPECT_EQ(lotDeletionProblem(held),
            catalogue::polish(
                "Nie można skasować tej dostawy;jeśli brak jej w magazynie wstaw 0 jako stan faktyczny!"));
}

}  // namespace
}  // namespace gm::stocktaking
