/*
 * Checks the plain rules under the closes without a data set: which month follows a close, where
 * the archive cut-off falls, how positions are summed into a turnover and rolled into month and
 * year sums, and which index expressions read given fields.
 */
#include <gtest/gtest.h>

#include "warehouse/periods/close/card_roll.h"
#include "warehouse/periods/close/orders_aside.h"
#include "warehouse/periods/close/period_months.h"

namespace gm::periods {
namespace {

TEST(PeriodMonths, MoveOnWithoutWrapping) {
  const struct {
    const char *month, *afterMonthClose, *afterYearClose;
  } cases[] = {{"2405", "2406", "2501"}, {"2412", "2413", "2501"}, {"2413", "2414", "2501"}, {"9913", "9914", "0001"}};
  // A month close counts on past 12 to 13 and 14, while a year close goes to January of the next
  // year from whatever month, with 99 followed by 00.
  for (const auto& c : cases) {
    EXPECT_EQ(monthAfterMonthClose(c.month), c.afterMonthClose) << c.month;
    EXPECT_EQ(monthAfterYearClose(c.month), c.afterYearClose) << c.month;
  }
}

TEST(PeriodMonths, CutOffKeepsTheMonthsAsked) {
  const struct {
    const char* month;
    int kept;
    const char* cutOff;
  } cases[] = {{"2406", 3, "2403"}, {"2413", 1, "2412"}, {"2401", 1, "2312"}, {"2402", 12, "2302"}};
  // The cut-off is the newest month that is not kept: 2406 with three kept gives 2403. Going back
  // from January leads to December, not to month 13.
  for (const auto& c : cases) EXPECT_EQ(archiveCutOff(c.month, c.kept), c.cutOff) << c.month << " " << c.kept;
}

TEST(CardRoll, MonthCloseRollsTheMonthAndAddsTheNewMonthToTheYear) {
  const NewMonth june = NewMonth::of("2406");
  Turnover t;
  addPosition(t, june, "+", "2406", 2, 5);
  addPosition(t, june, "-", "2406", 1, 5);
  addPosition(t, june, "-", "2405", 9, 9);  // the closed month: already in the sums
  EXPECT_FALSE(t.later);
  addPosition(t, june, "+", "2407", 1, 1);
  EXPECT_TRUE(t.later);
  // The 2407 position set the flag but added nothing; the values are 2 * 5 = 10 and 1 * 5 = 5.
  EXPECT_EQ(t, (Turnover{2, 10, 1, 5, true}));

  cards::PeriodSums month{10, 100, 5, 50, 3, 30}, year{1, 10, 20, 200, 11, 110};
  rollMonth(month, year, t);
  EXPECT_EQ(month, (cards::PeriodSums{12, 120, 2, 10, 1, 5}));
  EXPECT_EQ(year, (cards::PeriodSums{1, 10, 22, 210, 12, 115}));

  cards::PeriodQuantities productMonth{10, 5, 3}, productYear{1, 20, 11};
  rollMonth(productMonth, productYear, t);
  EXPECT_EQ(productMonth, (cards::PeriodQuantities{12, 2, 1}));
  EXPECT_EQ(productYear, (cards::PeriodQuantities{1, 22, 12}));
}

TEST(CardRoll, YearCloseStartsTheYearFromItsStock) {
  const Turnover t{2, 20, 1, 10, false};
  cards::PeriodSums month{12, 120, 0, 0, 0, 0}, year{1, 10, 22, 210, 11, 100};
  // The year's own sums give the opening, 1 + 22 - 11 = 12 pieces worth 10 + 210 - 100 = 120, and
  // the old turnover is dropped from month and year alike.
  rollYear(month, year, t);
  EXPECT_EQ(year, (cards::PeriodSums{12, 120, 2, 20, 1, 10}));
  EXPECT_EQ(month, (cards::PeriodSums{12, 120, 2, 20, 1, 10}));
}

TEST(OrdersAside, AnOrderReadsTheFieldsItsExpressionsName) {
  const std::vector<std::string_view> sums{"STANM_IL", "PRZYM_IL"};
  const struct {
    const char* expression;
    bool names;
  } cases[] = {{"FIELD->MAGAZYN+FIELD->SWW", false}, {"", false}, {"FIELD->stanm_il>0", true},
               {"KM->PRZYM_IL", true}, {"STANM_IL2+XSTANM_IL", false}, {"STR(PRZYM_IL,10)", true}};
  // Names match whole and in either case, with any alias before them, so STANM_IL2 does not count
  // as STANM_IL.
  for (const auto& c : cases) EXPECT_EQ(expressionNamesAny(c.expression, sums), c.names) << c.expression;
}

}  // namespace
}  // namespace gm::periods
