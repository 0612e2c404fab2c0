/*
 * Decides whether a report cell can be written as a number, and escapes text for XML. cellNumber
 * trims the cell, sets the sign aside, settles what the dots and the comma mean, then rebuilds the
 * digits with one decimal point; a failed check on the way makes the cell a text. The functions
 * share no state.
 */
#include "library/output/export_cells.h"

#include <algorithm>
#include <vector>

namespace gm::output {

namespace {

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Empty parts are kept, so "1..2" gives "1", "" and "2". The result has at least one part, which
// groupedByDots relies on when it reads the front.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  parts.push_back(text.substr(start));
  return parts;
}

// Only the lengths of the parts count: "01.02.2024" and "2024.01.02" match, and so does
// "10.99.50", which therefore stays a text.
bool looksLikeDate(std::string_view text) {
  const std::vector<std::string_view> parts = split(text, '.');
  if (parts.size() != 3 || parts[1].size() != 2) return false;
  const std::size_t first = parts[0].size(), last = parts[2].size();
  return (first == 2 && (last == 2 || last == 4)) || (first == 4 && last == 2);
}

// Dots that group digits: one to three digits, then groups of three.
bool groupedByDots(std::string_view digits) {
  const std::vector<std::string_view> groups = split(digits, '.');
  if (groups.front().empty() || groups.front().size() > 3) return false;
  return std::all_of(groups.begin() + 1, groups.end(), [](std::string_view group) { return group.size() == 3; });
}

}  // namespace

std::optional<std::string> cellNumber(std::string_view cell) {
  std::string_view text = trimmed(cell);
  if (text.empty()) return std::nullopt;
  std::string sign;
  if (text.front() == '+' || text.front() == '-') {
    if (text.front() == '-') sign = "-";
    text.remove_prefix(1);
  }
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return isDigit(c) || c == '.' || c == ','; }))
    return std::nullopt;
  // Besides refusing ".5" and "5,", this keeps the look at both neighbours of the comma further
  // down inside the text.
  if (!isDigit(text.front()) || !isDigit(text.back())) return std::nullopt;
  const std::size_t commas = static_cast<std::size_t>(std::count(text.begin(), text.end(), ','));
  const std::size_t dots = static_cast<std::size_t>(std::count(text.begin(), text.end(), '.'));
  if (commas > 1 || (commas == 0 && looksLikeDate(text))) return std::nullopt;
  // Without a comma "1.234" stays 1.234; with one, "1.234,50" loses its dot and becomes "1234.50".
  const bool dotIsDecimal = commas == 0 && dots == 1;
  // A code such as "10.71.11.0" is not a number: its dots group nothing.
  if (dots > 0 && !dotIsDecimal && !groupedByDots(text.substr(0, text.find(',')))) return std::nullopt;
  std::string number = sign;
  for (char c : text) {
    if (c == ',' || (c == '.' && dotIsDecimal)) {
      number += '.';
    } else if (c != '.') {
      number += c;
    }
  }
  // A comma needs digits on both sides; dots before it only group digits.
  const std::size_t comma = text.find(',');
  // A dot after the comma, as in "1,2.3", passes the grouping check, which sees only the part
  // before the comma, and is refused here.
  if (comma != std::string_view::npos && (!isDigit(text[comma - 1]) || !isDigit(text[comma + 1]) ||
                                          text.find('.', comma) != std::string_view::npos))
    return std::nullopt;
  return number;
}

std::string xmlEscaped(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&apos;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

}  // namespace gm::output
