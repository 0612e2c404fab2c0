/*
 * Chooses a character width from the line length and the page width, and gives the longest
 * printable line. Page printers get a computed density; text printers get one of the fixed codes
 * their table defines.
 */
#include "library/output/width_rules.h"

#include <algorithm>
#include <cmath>

namespace gm::output {
namespace {

constexpr int kCpi10 = 7, kCpi12 = 8, kCpi17 = 9, kCpi20 = 10;

}  // namespace

std::optional<Token> pageWidthToken(const PrinterRecord& record, int lineLength) {
  const int width = record.pageWidth;
  const double inches = record.printableInches();
  // The inches are a divisor below, so zero must leave here.
  if (lineLength <= width || inches <= 0) return std::nullopt;
  const int length = std::min(lineLength, 3 * width);
  // Rounding up makes the line fit: 132 characters on 8 inches are 16.5, so 17.
  return Token::width(static_cast<int>(std::ceil(length / inches)));
}

Token rawWidthToken(const ControlCodes& codes, int pageWidth, int lineLength) {
  // The densest code is tried first. With a page width of 80 the limits are 136, 96 and 80, so a
  // line of 100 takes the 17-CPI code when defined.
  if (codes.defines(kCpi20) && lineLength > static_cast<int>(1.7 * pageWidth)) return Token::at(kCpi20);
  if (codes.defines(kCpi17) && lineLength > static_cast<int>(1.2 * pageWidth)) return Token::at(kCpi17);
  if (codes.defines(kCpi12) && lineLength > pageWidth) return Token::at(kCpi12);
  return Token::at(kCpi10);
}

int maxLineWidth(PrinterKind kind, int pageWidth, const ControlCodes& codes) {
  if (kind == PrinterKind::Page) return 3 * pageWidth;
  const double factor = codes.defines(kCpi20)   ? 2.0
                        : codes.defines(kCpi17) ? 1.7
                        : codes.defines(kCpi12) ? 1.2
                                                : 1.0;
  return static_cast<int>(factor * pageWidth);
}

}  // namespace gm::output
