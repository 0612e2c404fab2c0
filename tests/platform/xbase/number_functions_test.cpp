/*
 * Calls the numeric functions by name through functions().call, and the C++ helpers that parse,
 * round and format numbers directly. A number here carries a width and a count of decimals beside
 * its value, so many results are checked as the text STR makes of them, where a lost width or
 * decimal shows up. The helper dec builds arguments with chosen decimals, and text turns a result
 * into something comparable. Errors are thrown as RuntimeError unless a handler set on the current
 * Context answers them, which the last test relies on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/numbers.h"
#include "platform/xbase/whole_number.h"

namespace gm::xbase {
namespace {

// A number literal as the expression compiler gives it: its decimals kept.
Value dec(double v, int decimals) { return Value::number(v, 0, decimals); }

// A result that is not text comes back as its type letter in angle brackets, so a wrong kind fails
// the comparison readably instead of reaching str().
std::string text(const Value& v) { return v.isText() ? v.str() : "<" + std::string(1, v.typeLetter()) + ">"; }

// Without a width argument the number chooses its own: 123 takes 10 columns, 12345678901 takes 20,
// and decimals add a point and their digits, so 1.5 with one decimal takes 12. A number that does
// not fit a given width becomes asterisks filling that width: 123.456 at 2 decimals needs 6
// columns, so width 5 gives five of them.
TEST(NumberFunctions, StrWidthsDecimalsAndOverflow) {
  // Halves round away from zero as the decimal text reads, not as the double is stored: 2.675 is
  // held slightly below the half yet gives 2.68. A negative that rounds to zero loses its sign, so
  // -0.004 shows as 0.00.
  struct Case {
    ValueList args;
    const char* expected;
  } cases[] = {
      {{123}, "       123"},
      {{-5}, "        -5"},
      {{dec(1.5, 1)}, "         1.5"},
      {{12345678901.0}, "         12345678901"},
      {{-1234567890.0}, "         -1234567890"},
      {{dec(3.14159, 5), 6, 2}, "  3.14"},
      {{dec(2.675, 3), 5, 2}, " 2.68"},
      {{dec(1.005, 3), 4, 2}, "1.01"},
      {{dec(-2.5, 1), 3}, " -3"},
      {{dec(2.5, 1), 3}, "  3"},
      {{dec(-0.004, 3), 5, 2}, " 0.00"},
      {{12345, 3}, "***"},
      {{dec(123.456, 3), 5, 2}, "*****"},
      {{Value::number(12.5, 5, 2)}, "12.50"},
  };
  for (Case& c : cases) EXPECT_EQ(text(functions().call("STR", c.args)), c.expected) << text(c.args[0]);
}

// VAL gives its result the length of the whole input as width, letters included: "12abc" is 5
// characters, so STR shows 12 in 5 columns. The width grows where the figure needs it, as ".5" has
// 2 characters but shows as "0.5". Reading stops at the first character that cannot continue the
// number, hence 1 for "1e3" and 0 for "abc".
TEST(NumberFunctions, ValKeepsTheWidthAndDecimalsOfItsText) {
  struct Case {
    const char* input;
    double value;
    int decimals;
    const char* shown;  // STR(VAL(input))
  } cases[] = {
      {"12.50", 12.5, 2, "12.50"}, {"1.5", 1.5, 1, "1.5"},     {"  12", 12, 0, "  12"}, {"-1.5", -1.5, 1, "-1.5"},
      {".5", 0.5, 1, "0.5"},       {"-.5", -0.5, 1, "-0.5"},   {"12abc", 12, 0, "   12"}, {"abc", 0, 0, "  0"},
      {"1e3", 1, 0, "  1"},        {"+7", 7, 0, " 7"},
  };
  for (const Case& c : cases) {
    const Value v = functions().call("VAL", {c.input});
    // Fatal on failure, because the checks below read v as a number.
    ASSERT_TRUE(v.isNumber()) << c.input;
    EXPECT_DOUBLE_EQ(v.num(), c.value) << c.input;
    EXPECT_EQ(v.number().decimals, c.decimals) << c.input;
    EXPECT_EQ(text(functions().call("STR", {v})), c.shown) << c.input;
  }
  // The text is 14 characters long, but the result takes 22 columns: 20 for the whole part, then
  // the point and one decimal.
  EXPECT_EQ(text(functions().call("STR", {functions().call("VAL", {"123456789012.5"})})), "        123456789012.5");

  // Read as the nearest double, however many digits the text has.
  struct Exact {
    const char* input;
    double value;
  } exact[] = {{"0.1", 0.1},
               {"-1234.5678", -1234.5678},
               {"999999999999999", 999999999999999.0},
               {"9007199254740993", 9007199254740992.0},
               {"0.30000000000000004441", 0.30000000000000004},
               {"123456789012345678901234", 1.2345678901234568e23},
               {"-0.000", 0.0}};
  // Compared with EXPECT_EQ because EXPECT_DOUBLE_EQ would accept neighbouring doubles.
  // 9007199254740993 is 2^53 + 1, halfway between two doubles, and goes to the even one,
  // 9007199254740992.
  for (const Exact& c : exact) EXPECT_EQ(parseNumber(c.input).value, c.value) << c.input;
  // 0.0 == -0.0 holds, so the loop above cannot notice a negative zero; the sign bit needs its own
  // check.
  EXPECT_FALSE(std::signbit(parseNumber("-0.000").value));
}

// parseNumber serves as the reference here: the table holds no expected values, only inputs on
// which parseNumberValue must agree with it, down to the sign of a zero.
TEST(NumberFunctions, StoredDigitsReadAsValReadsThem) {
  // fields as stored, and texts the quick reading must leave to VAL's
  const char* texts[] = {"      12.3400", "     -12.3400", "        0.0000", "       -0.0000", "            5",
                         "", "     ", "-", "  - 5", ".5", "12.", "  12 34", "12a", "+7.5", "\t 3.25",
                         "\r\n-4", "1234567890123.45", "12345678901234.56", "-0.000000000000001",
                         "0.30000000000000004441", "  *********", "1e5", "--3", "-.25"};
  for (const char* t : texts) {
    const double value = parseNumberValue(t);
    EXPECT_EQ(value, parseNumber(t).value) << '"' << t << '"';
    EXPECT_EQ(std::signbit(value), std::signbit(parseNumber(t).value)) << '"' << t << '"';
  }
}

// A value read from a file is a number only when the whole text is one:
// where VAL() would take "1e308" for 1 and "2,5" for 2.
TEST(NumberFunctions, AWholeNumberIsTheWholeText) {
  const struct {
    const char* text;
    std::optional<double> value;
  } cases[] = {{" 12.50 ", 12.5}, {"-3", -3.0}, {"+0.125", 0.125}, {".5", 0.5}, {"7.", 7.0},
               {"999999999999", 999999999999.0}, {"1e308", std::nullopt}, {"2,5", std::nullopt},
               {"abc", std::nullopt}, {"", std::nullopt}, {"-", std::nullopt}, {"1 2", std::nullopt},
               {"12x", std::nullopt}};
  // The optionals are compared whole, so a refused text cannot pass for one that was read as 0.
  for (const auto& c : cases) EXPECT_EQ(parseWholeNumber(c.text), c.value) << '"' << c.text << '"';
}

// The sign counts towards the width: -5 in 4 columns is "-005", with the zeros between sign and
// digit. A number too wide gives asterisks, as with STR.
TEST(NumberFunctions, StrzeroPutsZerosAndTheSignInFront) {
  EXPECT_EQ(text(functions().call("STRZERO", {5, 3})), "005");
  EXPECT_EQ(text(functions().call("STRZERO", {-5, 4})), "-005");
  EXPECT_EQ(text(functions().call("STRZERO", {dec(12.5, 1), 6, 2})), "012.50");
  EXPECT_EQ(text(functions().call("STRZERO", {1234, 3})), "***");
}

// Negative places round to the left of the point: 1250 at -2 becomes 1300 and 49 becomes 0. The
// result's count of decimals is the places asked for, but never below 0.
TEST(NumberFunctions, RoundIsHalfAwayFromZeroOnTheDecimalText) {
  struct Case {
    double value;
    int places;
    double expected;
  } cases[] = {{2.675, 2, 2.68},  {-2.675, 2, -2.68}, {0.5, 0, 1},       {-2.5, 0, -3},    {1.005, 2, 1.01},
               {1234.5, -2, 1200}, {1250, -2, 1300},   {-1250, -2, -1300}, {49, -2, 0},      {999.96, 1, 1000},
               {0.1 + 0.2, 1, 0.3}, {1e20, 2, 1e20}};
  for (const Case& c : cases) {
    const Value v = functions().call("ROUND", {c.value, c.places});
    EXPECT_DOUBLE_EQ(v.num(), c.expected) << c.value << " at " << c.places;
    EXPECT_EQ(v.number().decimals, std::max(c.places, 0));
  }
  EXPECT_EQ(decimalText(-0.004, 2), "0.00");
  // Infinity has no digits to show, so it fills the field with asterisks like a number that is too
  // wide.
  EXPECT_EQ(formatNumber(std::numeric_limits<double>::infinity(), 4, 0), "****");
}

// Sums of amounts carry tiny binary errors (0.1 + 0.2 is not 0.3); a
// field shows them at its decimals as the correctly rounded text does,
// here printf's (no half lies near at these decimals).
TEST(NumberFunctions, SumsOfAmountsStoreAtTheirDecimals) {
  for (const int decimals : {2, 3, 4}) {
    double sum = 0;
    for (int i = 1; i <= 2000; ++i) {
      // The sum is never rounded between steps, so the binary errors build up; taking off each
      // seventh amount makes it fall as well as rise.
      sum += (i % 7 == 0 ? -1 : 1) * (i * 0.37 + 0.01 * (i % 13));
      char expected[32];
      std::snprintf(expected, sizeof expected, "%17.*f", decimals, sum);
      ASSERT_EQ(formatNumber(sum, 17, decimals), expected) << sum << " at " << decimals;
    }
  }
  EXPECT_EQ(formatNumber(-0.0, 8, 2), "    0.00");
  EXPECT_EQ(formatNumber(-0.001, 8, 2), "    0.00");
  EXPECT_EQ(formatNumber(-12.5, 8, 3), " -12.500");
  // The width is judged after rounding: cut to 2 decimals the figure would fit 8 columns, but it
  // rounds to 100000.00, which needs 9.
  EXPECT_EQ(formatNumber(99999.999, 8, 2), "********");
}

// A zero stores as a figure too small for the field's decimals does.
TEST(NumberFunctions, ZeroStoresAsAFigureThatRoundsToZero) {
  // 1e-13 rounds to zero at up to 12 decimals, which is what bounds the inner loop. Widths too
  // narrow for the decimals are included, so zero must match the tiny figure there too.
  for (int width = 1; width <= 20; ++width)
    for (int decimals = 0; decimals <= 12; ++decimals)
      for (const double zero : {0.0, -0.0})
        EXPECT_EQ(formatNumber(zero, width, decimals), formatNumber(1e-13, width, decimals)) << width << " " << decimals;
}

// INT cuts towards zero, so -2.7 gives -2. MOD takes the sign of the divisor: -1 by 3 is 2, and 1
// by -3 is -2. A zero divisor gives the first argument back, unlike the % operator, which raises
// an error.
TEST(NumberFunctions, IntAbsModMaxMin) {
  EXPECT_EQ(functions().call("INT", {dec(-2.7, 1)}).num(), -2);
  EXPECT_EQ(functions().call("INT", {dec(2.7, 1)}).num(), 2);
  // INT gives up the columns of the point and decimals: width 8 with 2 decimals leaves 5.
  EXPECT_EQ(text(functions().call("STR", {functions().call("INT", {Value::number(123.45, 8, 2)})})), "  123");
  EXPECT_EQ(functions().call("ABS", {-3}).num(), 3);
  struct ModCase {
    double a, b, expected;
  } mods[] = {{-1, 3, 2}, {1, -3, -2}, {-1, -3, -1}, {7, 3, 1}, {5, 0, 5}, {5.5, 2, 1.5}, {6, 3, 0}};
  for (const ModCase& m : mods) EXPECT_DOUBLE_EQ(functions().call("MOD", {m.a, m.b}).num(), m.expected) << m.a << " % " << m.b;

  EXPECT_EQ(functions().call("MAX", {1, 2}).num(), 2);
  EXPECT_EQ(functions().call("MIN", {1, 2}).num(), 1);
  const Date early = Date::fromYmd(2020, 1, 1), late = Date::fromYmd(2021, 1, 1);
  EXPECT_EQ(functions().call("MAX", {early, late}).date(), late);
  EXPECT_EQ(functions().call("MIN", {early, late}).date(), early);
  EXPECT_THROW(functions().call("MAX", {1, "a"}), RuntimeError);
}

TEST(NumberFunctions, ArgumentErrorsGoThroughTheErrorHandler) {
  Context ctx;
  ContextScope scope(ctx);
  EXPECT_THROW(functions().call("STR", {"12"}), RuntimeError);
  Error seen;
  // The order matters: the STR call above throws because no handler is set yet. From here on the
  // handler keeps a copy of the error, and its substitute value becomes the result of the failing
  // call.
  ctx.setErrorHandler([&seen](Error& e) {
    seen = e;
    return ErrorAnswer{ErrorAnswer::Action::Substitute, Value("sub")};
  });
  EXPECT_EQ(text(functions().call("ROUND", {"x", 2})), "sub");
  EXPECT_EQ(seen.genCode, GenCode::Arg);
  EXPECT_EQ(seen.operation, "ROUND");
  EXPECT_EQ(seen.subCode, 1094);
  ASSERT_EQ(seen.args.size(), 2u);
  EXPECT_EQ(seen.args[0].str(), "x");
}

}  // namespace
}  // namespace gm::xbase
