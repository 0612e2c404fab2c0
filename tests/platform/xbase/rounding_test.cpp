#include "platform/xbase/rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/numbers.h"

namespace gm::xbase {
namespace {

TEST(Rounding, XroundSurvivesBinaryError) {
  struct Case {
    double x;
    int decimals;
    double expected;
  };
  const Case cases[] = {
      {2.675, 2, 2.68},        {-2.675, 2, -2.68},  {1.005, 2, 1.01},    {0.285, 2, 0.29},
      {1.0049, 2, 1.0},        {0.5, 0, 1.0},       {-0.5, 0, -1.0},     {2.4999, 0, 2.0},
      {1234.5678, -2, 1200.0}, {-1250.0, -2, -1300}, {0.0, 2, 0.0},      {19.99 * 3, 2, 59.97},
      {0.123456789, 40, 0.1234567890000000},  // decimals beyond 16 count as 16
      {1e30, 2, 0.0},  // wider than the 27 integer places: the asterisks read as 0
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(xround(c.x, c.decimals), c.expected) << c.x << " at " << c.decimals;
}

// The result reads back from its text unchanged: rounding gives what
// reading the rounded text gives, for small, large, signed and half values.
TEST(Rounding, XroundIsWhatItsTextReadsBackAs) {
  const double values[] = {0.0,  -0.0,    0.005, -0.005, 2.675,  -2.675, 1e-9,   123456.789, -98765.4321,
                           0.1 + 0.2, 19.99 * 3, 4.35 * 100, 1.015, 99999999999.995, 1e13 + 0.5, 123456789012.345,
                           -123456789012.345, 9.87654321e13, 1e14 - 1, 1e14, 3e15, -7.5e17};
  for (int decimals = 0; decimals <= 16; ++decimals) {
    std::vector<double> all(std::begin(values), std::end(values));
    for (double x = 0.000123; x < 1e16; x *= 3.7) {
      all.push_back(x);
      all.push_back(-x * 1.001);
    }
    for (const double x : all) {
      const double rounded = xround(x, decimals);
      const Number read = parseNumber(formatNumber(rounded, 30, decimals));
      EXPECT_EQ(read.value, rounded) << x << " at " << decimals;
      EXPECT_FALSE(std::signbit(rounded) && rounded == 0) << x << " at " << decimals;
    }
  }
}

// A position's value, its quantity (3 decimals) times its price (2 or 4),
// rounds half away as the exact decimal product does, whatever its
// fraction beyond the value's decimals (an exact half aside: there the
// product's binary error decides).
TEST(Rounding, AmountsOfQuantityTimesPriceRoundAsTheirExactProduct) {
  for (const int priceDecimals : {2, 4}) {
    const std::int64_t priceScale = priceDecimals == 2 ? 100 : 10000;
    for (std::int64_t quantity = 1; quantity < 40000; quantity += 37) {
      for (std::int64_t price = 1; price < 3000000; price += 7919) {
        // the exact product in 10^-(3 + priceDecimals) units, rounded to 10^-2
        const std::int64_t unit = 1000 * priceScale / 100;
        if ((quantity * price) % unit == unit / 2) continue;
        const std::int64_t cents = (quantity * price + unit / 2) / unit;
        const double x = (quantity / 1000.0) * (static_cast<double>(price) / static_cast<double>(priceScale));
        ASSERT_EQ(roundHalfAway(x, 2), static_cast<double>(cents) / 100) << quantity << " * " << price;
        ASSERT_EQ(roundHalfAway(-x, 2), -static_cast<double>(cents) / 100) << quantity << " * " << price;
      }
    }
  }
}

TEST(Rounding, TolerantComparisonsLookAtTheRoundedText) {
  EXPECT_TRUE(tolerantEqual(0.1 + 0.2, 0.3));
  EXPECT_TRUE(tolerantEqual(1.004, 1.0));
  EXPECT_FALSE(tolerantEqual(1.01, 1.0));
  EXPECT_TRUE(tolerantEqual(1.005, 1.01));  // half away from zero on the decimal text
  EXPECT_TRUE(tolerantGreater(1.006, 1.0));
  EXPECT_FALSE(tolerantGreater(1.004, 1.0));
  EXPECT_TRUE(tolerantGreaterOrEqual(1.004, 1.0));
  EXPECT_FALSE(tolerantGreaterOrEqual(0.994, 1.0));
  EXPECT_TRUE(tolerantEqual(1.4, 1.0, 0));
  EXPECT_TRUE(tolerantEqual(1.4, 1.0, -3));  // fewer than 0 decimals compare whole numbers
  EXPECT_FALSE(tolerantEqual(1.5, 1.0, 0));
  EXPECT_TRUE(tolerantEqual(1e21, 0.0));  // too wide for 20 places: compares as 0
  EXPECT_FALSE(tolerantEqual(1e19, 0.0));
}

TEST(Rounding, RegisteredFunctionsWrapTheHelpers) {
  Context ctx;
  ContextScope scope(ctx);
  const Value r = functions().call("XROUND", {Value(2.675), Value(2)});
  EXPECT_DOUBLE_EQ(r.num(), 2.68);
  EXPECT_EQ(r.number().decimals, 2);
  EXPECT_TRUE(functions().call("EQ", {Value(1.004), Value(1.0)}).logical());  // 2 decimals by default
  EXPECT_FALSE(functions().call("EQ", {Value(1.004), Value(1.0), Value(3)}).logical());
  EXPECT_TRUE(functions().call("GE", {Value(2), Value(1)}).logical());
  EXPECT_EQ(functions().find("GT")->reach, Reach::Pure);
  EXPECT_THROW(functions().call("EQ", {Value("1"), Value(1)}), RuntimeError);
}

}  // namespace
}  // namespace gm::xbase
