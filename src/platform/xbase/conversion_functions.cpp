// Conversions between kinds: STR, STRZERO, VAL, TRANSFORM, CHR, ASC and
// DESCEND (the inverted key of index orders that run backwards).
#include <algorithm>

#include "platform/xbase/function_args.h"
#include "platform/xbase/numbers.h"
#include "platform/xbase/picture.h"
#include "platform/xbase/standard.h"
#include "platform/xbase/utility.h"

namespace gm::xbase {
namespace {

// STR(n[, width[, decimals]]): the number's own width and decimals unless
// given; a width without decimals means none. nullopt for arguments of the
// wrong kind.
std::optional<std::string> strText(const Args& a) {
  if (!a[0].isNumber() || !(a[1].isNil() || a[1].isNumber()) || !(a[2].isNil() || a[2].isNumber()))
    return std::nullopt;
  const Number& n = a[0].number();
  const int givenWidth = intArg(a[1], 0);
  if (givenWidth <= 0 && a[2].isNil()) return formatNumber(n);
  const int decimals = a[2].isNil() ? 0 : std::max(intArg(a[2], 0), 0);
  const int width = givenWidth > 0 ? givenWidth : defaultWidth(n.value, decimals);
  return formatNumber(n.value, width, decimals);
}

// A width or a count of decimals that no text may have (their sum could not
// even be counted) is the overflow error.
bool tooWide(const Args& a) { return intArg(a[1], 0) > kMaxTextLength || intArg(a[2], 0) > kMaxTextLength; }

Value str(Args& a) {
  if (tooWide(a)) return overflowFailure("STR", a);
  const std::optional<std::string> text = strText(a);
  return text ? Value(*text) : argumentFailure("STR", a, 1099);
}

// STR() with zeros for the leading blanks; a minus sign goes in front.
Value strzero(Args& a) {
  if (tooWide(a)) return overflowFailure("STRZERO", a);
  std::optional<std::string> text = strText(a);
  if (!text) return argumentFailure("STRZERO", a);
  std::string& s = *text;
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return s;
  if (s[first] == '-') {
    s[first] = '0';
    std::fill(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(first), '0');
    s[0] = '-';
  } else {
    std::fill(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(first), '0');
  }
  return s;
}

Value val(Args& a) { return a[0].isText() ? Value(parseNumber(a[0].str())) : argumentFailure("VAL", a, 1098); }

Value transformFn(Args& a) {
  if (!(a[1].isNil() || a[1].isText())) return argumentFailure("TRANSFORM", a, 1122);
  const std::optional<std::string> text = transform(a[0], a[1].strOr(""));
  return text ? Value(*text) : argumentFailure("TRANSFORM", a, 1122);
}

Value chr(Args& a) {
  if (!a[0].isNumber()) return argumentFailure("CHR", a, 1104);
  return std::string(1, static_cast<char>(intArg(a[0], 0) & 0xFF));
}

Value asc(Args& a) {
  if (!a[0].isText()) return argumentFailure("ASC", a, 1107);
  return a[0].str().empty() ? 0 : static_cast<unsigned char>(a[0].str()[0]);
}

Value descend(Args& a) { return descending(a[0]); }

}  // namespace

Value descending(const Value& v) {
  if (v.isText()) {
    std::string out = v.str();
    for (char& c : out) c = static_cast<char>(-static_cast<unsigned char>(c) & 0xFF);
    return out;
  }
  if (v.isNumber()) return Value::number(-v.num(), v.number().width, v.number().decimals);
  if (v.isDate()) return -static_cast<double>(v.date().julian());
  if (v.isLogical()) return !v.logical();
  return Value();
}

void registerConversionFunctions(FunctionTable& table) {
  table.add("STR", str, Reach::Pure);
  table.add("STRZERO", strzero, Reach::Pure);
  table.add("VAL", val, Reach::Pure);
  table.add("TRANSFORM", transformFn, Reach::Pure);
  table.add("CHR", chr, Reach::Pure);
  table.add("ASC", asc, Reach::Pure);
  table.add("DESCEND", descend, Reach::Pure);
}

}  // namespace gm::xbase
