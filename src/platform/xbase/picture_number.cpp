// The number part of the picture engine (see picture.h).
#include <cctype>
#include <cmath>

#include "platform/xbase/numbers.h"
#include "platform/xbase/picture.h"

namespace gm::xbase {
namespace {

bool isDigitPlace(char c) { return c == '9' || c == '#' || c == '$' || c == '*'; }
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The number's digits for the template's places: width and decimals counted
// from the template (or the number's own when it has no digit places),
// asterisks when the number does not fit.
std::string digitsFor(double value, const Number& own, const std::string& mask) {
  int width = 0, decimals = 0;
  const std::size_t point = mask.find('.');
  for (std::size_t i = 0; i < mask.size(); ++i) {
    if (!isDigitPlace(mask[i])) continue;
    ++width;
    if (point != std::string::npos && i > point) ++decimals;
  }
  if (width == 0) return formatNumber(Number{value, own.width, own.decimals});
  if (decimals == 0) return formatNumber(value, width, 0);
  if (width > decimals) return formatNumber(value, width + 1, decimals);
  // Only decimal places (".99"): no room for the integer part's zero.
  const std::string text = formatNumber(value, width + 2, decimals);
  return text[0] == '0' ? text.substr(1) : '.' + std::string(width, '*');
}

// Lays the digits out on the template.
std::string applyMask(const std::string& digits, const std::string& mask, bool european) {
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < mask.size(); ++i) {
    const char m = mask[i];
    const bool more = next < digits.size();
    if (m == '9' || m == '#') {
      out += more ? digits[next++] : ' ';
    } else if (m == '$' || m == '*') {
      out += !more ? ' ' : digits[next] == ' ' ? m : digits[next];
      if (more) ++next;
    } else if (m == '.' && more) {
      out += european ? ',' : '.';
      ++next;
    } else if (m == ',' && i > 0 && more) {
      if (isDigit(out.back())) {
        out += european ? '.' : ',';
      } else {
        // No digit before the separator: repeat the fill, and keep a minus
        // sign next to the digits that follow.
        out += out.back();
        if (out[i - 1] == '-') out[i - 1] = (i > 1 && out[i - 2] != '$') ? out[i - 2] : ' ';
      }
    } else {
      out += m;
    }
  }
  return out;
}

}  // namespace

std::string transformNumber(const Number& number, const Picture& p) {
  const std::string& mask = p.mask;
  const double value = number.value;
  const bool negative = value < 0;
  const bool signAsText = negative && (p.has('(') || p.has('X'));
  std::string digits = digitsFor(signAsText ? -value : value, number, mask);

  std::string out;
  if (mask.empty()) {
    out = digits;
    if (p.has('E')) {
      const std::size_t point = out.find('.');
      if (point != std::string::npos) out[point] = ',';
    }
  } else {
    out = applyMask(digits, mask, p.has('E'));
  }

  std::size_t keepFirst = 0;  // leading characters @B must not move
  if (negative && p.has('(')) {
    // A digit in the first place leaves no room for "(": show asterisks.
    if (!out.empty() && isDigit(out[0]))
      for (char& c : out)
        if (isDigit(c)) c = '*';
    if (out.empty()) out.push_back(' ');
    out[0] = '(';
    out += ')';
    keepFirst = 1;
  }
  if (negative && p.has('X')) out += " DB";
  if (value > 0 && p.has('C')) out += " CR";

  if (value == 0 && p.has('Z')) return std::string(out.size(), ' ');
  if (p.has('B')) {
    const std::size_t first = out.find_first_not_of(' ', keepFirst);
    if (first != std::string::npos && first > keepFirst) {
      const std::size_t shift = first - keepFirst;
      out.erase(keepFirst, shift);
      out.append(shift, ' ');
    }
  }
  return out;
}

}  // namespace gm::xbase
