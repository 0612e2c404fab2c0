/*
 * Checks Polish account numbers and finds the likeliest account in free text. digitChains first
 * cuts the text into chains of digit groups, recording positions only, so that accountInText can
 * join the digits for checking and still return the original spelling. Every candidate starts and
 * ends at a group boundary; a group is never split.
 */
#include "library/customers/bank_accounts.h"

#include <optional>
#include <vector>

namespace gm::customers {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

struct Span {
  std::size_t begin = 0, end = 0;
  std::size_t size() const { return end - begin; }
};

// Digit groups joined by single blanks or dashes, each chain a list of its
// groups in text order.
std::vector<std::vector<Span>> digitChains(std::string_view text) {
  std::vector<std::vector<Span>> chains;
  std::size_t i = 0;
  while (i < text.size()) {
    if (!isDigit(text[i])) {
      ++i;
      continue;
    }
    const std::size_t begin = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    const Span group{begin, i};
    // Exactly one separator may stand between two groups; two blanks, or a blank and a dash, begin
    // a new chain.
    const bool joined = !chains.empty() && begin >= 2 && chains.back().back().end == begin - 1 &&
                        (text[begin - 1] == ' ' || text[begin - 1] == '-');
    if (joined) chains.back().push_back(group);
    else chains.push_back({group});
  }
  return chains;
}

}  // namespace

bool polishAccountValid(std::string_view digits) {
  if (digits.size() != kPolishAccountDigits) return false;
  for (char c : digits)
    if (!isDigit(c)) return false;
  // The check digits move behind the country code "PL" (25 21).
  const std::string rearranged = std::string(digits.substr(2)) + "2521" + std::string(digits.substr(0, 2));
  int remainder = 0;
  // The remainder is taken digit by digit because the 30-digit number fits no built-in integer;
  // the intermediate value stays at or below 96 * 10 + 9 = 969.
  for (char c : rearranged) remainder = (remainder * 10 + (c - '0')) % 97;
  return remainder == 1;
}

std::string accountInText(std::string_view text) {
  const std::vector<std::vector<Span>> chains = digitChains(text);
  std::optional<Span> firstFull;
  for (const std::vector<Span>& chain : chains) {
    // Each group is tried as a start. With "12-3456" before an account grouped 2, 4, 4, 4, 4, 4,
    // 4, starting at "3456" also reaches 26 digits; it is kept as a fallback if its check fails,
    // and the next start finds the real account.
    for (std::size_t from = 0; from < chain.size(); ++from) {
      std::string digits;
      for (std::size_t to = from; to < chain.size() && digits.size() < kPolishAccountDigits; ++to) {
        digits.append(text.substr(chain[to].begin, chain[to].size()));
        if (digits.size() != kPolishAccountDigits) continue;
        const Span account{chain[from].begin, chain[to].end};
        if (polishAccountValid(digits)) return std::string(text.substr(account.begin, account.size()));
        if (!firstFull) firstFull = account;
      }
    }
  }
  if (firstFull) return std::string(text.substr(firstFull->begin, firstFull->size()));
  std::optional<Span> longest;
  for (const std::vector<Span>& chain : chains) {
    const Span whole{chain.front().begin, chain.back().end};
    // Separators count towards the length, and the strict comparison keeps the earlier of two
    // equal chains.
    if (!longest || whole.size() > longest->size()) longest = whole;
  }
  return longest ? std::string(text.substr(longest->begin, longest->size())) : std::string();
}

}  // namespace gm::customers
