/*
 * Evaluates the xBase operators by testing the kinds of both operands and computing the result
 * directly when they fit. Arithmetic on numbers ends in computed(), which attaches the decimals
 * the result carries, while the six comparisons go through relate() and order(), which reduce any
 * comparable pair to a three-way sign. Operands of unfitting kinds, zero divisors and over-long
 * texts become an Error handed to raiseForValue(), and its answer stands in for the result. Text
 * comparison and the division-like operators read their settings from the current context on each
 * call, so the same operands can give another result after a SET command.
 */
#include "platform/xbase/operators.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/codepage/pl852.h"
#include "platform/xbase/context.h"
#include "platform/xbase/error.h"
#include "platform/xbase/function_args.h"

namespace gm::xbase {
namespace {

// The argument error of a binary operator; the handler may substitute the
// result.
Value argumentFailure(const char* operation, int subCode, const Value& a, const Value& b) {
  return raiseForValue(argumentError(operation, {a, b}, subCode));
}

// A text that would grow past the longest any function builds.
bool overflows(const Value& a, const Value& b) {
  // A joined text of exactly kMaxTextLength still passes. The sum is right for opMinus too,
  // because it moves trailing blanks instead of dropping them.
  return a.str().size() + b.str().size() > static_cast<std::size_t>(kMaxTextLength);
}

Value textOverflow(const char* operation, const Value& a, const Value& b) {
  Error e = makeError(GenCode::StrOverflow, "String overflow", operation);
  e.subCode = 1209;
  e.args = {a, b};
  return raiseForValue(std::move(e));
}

Value zeroDivisor(const char* operation, const Value& a, const Value& b) {
  Error e = makeError(GenCode::ZeroDiv, "Zero divisor", operation);
  e.subCode = 1340;
  e.args = {a, b};
  return raiseForValue(std::move(e));
}

// The decimals a result carries stay within what a field can hold, so that
// repeated products cannot count them past the int range.
constexpr int kMaxResultDecimals = 255;

// Nothing of the operands' widths survives, only the decimals the caller worked out. Factors with
// 200 and 100 decimals ask for 300 here and get 255.
Value computed(double value, int decimals) {
  return Value::number(value, 0, std::min(decimals, kMaxResultDecimals));
}

// An infinity equals its own truncation, so without the isfinite test an overflowed result would
// count as whole.
bool isWhole(double v) { return std::isfinite(v) && v == std::trunc(v); }
bool isInteger(const Number& n) { return n.decimals == 0 && isWhole(n.value); }

// Decimals of a division-like result: whole operands giving a whole result
// stay integers; anything else takes SET DECIMALS.
int quotientDecimals(const Number& a, const Number& b, double result) {
  // 6 / 3 carries no decimals, while 7 / 2 takes the setting. So does 6.0 / 3 when the 6.0 carries
  // one decimal, although its value is whole.
  return isInteger(a) && isInteger(b) && isWhole(result) ? 0 : context().settings.decimals;
}

// A day count for date arithmetic; far beyond the calendar is clamped (the
// date then comes out empty).
std::int64_t dayCount(double v) {
  // clamp() would let a NaN through, and converting that to an integer is undefined.
  if (std::isnan(v)) return 0;
  constexpr double kLimit = 1e8;
  // The clamp has to come before the cast, since a double outside the integer's range has no
  // defined conversion. The cast drops the fraction toward zero: 1.9 gives 1 and -1.9 gives -1.
  return static_cast<std::int64_t>(std::clamp(v, -kLimit, kLimit));
}

std::string_view trimRight(std::string_view s) {
  const std::size_t end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : s.substr(0, end + 1);
}

// Text order under SET EXACT: with it off the left text counts only up to
// the right one's length; with it on trailing blanks do not count.
int compareTexts(std::string_view a, std::string_view b, bool exact) {
  if (exact) return codepage::compare(trimRight(a), trimRight(b));
  // The rule is not symmetrical: "abc" against "ab" compares two characters and is equal, but "ab"
  // against "abc" compares whole texts and is not. Swapping operands can therefore change the
  // answer.
  if (b.size() <= a.size()) return codepage::compareN(a.data(), b.data(), b.size());
  return codepage::compare(a, b);
}

// The order of two values of one ordered kind; nullopt for kinds that do
// not compare.
std::optional<int> order(const Value& a, const Value& b) {
  // Needs nothing but "<" from the operand type, so one lambda serves numbers, dates and logicals;
  // false orders before true.
  auto sign = [](auto x, auto y) { return x < y ? -1 : y < x ? 1 : 0; };
  if (a.isText() && b.isText()) return compareTexts(a.str(), b.str(), context().settings.exact);
  if (a.isNumber() && b.isNumber()) return sign(a.num(), b.num());
  if (a.isDate() && b.isDate()) return sign(a.date(), b.date());
  if (a.isLogical() && b.isLogical()) return sign(a.logical(), b.logical());
  return std::nullopt;
}

// The enumerators index kRelations, so both lists must keep the same order.
enum class Relation { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

struct RelationInfo {
  const char* operation;
  int subCode;
};

constexpr RelationInfo kRelations[] = {
    {"=", 1071}, {"<>", 1072}, {"<", 1073}, {"<=", 1074}, {">", 1075}, {">=", 1076},
};

bool relate(const Value& a, const Value& b, Relation relation) {
  // NIL has to be settled before order(), which has no answer for it. NIL = NIL is true and NIL =
  // 5 false without an error, whereas NIL < 5 goes on to the argument error.
  if ((relation == Relation::Equal || relation == Relation::NotEqual) && (a.isNil() || b.isNil())) {
    const bool equal = a.isNil() && b.isNil();
    return relation == Relation::Equal ? equal : !equal;
  }
  const std::optional<int> c = order(a, b);
  if (!c) {
    const RelationInfo& info = kRelations[static_cast<int>(relation)];
    return argumentFailure(info.operation, info.subCode, a, b).logicalOr(false);
  }
  switch (relation) {
    case Relation::Equal: return *c == 0;
    case Relation::NotEqual: return *c != 0;
    case Relation::Less: return *c < 0;
    case Relation::LessEqual: return *c <= 0;
    case Relation::Greater: return *c > 0;
    case Relation::GreaterEqual: return *c >= 0;
  }
  // Each enumerator has returned by now; this covers only a value outside the enumeration.
  return false;
}

}  // namespace

// A sum keeps the larger count of decimals, so 1.5 + 2.25 carries two. A date may stand on either
// side of a day count, but two dates fall through to the argument error.
Value opPlus(const Value& a, const Value& b) {
  if (a.isNumber() && b.isNumber())
    return computed(a.num() + b.num(), std::max(a.number().decimals, b.number().decimals));
  if (a.isText() && b.isText()) {
    if (overflows(a, b)) return textOverflow("+", a, b);
    std::string joined;
    joined.reserve(a.str().size() + b.str().size());
    joined.append(a.str()).append(b.str());
    return Value(std::move(joined));
  }
  if (a.isDate() && b.isNumber()) return Value(a.date().plusDays(dayCount(b.num())));
  if (a.isNumber() && b.isDate()) return Value(b.date().plusDays(dayCount(a.num())));
  return argumentFailure("+", 1081, a, b);
}

Value opMinus(const Value& a, const Value& b) {
  if (a.isNumber() && b.isNumber())
    return computed(a.num() - b.num(), std::max(a.number().decimals, b.number().decimals));
  // The difference of two dates is a plain number of days. A number minus a date has no branch and
  // ends in the argument error, unlike the mirrored case in opPlus.
  if (a.isDate() && b.isDate()) return computed(a.date().julian() - b.date().julian(), 0);
  if (a.isDate() && b.isNumber()) return Value(a.date().plusDays(-dayCount(b.num())));
  if (a.isText() && b.isText()) {
    if (overflows(a, b)) return textOverflow("-", a, b);
    // The left text's trailing blanks move to the end of the result.
    const std::string_view kept = trimRight(a.str());
    std::string joined;
    joined.reserve(a.str().size() + b.str().size());
    // "ab  " minus "cd" keeps "ab", adds "cd" and then the two blanks: "abcd  ".
    joined.append(kept).append(b.str()).append(a.str().size() - kept.size(), ' ');
    return Value(std::move(joined));
  }
  return argumentFailure("-", 1082, a, b);
}

// Decimals add up because the exact product can need that many: 1.5 * 2.25 is 3.375, with 1 + 2
// decimals.
Value opMultiply(const Value& a, const Value& b) {
  if (a.isNumber() && b.isNumber())
    return computed(a.num() * b.num(), a.number().decimals + b.number().decimals);
  return argumentFailure("*", 1083, a, b);
}

Value opDivide(const Value& a, const Value& b) {
  if (!a.isNumber() || !b.isNumber()) return argumentFailure("/", 1084, a, b);
  // Tested before dividing, since floating-point division would quietly give an infinity or NaN
  // instead of reaching the error handler.
  if (b.num() == 0) return zeroDivisor("/", a, b);
  const double result = a.num() / b.num();
  return computed(result, quotientDecimals(a.number(), b.number(), result));
}

Value opModulo(const Value& a, const Value& b) {
  if (!a.isNumber() || !b.isNumber()) return argumentFailure("%", 1085, a, b);
  if (b.num() == 0) return zeroDivisor("%", a, b);
  // fmod gives the result the sign of the dividend: -7 % 3 is -1 and 7 % -3 is 1.
  const double result = std::fmod(a.num(), b.num());
  return computed(result, quotientDecimals(a.number(), b.number(), result));
}

Value opPower(const Value& a, const Value& b) {
  if (!a.isNumber() || !b.isNumber()) return argumentFailure("**", 1088, a, b);
  const double result = std::pow(a.num(), b.num());
  // 2 ** 3 stays an integer, while 2 ** -1 gives 0.5 and takes SET DECIMALS.
  return computed(result, quotientDecimals(a.number(), b.number(), result));
}

Value opNegate(const Value& a) {
  if (a.isNumber()) return computed(-a.num(), a.number().decimals);
  return raiseForValue(argumentError("-", {a}, 1080));
}

bool opEqual(const Value& a, const Value& b) { return relate(a, b, Relation::Equal); }
bool opNotEqual(const Value& a, const Value& b) { return relate(a, b, Relation::NotEqual); }
bool opLess(const Value& a, const Value& b) { return relate(a, b, Relation::Less); }
bool opLessEqual(const Value& a, const Value& b) { return relate(a, b, Relation::LessEqual); }
bool opGreater(const Value& a, const Value& b) { return relate(a, b, Relation::Greater); }
bool opGreaterEqual(const Value& a, const Value& b) { return relate(a, b, Relation::GreaterEqual); }

bool opExactEqual(const Value& a, const Value& b) {
  if (a.isNil() || b.isNil()) return a.isNil() && b.isNil();
  // Compares bytes, with neither the collation nor SET EXACT involved, so "ab" and "ab " differ.
  if (a.isText() && b.isText()) return a.str() == b.str();
  if (a.kind() == b.kind()) return a.sameAs(b);
  return argumentFailure("==", 1070, a, b).logicalOr(false);
}

bool opContains(const Value& a, const Value& b) {
  if (!a.isText() || !b.isText()) return argumentFailure("$", 1109, a, b).logicalOr(false);
  // find() reports an empty text as present in any text, so the empty case needs its own test. The
  // search is by bytes and case-sensitive.
  return !a.str().empty() && b.str().find(a.str()) != std::string::npos;
}

bool truth(const Value& v, const char* operation) {
  if (v.isLogical()) return v.logical();
  const std::string_view op(operation);
  // The names are compared as string views because == on two char pointers would compare
  // addresses. An operation other than these three reports subcode 0.
  const int subCode = op == ".AND." ? 1078 : op == ".OR." ? 1079 : op == ".NOT." ? 1077 : 0;
  return raiseForValue(argumentError(op, {v}, subCode)).logicalOr(false);
}

}  // namespace gm::xbase
