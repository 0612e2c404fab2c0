#include "platform/xbase/numbers.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace gm::xbase {
namespace {

// Adds one unit in the last place of a run of decimal digits; returns true
// when the carry runs out of the front ("99" becomes "00").
bool incrementDigits(std::string& digits) {
  for (std::size_t i = digits.size(); i > 0; --i) {
    if (digits[i - 1] != '9') {
      ++digits[i - 1];
      return false;
    }
    digits[i - 1] = '0';
  }
  return true;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Reads plain decimal text ("-12.5", ".5", "3."); 0 for text with no digits.
// Independent of the C locale, unlike strtod.
double readDecimal(std::string_view text) {
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  return value;
}

}  // namespace

std::string decimalText(double x, int decimals) {
  if (!std::isfinite(x)) return {};
  // Shortest fixed notation that reads back as x: at most 309 integer digits,
  // or a fraction of at most about 330 digits for the smallest magnitudes.
  char buf[512];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::fixed);
  if (ec != std::errc()) return {};
  const std::string_view shortest(buf, static_cast<std::size_t>(end - buf));
  const std::size_t dot = shortest.find('.');
  std::string digits(shortest.substr(0, dot));
  std::size_t point = digits.size();  // digits before the decimal point
  if (dot != std::string_view::npos) digits += shortest.substr(dot + 1);

  const long kept = static_cast<long>(point) + decimals;
  if (kept < 0) {
    digits.clear();
  } else if (static_cast<std::size_t>(kept) < digits.size()) {
    const bool up = digits[static_cast<std::size_t>(kept)] >= '5';
    digits.resize(static_cast<std::size_t>(kept));
    if (up && incrementDigits(digits)) {
      digits.insert(digits.begin(), '1');
      ++point;
    }
  }
  // Integer part: pad to the point with zeros (negative decimals), drop
  // leading zeros; fraction: exactly `decimals` digits.
  if (digits.size() < point) digits.append(point - digits.size(), '0');
  std::string integer = digits.substr(0, point);
  integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size()));
  if (integer.empty()) integer.push_back('0');
  std::string fraction = digits.substr(point);
  if (decimals > 0) fraction.resize(static_cast<std::size_t>(decimals), '0');

  const bool nonZero = integer != "0" || fraction.find_first_not_of('0') != std::string::npos;
  std::string out;
  if (x < 0 && nonZero) out.push_back('-');
  out += integer;
  if (decimals > 0) {
    out += '.';
    out += fraction;
  }
  return out;
}

double roundHalfAway(double x, int decimals) {
  const std::string text = decimalText(x, decimals);
  return text.empty() ? x : readDecimal(text);
}

int defaultWidth(double x, int decimals) {
  const int integerPlaces = (x >= 1e10 || x <= -1e9) ? 20 : 10;
  return integerPlaces + (decimals > 0 ? decimals + 1 : 0);
}

std::string formatNumber(double x, int width, int decimals) {
  if (width <= 0) return {};
  if (decimals > 0 && decimals > width - 2) return std::string(width, '*');  // not even "0." fits
  const std::string text = decimalText(x, decimals);
  if (text.empty() || text.size() > static_cast<std::size_t>(width)) return std::string(width, '*');
  return std::string(width - text.size(), ' ') + text;
}

std::string formatNumber(const Number& n) {
  const int width = n.width > 0 ? n.width : defaultWidth(n.value, n.decimals);
  return formatNumber(n.value, width, n.decimals);
}

Number parseNumber(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && isBlank(text[pos])) ++pos;
  std::string clean;  // sign, digits and point in the form strtod reads
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
    if (text[pos] == '-') clean += '-';
    ++pos;
  }
  int integerWidth = static_cast<int>(pos);  // leading blanks and sign count
  int decimals = 0;
  bool seenPoint = false;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (c >= '0' && c <= '9') {
      clean += c;
      seenPoint ? ++decimals : ++integerWidth;
    } else if (c == '.' && !seenPoint) {
      clean += c;
      seenPoint = true;
    } else {
      break;
    }
  }
  Number n;
  n.value = readDecimal(clean);
  if (n.value == 0) n.value = 0;  // no negative zero
  n.decimals = decimals;
  if (integerWidth > 10) {
    n.width = defaultWidth(n.value, decimals);
  } else if (decimals == 0) {
    n.width = static_cast<int>(text.size());
  } else {
    const bool negativeUnit = integerWidth == 1 && n.value < 0;
    n.width = (integerWidth == 0 ? 1 : negativeUnit ? 2 : integerWidth) + 1 + decimals;
  }
  return n;
}

}  // namespace gm::xbase
