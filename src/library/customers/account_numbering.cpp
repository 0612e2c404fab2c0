/*
 * Picks the next free customer account by walking the existing ones in order. deriveAccount turns
 * the symbol's first letter into a group, has lastTaken find where the unbroken numbering of that
 * group ends, and moves through the overflow groups while the one tried is full. All access to
 * existing accounts goes through the caller's walk, which each lastTaken call repositions. Nothing
 * is reserved here: the result is only free as of that walk.
 */
#include "library/customers/account_numbering.h"

#include <algorithm>

#include "platform/codepage/cpxchange.h"

namespace gm::customers {
namespace {

long long powerOfTen(int exponent) {
  long long value = 1;
  while (exponent-- > 0) value *= 10;
  return value;
}

// Leading zeros keep the group in the first two characters, which the prefix test in lastTaken
// relies on: group 1, sequence 12, width 5 gives 1 * 1000 + 12 = 1012, then "01012".
std::string accountText(int group, long long sequence, int width) {
  std::string digits = std::to_string(group * powerOfTen(width - 2) + sequence);
  if (digits.size() < static_cast<std::size_t>(width)) digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  return digits;
}

// A main account: no longer than the width, or only zeros after it.
bool mainAccount(const std::string& account, int width) {
  const std::size_t w = static_cast<std::size_t>(width);
  return account.size() <= w || account.find_first_not_of('0', w) == std::string::npos;
}

// Digits 3..W, right-padded with zeros.
long long sequenceOf(const std::string& account, int width) {
  long long sequence = 0;
  for (std::size_t i = 2; i < static_cast<std::size_t>(width); ++i) {
    const char c = i < account.size() ? account[i] : '0';
    sequence = sequence * 10 + (c >= '0' && c <= '9' ? c - '0' : 0);
  }
  return sequence;
}

// The last sequence taken without a gap from the start of the group.
long long lastTaken(int group, int width, AccountWalk& accounts) {
  const std::string prefix = accountText(group, 0, width).substr(0, 2);
  long long last = 0;
  accounts.seek(accountText(group, 0, width));
  while (const std::optional<std::string> account = accounts.next()) {
    // The seek only sets a lower bound, so the walk would otherwise run on into the next group.
    if (!account->starts_with(prefix)) break;
    if (!mainAccount(*account, width)) continue;
    const long long sequence = sequenceOf(*account, width);
    // With sequences 1, 2 and 4 taken, 2 + 1 < 4 stops here and 3 is handed out. A repeated
    // sequence passes and changes nothing.
    if (last + 1 < sequence) break;
    last = sequence;
  }
  return last;
}

}  // namespace

int accountGroup(std::string_view symbol) {
  if (symbol.empty()) return 0;
  const std::string base =
      codepage::exchangeLetters(symbol.substr(0, 1), codepage::LetterRow::Pl852, codepage::LetterRow::Ascii).text;
  const char letter = base.empty() ? ' ' : base.front();
  if (letter >= 'A' && letter <= 'Z') return letter - 'A' + 1;
  if (letter >= 'a' && letter <= 'z') return letter - 'a' + 1;
  return 0;
}

DerivedAccount deriveAccount(std::string_view symbol, int width, AccountWalk& accounts) {
  width = std::max(width, 3);
  // The highest sequence of a group, 999 at width 5.
  const long long full = powerOfTen(width - 2) - 1;
  int group = accountGroup(symbol);
  long long last = lastTaken(group, width, accounts);
  for (int overflow = kFirstOverflowGroup; last >= full && overflow <= kLastGroup; ++overflow) {
    group = overflow;
    last = lastTaken(group, width, accounts);
  }
  if (last >= full) return {std::string(), group};
  return {accountText(group, last + 1, width), group};
}

}  // namespace gm::customers
