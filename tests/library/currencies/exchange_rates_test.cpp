// Currencies as values: the home currency of a date, the home rates, the
// rate of a kind per unit, conversions, the cross rate and the checks of
// typed rates.
#include <gtest/gtest.h>

#include "library/currencies/exchange_rates.h"
#include "platform/codepage/unicode.h"

namespace gm::currencies {
namespace {

using xbase::Date;
using xbase::Value;

// Checks the currency arithmetic on plain values, with no table, prompt or screen involved. A home
// currency has a fixed rate, while a foreign one takes its rate from an ExchangeRate record,
// divided by the record's unit. Conversions combine two such rates, and typed records are checked
// against the day they were requested for.
TEST(ExchangeRates, HomeCurrencyAndRates) {
  EXPECT_EQ(homeCurrency(Date::fromYmd(1994, 12, 31)), "ZLS");
  EXPECT_EQ(homeCurrency(Date::fromYmd(1995, 1, 1)), "ZLN");
  EXPECT_EQ(homeRate("ZLS"), 0.0001);
  EXPECT_EQ(homeRate("ZLN"), 1.0);
  // A blank code counts as the new zloty, whereas an unknown or foreign code has no home rate at
  // all.
  EXPECT_EQ(homeRate("   "), 1.0);
  EXPECT_FALSE(homeRate("USD"));
  EXPECT_DOUBLE_EQ(converted(100, *homeRate("ZLS"), *homeRate("ZLN")), 0.01);
}

TEST(ExchangeRates, RateOfAKindPerUnit) {
  const ExchangeRate usd{"USD", Date::fromYmd(2024, 1, 10), "", 4.4, 4.6, 4.5, 100};
  // The kind comes from an optional logical value: nil means average, true selling and false
  // buying.
  EXPECT_DOUBLE_EQ(unitRate(usd, rateKindOf(Value())), 0.045);
  EXPECT_DOUBLE_EQ(unitRate(usd, rateKindOf(Value(true))), 0.046);
  EXPECT_DOUBLE_EQ(unitRate(usd, rateKindOf(Value(false))), 0.044);
  const ExchangeRate eur{"EUR", Date::fromYmd(2024, 1, 10), "", 4.3, 4.4, 4.3217, 1};
  EXPECT_DOUBLE_EQ(unitRate(eur, RateKind::Average), 4.3217);
  const ExchangeRate jpy{"JPY", Date::fromYmd(2024, 1, 10), "", 0, 0, 2.7777777, 1000};
  // 2.7777777 / 1000 = 0.0027777777, which becomes 0.00277778.
  EXPECT_DOUBLE_EQ(unitRate(jpy, RateKind::Average), 0.00277778) << "rounded to 8 decimals";
}

TEST(ExchangeRates, CrossRate) {
  // The amount is multiplied by the first rate and divided by the second: 100 × 4.5 / 1.5 = 300.
  // The fourth argument divides as well, so the next line gives 100 × 450 / 100 = 450.
  EXPECT_DOUBLE_EQ(crossRate(Value(100), Value(4.5), Value(1.5), Value(1), Value(1)), 300);
  EXPECT_DOUBLE_EQ(crossRate(Value(100), Value(450), Value(1), Value(100), Value()), 450);
  EXPECT_DOUBLE_EQ(crossRate(Value(100), Value(), Value(), Value(), Value()), 100) << "no numbers count as 1";
  EXPECT_DOUBLE_EQ(crossRate(Value(100), Value(4.5), Value(0), Value(1), Value(1)), 0) << "a zero divisor gives 0";
  EXPECT_DOUBLE_EQ(crossRate(Value(100), Value(4.5), Value(1), Value(0), Value(1)), 0);
}

TEST(ExchangeRates, TypedRatesAreChecked) {
  const Date requested = Date::fromYmd(2023, 12, 31);
  ExchangeRate typed{"USD", requested, "", 4.4, 4.6, 4.5, 1};
  EXPECT_FALSE(rateEntryRefusal(typed, requested));
  typed.date = Date::fromYmd(2023, 12, 1);
  EXPECT_FALSE(rateEntryRefusal(typed, requested)) << "an earlier day answers the request";
  typed.date = Date::fromYmd(2024, 1, 10);
  EXPECT_TRUE(rateEntryRefusal(typed, requested)) << "a later day would not answer it";
  // Each field is put back before the next one is spoilt, so every refusal has a single cause.
  typed.date = requested;
  typed.average = 0;
  EXPECT_EQ(rateEntryRefusal(typed, requested), codepage::pl852("Wprowadzono błędne/niepełne dane!"));
  typed.average = 4.5;
  // Only powers of ten from 1 to 10000 are accepted as a unit.
  typed.unit = 5;
  EXPECT_EQ(rateEntryRefusal(typed, requested),
            codepage::pl852("Wprowadzono złą jednostkę! Jednostka może mieć wartość 1,10,100,1000,10000."));
  for (double unit : {1.0, 10.0, 100.0, 1000.0, 10000.0}) EXPECT_TRUE(validRateUnit(unit));
}

}  // namespace
}  // namespace gm::currencies
