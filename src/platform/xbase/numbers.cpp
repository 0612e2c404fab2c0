#include "platform/xbase/numbers.h"
#include "platform/xbase/whole_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <system_error>

namespace gm::xbase {
namespace {

// Room for the shortest fixed text of any finite double (at most 309
// integer digits, or a fraction of about 330 digits for the smallest
// magnitudes), a carry digit, the sign and the point.
constexpr std::size_t kTextRoom = 512;

// Digits that a double holds exactly: the quotient of such a number and an
// exact power of ten is correctly rounded, the value from_chars reads from
// the same text.
constexpr int kExactDigits = 15;

// Adds one unit in the last place of a run of decimal digits; returns true
// when the carry runs out of the front ("99" becomes "00").
bool incrementDigits(char* digits, std::size_t count) {
  for (std::size_t i = count; i > 0; --i) {
    if (digits[i - 1] != '9') {
      ++digits[i - 1];
      return false;
    }
    digits[i - 1] = '0';
  }
  return true;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Reads plain decimal text ("12.5", ".5", "3."); 0 for text with no digits.
// Independent of the C locale, unlike strtod.
double readDecimal(std::string_view text) {
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  return value;
}

// x scaled to `decimals` places and rounded half away, as the digits of its
// shortest text round it, for an x of moderate size: scaled, x is below
// 10^13, where the scaling and the shortest text are each off by less than
// 1/100 of a unit, so when the scaled x lies more than 1/20 of a unit away
// from a half the shortest text rounds to the nearest whole number too (as
// most figures and amounts do, sums with their tiny binary errors
// included). The whole number of units, none for another x.
std::optional<double> nearestUnits(double x, int decimals) {
  if (decimals < 0 || decimals > kExactDigits) return std::nullopt;
  const double scaled = std::fabs(x) * kExactPowersOfTen[decimals];
  if (!(scaled < 1e13)) return std::nullopt;
  const double whole = std::floor(scaled + 0.5);
  if (std::fabs(scaled - whole) > 0.45) return std::nullopt;
  return whole;
}

// Room for the text of a number of units: whole units below 10^13, at
// most kExactDigits fraction digits, the point and the sign.
constexpr std::size_t kUnitsRoom = 40;

// roundedText of an x nearestUnits rounds (zero, the most common figure
// of all, among them), without its shortest text: written with every
// fraction digit backwards from `end`; gives where it starts, nullptr for
// another x.
char* unitsTextBefore(double x, int decimals, char* end) {
  if (decimals < 0 || decimals > kExactDigits) return nullptr;
  std::uint64_t units = 0;
  if (x != 0) {
    const std::optional<double> nearest = nearestUnits(x, decimals);
    if (!nearest) return nullptr;
    units = static_cast<std::uint64_t>(*nearest);
  }
  const bool negative = x < 0 && units != 0;  // no sign on a zero result
  char* at = end;
  for (int place = 0; place < decimals; ++place, units /= 10) *--at = static_cast<char>('0' + units % 10);
  if (decimals > 0) *--at = '.';
  do {
    *--at = static_cast<char>('0' + units % 10);
    units /= 10;
  } while (units > 0);
  if (negative) *--at = '-';
  return at;
}

// x rounded as decimalText gives it, written into `out` (kTextRoom
// characters) up to the fraction digits of x's shortest text (or all of
// them); `zeros` gets the number of fraction zeros still to follow. 0 for
// infinities and NaN.
std::size_t roundedText(double x, int decimals, char* out, std::size_t& zeros) {
  zeros = 0;
  if (!std::isfinite(x)) return 0;
  char units[kUnitsRoom];
  if (const char* text = unitsTextBefore(x, decimals, units + kUnitsRoom)) {
    const auto length = static_cast<std::size_t>(units + kUnitsRoom - text);
    std::memcpy(out, text, length);
    return length;
  }
  // The shortest fixed notation that reads back as x, without its point.
  char digits[kTextRoom];
  const auto [end, ec] = std::to_chars(digits + 1, digits + sizeof digits, std::fabs(x), std::chars_format::fixed);
  if (ec != std::errc()) return 0;
  char* first = digits + 1;  // one place before it for a carry
  std::size_t count = static_cast<std::size_t>(end - first);
  std::size_t point = count;  // digits before the decimal point
  if (char* dot = std::find(first, end, '.'); dot != end) {
    point = static_cast<std::size_t>(dot - first);
    std::memmove(dot, dot + 1, static_cast<std::size_t>(end - dot - 1));
    --count;
  }

  const long kept = static_cast<long>(point) + decimals;
  if (kept < 0) {
    count = 0;
  } else if (static_cast<std::size_t>(kept) < count) {
    const bool up = first[kept] >= '5';
    count = static_cast<std::size_t>(kept);
    if (up && incrementDigits(first, count)) {
      *--first = '1';
      ++count;
      ++point;
    }
  }
  // Integer part: padded to the point with zeros (negative decimals),
  // without leading zeros; fraction: at most `decimals` digits.
  while (count < point) first[count++] = '0';
  std::size_t lead = 0;
  while (lead < point && first[lead] == '0') ++lead;
  const std::size_t wanted = decimals > 0 ? static_cast<std::size_t>(decimals) : 0;
  const std::size_t fraction = std::min(count - point, wanted);
  zeros = wanted - fraction;

  const bool nonZero = lead < point || std::any_of(first + point, first + point + fraction, [](char c) { return c != '0'; });
  char* o = out;
  if (x < 0 && nonZero) *o++ = '-';
  if (lead == point) {
    *o++ = '0';
  } else {
    o = std::copy(first + lead, first + point, o);
  }
  if (decimals > 0) {
    *o++ = '.';
    o = std::copy(first + point, first + point + fraction, o);
  }
  return static_cast<std::size_t>(o - out);
}

}  // namespace

std::string decimalText(double x, int decimals) {
  char text[kTextRoom];
  std::size_t zeros = 0;
  const std::size_t length = roundedText(x, decimals, text, zeros);
  std::string out(text, length);
  if (length > 0) out.append(zeros, '0');
  return out;
}

double roundHalfAway(double x, int decimals) {
  // the units over the power of ten: correctly rounded, as reading their
  // text back is
  if (const std::optional<double> units = nearestUnits(x, decimals)) {
    const double value = *units / kExactPowersOfTen[decimals];
    return x < 0 && *units != 0 ? -value : value;
  }
  // the fraction zeros decimalText would add do not change the value read
  char text[kTextRoom];
  std::size_t zeros = 0;
  const std::size_t length = roundedText(x, decimals, text, zeros);
  return length == 0 ? x : readDecimal(std::string_view(text, length));
}

int defaultWidth(double x, int decimals) {
  const int integerPlaces = (x >= 1e10 || x <= -1e9) ? 20 : 10;
  return integerPlaces + (decimals > 0 ? decimals + 1 : 0);
}

void formatNumberInto(double x, int width, int decimals, char* out) {
  if (width <= 0) return;
  const auto room = static_cast<std::size_t>(width);
  if (decimals > 0 && decimals > width - 2) return void(std::memset(out, '*', room));  // not even "0." fits
  if (x == 0 && decimals >= 0) {  // the most common figure of a record: "0", its point and zeros
    const auto length = static_cast<std::size_t>(decimals > 0 ? decimals + 2 : 1);
    std::memset(out, ' ', room - length);
    std::memset(out + (room - length), '0', length);
    if (decimals > 0) out[room - length + 1] = '.';
    return;
  }
  char units[kUnitsRoom];  // most other figures: written backwards, then in place
  if (const char* text = unitsTextBefore(x, decimals, units + kUnitsRoom)) {
    const auto length = static_cast<std::size_t>(units + kUnitsRoom - text);
    if (length > room) return void(std::memset(out, '*', room));
    std::memset(out, ' ', room - length);
    std::memcpy(out + (room - length), text, length);
    return;
  }
  char text[kTextRoom];
  std::size_t zeros = 0;
  const std::size_t length = roundedText(x, decimals, text, zeros);
  if (length == 0 || length + zeros > room) return void(std::memset(out, '*', room));
  const std::size_t blanks = room - length - zeros;
  std::memset(out, ' ', blanks);
  std::memcpy(out + blanks, text, length);
  std::memset(out + blanks + length, '0', zeros);
}

std::string formatNumber(double x, int width, int decimals) {
  if (width <= 0) return {};
  std::string out(static_cast<std::size_t>(width), ' ');
  formatNumberInto(x, width, decimals, out.data());
  return out;
}

std::string formatNumber(const Number& n) {
  const int width = n.width > 0 ? n.width : defaultWidth(n.value, n.decimals);
  return formatNumber(n.value, width, n.decimals);
}

namespace {

// The number at the front of a VAL text: where its digits start and end,
// how many there are (and after the point), the first kExactDigits of them
// as a whole number, its sign and the width of its integer part with the
// leading blanks and the sign.
struct ScannedNumber {
  std::size_t start = 0, end = 0;
  int integerWidth = 0, decimals = 0, digits = 0;
  std::uint64_t mantissa = 0;
  bool negative = false;
};

ScannedNumber scanNumber(std::string_view text) {
  ScannedNumber s;
  std::size_t pos = 0;
  while (pos < text.size() && text[pos] == ' ') ++pos;  // a field's own padding first
  while (pos < text.size() && isBlank(text[pos])) ++pos;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) s.negative = text[pos++] == '-';
  s.start = pos;
  const auto digitsFrom = [&](int& counted) {
    for (; pos < text.size(); ++pos) {
      const auto digit = static_cast<unsigned>(text[pos] - '0');
      if (digit > 9) return;
      if (++s.digits <= kExactDigits) s.mantissa = s.mantissa * 10 + digit;
      ++counted;
    }
  };
  s.integerWidth = static_cast<int>(s.start);  // leading blanks and sign count
  digitsFrom(s.integerWidth);
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    digitsFrom(s.decimals);
  }
  s.end = pos;
  return s;
}

double valueOf(const ScannedNumber& s, std::string_view text) {
  const bool exact = s.digits <= kExactDigits && s.decimals < static_cast<int>(std::size(kExactPowersOfTen));
  double value = exact ? static_cast<double>(s.mantissa) / kExactPowersOfTen[s.decimals]
                       : readDecimal(text.substr(s.start, s.end - s.start));
  if (s.negative) value = -value;
  if (value == 0) value = 0;  // no negative zero
  return value;
}

}  // namespace

double parseNumberValue(std::string_view text) {
  // A field's digits as numbers are stored (blanks, a minus, digits, a
  // point and digits) are read in one tight pass; any other text, or more
  // digits than are exact, as VAL reads it.
  const char* at = text.data();
  const char* const end = at + text.size();
  while (at != end && *at == ' ') ++at;
  const bool negative = at != end && *at == '-';
  if (negative) ++at;
  std::uint64_t mantissa = 0;  // wraps past the exact digits, unused then
  const char* const start = at;
  for (; at != end && static_cast<unsigned>(*at - '0') <= 9; ++at) mantissa = mantissa * 10 + (*at - '0');
  int digits = static_cast<int>(at - start), decimals = 0;
  if (at != end && *at == '.') {
    const char* const fraction = ++at;
    for (; at != end && static_cast<unsigned>(*at - '0') <= 9; ++at) mantissa = mantissa * 10 + (*at - '0');
    decimals = static_cast<int>(at - fraction);
    digits += decimals;
  }
  const bool plain = at == end || *at == ' ';
  if (!plain || digits > kExactDigits) return valueOf(scanNumber(text), text);
  const double value = static_cast<double>(mantissa) / kExactPowersOfTen[decimals];
  return negative && value != 0 ? -value : value;
}

std::optional<double> parseWholeNumber(std::string_view text) {
  const ScannedNumber s = scanNumber(text);
  if (s.digits == 0) return std::nullopt;
  for (std::size_t rest = s.end; rest < text.size(); ++rest)
    if (!isBlank(text[rest])) return std::nullopt;
  return valueOf(s, text);
}

Number parseNumber(std::string_view text) {
  const ScannedNumber s = scanNumber(text);
  Number n;
  n.value = valueOf(s, text);
  n.decimals = s.decimals;
  if (s.integerWidth > 10) {
    n.width = defaultWidth(n.value, s.decimals);
  } else if (s.decimals == 0) {
    n.width = static_cast<int>(text.size());
  } else {
    const bool negativeUnit = s.integerWidth == 1 && n.value < 0;
    n.width = (s.integerWidth == 0 ? 1 : negativeUnit ? 2 : s.integerWidth) + 1 + s.decimals;
  }
  return n;
}

}  // namespace gm::xbase
