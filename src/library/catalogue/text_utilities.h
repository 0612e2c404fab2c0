// Small text helpers of the catalogue: trimming, case-blind comparison of
// expression texts, and the Polish messages of the C++ source as PL852.
// Pure functions.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/codepage/pl852.h"
#include "platform/codepage/unicode.h"

namespace gm::catalogue {

inline std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

inline std::string rightTrimmed(std::string_view text) {
  const auto last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

// Appends `text` cut or padded with blanks to `width`, as a character
// field holds it, to `to` (keys of several parts built in one string).
inline void appendPadded(std::string& to, std::string_view text, std::size_t width) {
  to.append(text.substr(0, std::min(text.size(), width)));
  to.append(width - std::min(text.size(), width), ' ');
}

// `text` cut or padded with blanks to `width`.
inline std::string padded(std::string_view text, std::size_t width) {
  std::string result;
  result.reserve(width);
  appendPadded(result, text, width);
  return result;
}

inline bool equalIgnoringCase(std::string_view a, std::string_view b) {
  return codepage::upper(a) == codepage::upper(b);
}

// A UTF-8 literal of the source as PL852 text.
inline std::string polish(std::string_view utf8) { return codepage::pl852(utf8); }

}  // namespace gm::catalogue
