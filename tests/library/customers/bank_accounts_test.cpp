// Account numbers: the check digits of the Polish account number, and the
// account found in a text of a bank's name and its account - written in
// one run, in blank- or dash-separated groups, after a short code, at the
// end of the text, or not at all.
#include <gtest/gtest.h>

#include "library/customers/bank_accounts.h"

namespace gm::customers {
namespace {

TEST(PolishAccount, CheckDigits) {
  EXPECT_TRUE(polishAccountValid("61109010140000071219812874"));
  EXPECT_TRUE(polishAccountValid("22102010260000040202461234"));
  EXPECT_FALSE(polishAccountValid("12102010260000040202461234"));  // wrong check digits
  EXPECT_FALSE(polishAccountValid("61109010140000071219812875"));  // one digit changed
  EXPECT_FALSE(polishAccountValid("6110901014000007121981287"));   // 25 digits
  EXPECT_FALSE(polishAccountValid("6110901014000007121981287X"));
}

TEST(AccountInText, TheAccountOfABankText) {
  const std::pair<const char*, const char*> cases[] = {
      {"Bank X 12-3456 12102010260000040202461234", "12102010260000040202461234"},
      {"PKO BP 61 1090 1014 0000 0712 1981 2874", "61 1090 1014 0000 0712 1981 2874"},
      {"12-3456 22 1020 1026 0000 0402 0246 1234", "22 1020 1026 0000 0402 0246 1234"},
      {"61-1090-1014-0000-0712-1981-2874 oddz. 2", "61-1090-1014-0000-0712-1981-2874"},
      {"konto 61109010140000071219812874", "61109010140000071219812874"},
      // of two full accounts the one whose check digits are right
      {"12102010260000040202461234 lub 61109010140000071219812874", "61109010140000071219812874"},
      // no Polish account: the longest run, the first of equal ones
      {"Bank 1234 oddz 12-345678", "12-345678"},
      {"DE89 3704 0044 0532 0130 00", "89 3704 0044 0532 0130 00"},
      {"Bank Spółdzielczy", ""},
      {"", ""},
  };
  for (const auto& [text, account] : cases) EXPECT_EQ(accountInText(text), account) << text;
}

}  // namespace
}  // namespace gm::customers
