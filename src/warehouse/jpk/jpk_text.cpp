/*
 * Turns single values into the exact characters the audit file holds. Text goes byte by byte
 * through a filter, the XML escapes and the code page table, in that order; numbers are rounded
 * first and then printed with a fixed count of decimals. Nothing is kept between calls.
 */
#include "warehouse/jpk/jpk_text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "platform/codepage/unicode.h"
#include "platform/xbase/rounding.h"

namespace gm::jpk {
namespace {

// The PL852 codes left out of the file: line drawing and blocks, marks
// standing alone, the soft hyphen, the no-break space and 0xDD.
bool dropped(unsigned char c) {
  if (c < 0x20) return c != '\t' && c != '\n' && c != '\r';
  // Both ends of a range belong to it. The gaps are letters and must stay: 0xBD and 0xBE, between
  // two ranges, are the capital and small Z with a dot.
  const auto in = [c](unsigned char from, unsigned char to) { return c >= from && c <= to; };
  return in(0xB0, 0xB4) || in(0xB9, 0xBC) || in(0xBF, 0xC5) || in(0xC8, 0xCE) || in(0xD9, 0xDD) || c == 0xDF ||
         in(0xF0, 0xF4) || c == 0xFA || c == 0xFE || c == 0xFF;
}

const char* escaped(char c) {
  switch (c) {
    case '&': return "&amp;";
    case '"': return "&quot;";
    case '\'': return "&apos;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    default: return nullptr;
  }
}

std::string fixed(double value, int decimals) {
  // Rounded before printing because to_chars rounds the binary value, which can lie just below a
  // half. Its output does not depend on the locale, so the separator is a point.
  const double rounded = xbase::xround(value, decimals);
  char text[64];
  // A small negative such as -0.004 rounds to negative zero at two decimals; putting 0.0 in its
  // place prints "0.00" without a sign.
  const auto written = std::to_chars(text, text + sizeof text, rounded == 0 ? 0.0 : rounded,
                                     std::chars_format::fixed, decimals);
  return std::string(text, written.ptr);
}

}  // namespace

std::string xmlText(std::string_view pl852) {
  std::string out;
  out.reserve(pl852.size());
  appendXmlText(out, pl852);
  return out;
}

void appendXmlText(std::string& out, std::string_view pl852) {
  for (const char c : pl852) {
    // Where char is signed, codes from 0x80 up would be negative and pass the test for ASCII,
    // hence the unsigned copy.
    const auto byte = static_cast<unsigned char>(c);
    if (dropped(byte)) continue;
    if (const char* entity = escaped(c)) {
      out += entity;
    } else if (byte < 0x80) {
      out += c;
    } else {
      codepage::appendUtf8(out, codepage::toUnicode(codepage::CodePage::Pl852, byte));
    }
  }
}

std::string amountText(double amount) { return fixed(amount, 2); }

std::string quantityText(double quantity, int decimals) { return fixed(quantity, std::clamp(decimals, 0, 6)); }

std::string withoutHyphens(std::string_view text) {
  std::string out(text);
  std::erase(out, '-');
  return out;
}

std::string dateText(const xbase::Date& date) { return xbase::formatDate(date, "yyyy-mm-dd"); }

std::string proposedFileName(const xbase::Date& day, int hour, int minute, int second) {
  char text[48];
  // For 3 December, 14:05:09, this gives "L0314050". Times within the same ten seconds give the
  // same name. The clamp keeps the letter within A to L for a month out of range.
  std::snprintf(text, sizeof text, "%c%02d%02d%02d%d", 'A' + std::clamp(day.month(), 1, 12) - 1, day.day(), hour,
                minute, second / 10);
  return text;
}

}  // namespace gm::jpk
