// Numeric functions: ROUND, INT, ABS, MOD, MAX and MIN.
#include <algorithm>
#include <cmath>

#include "platform/xbase/function_args.h"
#include "platform/xbase/numbers.h"
#include "platform/xbase/standard.h"

namespace gm::xbase {
namespace {

// ROUND(n, places): half away from zero on the decimal value; negative
// places round to tens, hundreds ... Beyond 400 places either way a double
// has no digit left to round.
Value roundFn(Args& a) {
  if (!a[0].isNumber() || !a[1].isNumber()) return argumentFailure("ROUND", a, 1094);
  const int places = std::clamp(intArg(a[1], 0), -400, 400);
  return Value::number(roundHalfAway(a[0].num(), places), 0, std::max(places, 0));
}

// INT(n): toward zero; keeps the integer places of a number of fixed width.
Value intFn(Args& a) {
  if (!a[0].isNumber()) return argumentFailure("INT", a, 1090);
  const Number& n = a[0].number();
  const int width = n.width > 0 && n.decimals > 0 ? std::max(n.width - n.decimals - 1, 1) : n.width;
  return Value::number(std::trunc(n.value), width, 0);
}

Value absFn(Args& a) {
  if (!a[0].isNumber()) return argumentFailure("ABS", a, 1089);
  Number n = a[0].number();
  n.value = std::fabs(n.value);
  return n;
}

// MOD(a, b): the remainder with the divisor's sign (MOD(-1, 3) is 2);
// MOD(a, 0) is a.
Value mod(Args& a) {
  if (!a[0].isNumber() || !a[1].isNumber()) return argumentFailure("MOD", a, 1085);
  const double dividend = a[0].num(), divisor = a[1].num();
  const int decimals = std::max(a[0].number().decimals, a[1].number().decimals);
  if (divisor == 0) return Value::number(dividend, 0, decimals);
  double r = std::fmod(dividend, divisor);
  if (r != 0 && (r < 0) != (divisor < 0)) r += divisor;
  return Value::number(r, 0, decimals);
}

// MAX and MIN of two numbers, dates or logicals; the first on a tie.
Value extreme(Args& a, const char* name, int subCode, bool wantMax) {
  const Value &x = a[0], &y = a[1];
  bool yWins;
  if (x.isNumber() && y.isNumber()) {
    yWins = wantMax ? y.num() > x.num() : y.num() < x.num();
  } else if (x.isDate() && y.isDate()) {
    yWins = wantMax ? y.date() > x.date() : y.date() < x.date();
  } else if (x.isLogical() && y.isLogical()) {
    yWins = wantMax ? y.logical() > x.logical() : y.logical() < x.logical();
  } else {
    return argumentFailure(name, a, subCode);
  }
  return yWins ? y : x;
}

Value maxFn(Args& a) { return extreme(a, "MAX", 1093, true); }
Value minFn(Args& a) { return extreme(a, "MIN", 1092, false); }

}  // namespace

void registerNumberFunctions(FunctionTable& table) {
  table.add("ROUND", roundFn, Reach::Pure);
  table.add("INT", intFn, Reach::Pure);
  table.add("ABS", absFn, Reach::Pure);
  table.add("MOD", mod, Reach::Pure);
  table.add("MAX", maxFn, Reach::Pure);
  table.add("MIN", minFn, Reach::Pure);
}

}  // namespace gm::xbase
