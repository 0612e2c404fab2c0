// The accounting (settlement) account a new customer gets from its symbol
// (NRKLI). With W the account width (MKLNRKLI, at least 3) an account is W
// digits: a two-digit group and a sequence of W-2 digits. The group is the
// position of the symbol's first letter in A..Z (a Polish letter counts as
// its base letter; a symbol not beginning with a letter takes group 0);
// when every sequence of that group is taken the overflow groups 27 to 99
// serve, each from its first free sequence.
//
// The walk: from the group's sequence 0 in account order, every main
// account (W digits, or longer with only zeros after them) raises the
// last sequence taken while it follows without a gap; longer accounts
// (sub-accounts such as 0100112) are passed over. The new account is the
// last sequence taken plus one.
//
// The rule reads the accounts through an AccountWalk so that it can be
// tested on a list; the customer table gives its order of accounts
// (customer_numbers.h). Pure; one thread per walk.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gm::customers {

inline constexpr int kFirstOverflowGroup = 27;
inline constexpr int kLastGroup = 99;

// The accounts in account order.
class AccountWalk {
 public:
  virtual ~AccountWalk() = default;
  // Positions at the first account not less than the key.
  virtual void seek(const std::string& key) = 0;
  // The account there, trimmed, moving past it; none at the end.
  virtual std::optional<std::string> next() = 0;
};

// The group of a symbol's first letter: 1 (A) to 26 (Z), 0 for anything else.
int accountGroup(std::string_view symbol);

struct DerivedAccount {
  std::string account;  // W digits; empty when none is free
  int group = 0;        // the group it was found in (the last tried when none)
  bool found() const { return !account.empty(); }
};

// The first free account for the symbol; none free when the symbol's
// group and every overflow group are full.
DerivedAccount deriveAccount(std::string_view symbol, int width, AccountWalk& accounts);

}  // namespace gm::customers
