// The accounting account of a new customer from its symbol: the group of
// the first letter (Polish letters by their base letter, group 0 for the
// rest), the first free sequence after the main accounts taken without a
// gap, sub-accounts passed over, the overflow groups, and no number when
// every group is full.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "library/customers/account_numbering.h"
#include "platform/codepage/unicode.h"

namespace gm::customers {
namespace {

class ListedAccounts final : public AccountWalk {
 public:
  explicit ListedAccounts(std::vector<std::string> accounts) : accounts_(std::move(accounts)) {
    std::sort(accounts_.begin(), accounts_.end());
  }
  void seek(const std::string& key) override {
    at_ = static_cast<std::size_t>(std::lower_bound(accounts_.begin(), accounts_.end(), key) - accounts_.begin());
  }
  std::optional<std::string> next() override {
    if (at_ >= accounts_.size()) return std::nullopt;
    return accounts_[at_++];
  }

 private:
  std::vector<std::string> accounts_;
  std::size_t at_ = 0;
};

std::string derived(std::string_view symbol, std::vector<std::string> accounts, int width = 5) {
  ListedAccounts walk(std::move(accounts));
  return deriveAccount(symbol, width, walk).account;
}

// Every main account of the group, sequences 1 to the last.
std::vector<std::string> fullGroup(int group, int width) {
  std::vector<std::string> accounts;
  const int last = width == 3 ? 9 : 999;
  for (int n = 1; n <= last; ++n) {
    std::string text = std::to_string(group * (width == 3 ? 10 : 1000) + n);
    accounts.push_back(std::string(static_cast<std::size_t>(width) - text.size(), '0') + text);
  }
  return accounts;
}

TEST(AccountNumbering, TheGroupOfTheFirstLetter) {
  EXPECT_EQ(derived("ABC", {}), "01001");
  EXPECT_EQ(derived("ZETA", {}), "26001");
  EXPECT_EQ(derived("1ABC", {}), "00001");
  EXPECT_EQ(derived(codepage::pl852("Łódź"), {}), "12001");
  EXPECT_EQ(derived(codepage::pl852("ąb"), {}), "01001");
  EXPECT_EQ(derived("abc", {}), "01001");
  EXPECT_EQ(derived("", {}), "00001");
  EXPECT_EQ(derived("A", {}, 7), "0100001");
}

TEST(AccountNumbering, TheFirstGapAfterTheMainAccounts) {
  EXPECT_EQ(derived("AB", {"01000", "01001", "01003", "0100112"}), "01002");
  EXPECT_EQ(derived("AB", {"01001", "0100112", "0100113", "01002"}), "01003");
  EXPECT_EQ(derived("AB", {"0100100000000", "01002"}), "01003");  // zeros after the width: a main account
  EXPECT_EQ(derived("AB", {"01002", "02001"}), "01001");
  EXPECT_EQ(derived("BA", {"01001", "01002"}), "02001");
}

TEST(AccountNumbering, AFullGroupGoesToTheFirstOverflowGroupWithRoom) {
  EXPECT_EQ(derived("AB", fullGroup(1, 5)), "27001");
  std::vector<std::string> taken = fullGroup(1, 5);
  for (const std::string& account : fullGroup(27, 5)) taken.push_back(account);
  taken.push_back("28001");
  EXPECT_EQ(derived("AB", taken), "28002");
}

TEST(AccountNumbering, NoNumberWhenEveryGroupIsFull) {
  std::vector<std::string> taken = fullGroup(1, 3);
  for (int group = kFirstOverflowGroup; group <= kLastGroup; ++group)
    for (const std::string& account : fullGroup(group, 3)) taken.push_back(account);
  ListedAccounts walk(taken);
  const DerivedAccount none = deriveAccount("AB", 3, walk);
  EXPECT_FALSE(none.found());
  EXPECT_EQ(none.group, kLastGroup);
  EXPECT_EQ(derived("BA", taken, 3), "021");
}

}  // namespace
}  // namespace gm::customers
