/*
 * Steps document numbers held as text and judges typed ones. A number is cut into prefix, digit
 * run and suffix; the run is moved and the parts are joined again, or, when the run is all nines,
 * a wider number is worked out. That proposal is only returned, so the caller decides whether to
 * use it. The refusal test is separate and reads the raw text.
 */
#include "warehouse/documents/number_text.h"

#include <cstdio>

#include "library/catalogue/text_utilities.h"
#include "warehouse/documents/document_records.h"

namespace gm::documents {
namespace {

constexpr std::size_t kShortNumber = 7;
constexpr std::size_t kWidestPlainRun = 3;
constexpr std::size_t kDigitsInARow = 3;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

struct NumberParts {
  std::string prefix, run, suffix;
};

// Scans from the end, so only the last run counts: "24/0099X" gives "24/", "0099" and "X". Without
// digits the whole text lands in the suffix and the run stays empty.
NumberParts split(std::string_view n) {
  std::size_t end = n.size();
  while (end > 0 && !isDigit(n[end - 1])) --end;
  std::size_t start = end;
  while (start > 0 && isDigit(n[start - 1])) --start;
  if (start < end)
    while (start > 0 && n[start - 1] == ' ') --start;
  return {std::string(n.substr(0, start)), std::string(n.substr(start, end - start)), std::string(n.substr(end))};
}

// A blank is not a nine, so the run " 99" steps to "100" instead of overflowing. An empty run
// would pass, which is why stepNumber tests for that first.
bool allNines(const std::string& run) { return run.find_first_not_of('9') == std::string::npos; }

// `head`, a run of `width` places holding 1, and the suffix.
std::string restarted(std::string_view head, std::size_t width, std::string_view suffix) {
  std::string number(head);
  number.append(width - 1, '0').append(1, '1').append(suffix);
  return number;
}

// `head`, 1 followed by `zeros` zeros, and the suffix: the run grown by a place.
std::string grown(std::string_view head, std::size_t zeros, std::string_view suffix) {
  std::string number(head);
  number.append(1, '1').append(zeros, '0').append(suffix);
  return number;
}

std::optional<std::string> overflowProposal(std::string_view n, NumberParts parts) {
  const std::size_t width = parts.run.size();
  // A number this short has room for one more digit: "A99" becomes "A100". Only one side is
  // trimmed: the suffix if it has outer blanks, otherwise the prefix.
  if (catalogue::trimmed(n).size() < kShortNumber) {
    if (catalogue::trimmed(parts.suffix) != parts.suffix) parts.suffix = catalogue::trimmed(parts.suffix);
    else parts.prefix = catalogue::trimmed(parts.prefix);
    return grown(parts.prefix, width, parts.suffix);
  }
  // The run widens into the prefix's last place, or behind a new "A".
  if (!parts.prefix.empty())
    return restarted(std::string_view(parts.prefix).substr(0, parts.prefix.size() - 1), width + 1, parts.suffix);
  // The length is kept in both long cases: "24/9999999" becomes "2400000001" above, "9999999"
  // becomes "A000001" here. A run of three digits or fewer without a prefix gets no proposal.
  if (width > kWidestPlainRun) return restarted("A", width - 1, parts.suffix);
  return std::nullopt;
}

}  // namespace

NumberStep stepNumber(std::string_view number, int step) {
  const NumberParts parts = split(number);
  NumberStep result{NumberStep::Kind::Unchanged, std::string(number), std::nullopt};
  if (parts.run.empty()) return result;
  if (allNines(parts.run)) {
    if (step < 0) return result;
    result.kind = NumberStep::Kind::Overflow;
    result.proposal = overflowProposal(number, parts);
    return result;
  }
  long value = 0;
  for (char c : parts.run) value = value * 10 + (isDigit(c) ? c - '0' : 0);
  value += step;
  if (value < 0) return result;
  char digits[32];
  // The width is a minimum: "0099" plus 1 stays at four places as "0100", while "998" plus 5 grows
  // to "1003".
  std::snprintf(digits, sizeof digits, "%0*ld", static_cast<int>(parts.run.size()), value);
  result.kind = NumberStep::Kind::Stepped;
  result.number = parts.prefix + digits + parts.suffix;
  return result;
}

std::string firstNumber(int year) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d/0000001", year % 100);
  return text;
}

std::optional<std::string> numberRefusal(std::string_view number) {
  if (catalogue::trimmed(number).empty()) return catalogue::polish("Nr dokumentu musi być wypełniony.");
  std::size_t inARow = 0;
  // Digits beyond the width of the number field do not count towards the three in a row.
  for (std::size_t i = std::min(number.size(), kNumberWidth); i-- > 0;) {
    inARow = isDigit(number[i]) ? inARow + 1 : 0;
    if (inARow >= kDigitsInARow) return std::nullopt;
  }
  return catalogue::polish("Nr dokumentu musi zawierać część numeryczną-minimum 3 cyfry");
}

std::string paddedNumber(std::string_view number) { return catalogue::padded(number, kNumberWidth); }

}  // namespace gm::documents
