// Small layout helpers of the error report and the error log: texts padded
// or cut to a width, numbers as their shortest text, and the report's lines
// (each ended by CR LF) and star rules.
//
// Header-only pure functions; safe from any thread.
#pragma once

#include <string>
#include <string_view>

#include "platform/xbase/numbers.h"

namespace gm::session {

// The text padded with blanks on the right to `width`, or cut to it (PADR).
inline std::string padRight(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

// The text right-aligned in `width`, or cut to its first `width` (PADL).
inline std::string padLeft(std::string_view text, std::size_t width) {
  if (text.size() >= width) return std::string(text.substr(0, width));
  return std::string(width - text.size(), ' ') + std::string(text);
}

// A number as its shortest plain text: "12", "-3.5".
inline std::string numberText(double value) {
  std::string text = xbase::decimalText(value, 10);
  if (text.find('.') != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

inline constexpr std::string_view kLineEnd = "\r\n";

// One report line: the text and CR LF.
inline std::string reportLine(std::string_view text) { return std::string(text) + std::string(kLineEnd); }

// The report's section rule: 70 stars.
inline std::string starRule() { return reportLine(std::string(70, '*')); }

}  // namespace gm::session
