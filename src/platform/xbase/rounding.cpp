#include "platform/xbase/rounding.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "platform/xbase/function_args.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/numbers.h"

namespace gm::xbase {
namespace {

constexpr int kMaxRoundingDecimals = 16;
constexpr int kRoundingIntegerPlaces = 29;
constexpr int kComparisonIntegerPlaces = 20;
// A rounded value whose scaled whole part and decimals stay below these
// reads back from its text exactly (parseNumber's exact digits).
constexpr double kExactlyReadWhole = 1e14;
constexpr int kExactlyReadDecimals = 15;
// The widest text throughText() writes without a string.
constexpr int kThroughTextRoom = 64;

// The number as text with that many integer places and decimals, read back
// (asterisks read as 0).
double throughText(double x, int integerPlaces, int decimals) {
  const int width = integerPlaces + (decimals > 0 ? decimals + 1 : 0);
  if (width <= 0 || width > kThroughTextRoom) return parseNumberValue(formatNumber(x, width, decimals));
  char text[kThroughTextRoom];
  const auto length = static_cast<std::size_t>(width);
  std::memset(text, ' ', length);
  formatNumberInto(x, width, decimals, text);
  return parseNumberValue(std::string_view(text, length));
}

Value comparison(Args& args, std::string_view name, bool (*compare)(double, double, int)) {
  if (!args[0].isNumber() || !args[1].isNumber()) return argumentFailure(name, args);
  return Value(compare(args[0].num(), args[1].num(), intArg(args[2], kDefaultComparisonDecimals)));
}

}  // namespace

double xround(double x, int decimals) {
  if (decimals < 0) return roundHalfAway(x, decimals);
  const int d = std::min(decimals, kMaxRoundingDecimals);
  const double m = powerOfTen(d);
  const double sign = x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0);
  double y = x * m + sign * 0.5;
  const double f = y - std::trunc(y);
  y = std::trunc(y);
  const double nearWhole = roundHalfAway(f, 5);  // binary error just below a whole unit
  if (nearWhole >= 1) y += 1;
  if (nearWhole <= -1) y -= 1;
  // y is whole: below 10^14 its text has at most 15 digits, which read
  // back as the quotient y / m itself (the nearest double to that decimal).
  if (std::fabs(y) < kExactlyReadWhole && d < kExactlyReadDecimals) return y == 0 ? 0.0 : y / m;
  return throughText(y / m, kRoundingIntegerPlaces - d, d);
}

double tolerantValue(double x, int decimals) {
  return throughText(x, kComparisonIntegerPlaces, std::max(decimals, 0));
}

bool tolerantEqual(double a, double b, int decimals) {
  return tolerantValue(a, decimals) == tolerantValue(b, decimals);
}

bool tolerantGreater(double a, double b, int decimals) {
  return tolerantValue(a, decimals) > tolerantValue(b, decimals);
}

bool tolerantGreaterOrEqual(double a, double b, int decimals) {
  return tolerantValue(a, decimals) >= tolerantValue(b, decimals);
}

void registerRoundingFunctions(FunctionTable& table) {
  table.add("XROUND", [](Args& args) -> Value {
    if (!args[0].isNumber()) return argumentFailure("XROUND", args);
    const int decimals = intArg(args[1], 0);
    return Value::number(xround(args[0].num(), decimals), 0, std::clamp(decimals, 0, kMaxRoundingDecimals));
  }, Reach::Pure);
  table.add("EQ", [](Args& args) { return comparison(args, "EQ", tolerantEqual); }, Reach::Pure);
  table.add("GT", [](Args& args) { return comparison(args, "GT", tolerantGreater); }, Reach::Pure);
  table.add("GE", [](Args& args) { return comparison(args, "GE", tolerantGreaterOrEqual); }, Reach::Pure);
}

}  // namespace gm::xbase
