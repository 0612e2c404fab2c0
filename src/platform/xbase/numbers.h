// Numbers as xBase shows and reads them: decimal rounding half away from
// zero, fixed-width text with asterisks when the number does not fit, the
// default width STR() gives a number of no fixed width, and VAL()'s reading
// of text with the width and decimals it implies.
//
// Rounding works on the shortest decimal text that reproduces the double
// (2.675 rounds to 2.68 at two places although its binary value is below
// 2.675). Used by STR, VAL, ROUND, TRANSFORM and whoever formats numbers
// for display or index keys. Pure functions; safe from any thread.
#pragma once

#include <cmath>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/xbase/value.h"

namespace gm::xbase {

// The powers of ten a double holds exactly: 10^0 to 10^22.
inline constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                               1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// 10 to the power n, exact from the table where it reaches.
inline double powerOfTen(int n) {
  return n >= 0 && n < static_cast<int>(std::size(kExactPowersOfTen)) ? kExactPowersOfTen[n] : std::pow(10.0, n);
}

// x rounded half away from zero to `decimals` places (negative: to tens,
// hundreds ...) as plain decimal text ("-12.50"); no sign on a zero result.
// Empty for infinities and NaN.
std::string decimalText(double x, int decimals);

// The value of decimalText(x, decimals) (ROUND()).
double roundHalfAway(double x, int decimals);

// STR()'s width for a number without a fixed width: 10 integer places (20
// from 1e10 up or from -1e9 down), plus the point and the decimals.
int defaultWidth(double x, int decimals);

// x rounded to `decimals` places and right-aligned in `width` characters;
// `width` asterisks when it does not fit (or is not finite).
std::string formatNumber(double x, int width, int decimals);
// The same written into `out` (`width` characters), without a text in
// between.
void formatNumberInto(double x, int width, int decimals, char* out);

// STR(n): the number's own width and decimals, or the default width when it
// has none.
std::string formatNumber(const Number& n);

// VAL(text): leading blanks and a sign, digits, a point and digits; reading
// stops at anything else. The width and decimals follow the text ("12.50"
// gives width 5 and 2 decimals; "  12" width 4).
Number parseNumber(std::string_view text);
// Its value alone, as a field's stored digits are read.
double parseNumberValue(std::string_view text);

}  // namespace gm::xbase
