// The customer register through the headless console: adding a customer
// (the presets, the derived account, the credit limit of a new receiver),
// searching, changing a name, the checks of the NIP (duplicates, a wrong
// structure), the required fields, the e-mail warning, deleting a customer
// that records name, and the hot keys.
#include <gtest/gtest.h>

#include "customer_fixture.h"
#include "library/customers/customer_register.h"
#include "platform/console/keys.h"
#include "platform/xbase/clock.h"
#include "warehouse/documents/document_sets.h"

namespace gm::customers {
namespace {

namespace key = console::key;

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

class CustomerRegisterTest : public test::CustomerTest {
 protected:
  void choose(char letter) { keys({letter, key::Enter}); }
  bool run() { return runCustomerRegister(console()); }
  // The add form of a new customer with the symbol typed and accepted.
  void addCustomer(std::string_view symbol) {
    choose('d');
    type(symbol);
    keys({key::Enter});
  }
  // From the field after the symbol to the n-th field of the top of the card.
  void forward(int fields) {
    for (int i = 0; i < fields; ++i) keys({key::Enter});
  }
  bool said(std::string_view text) const {
    for (const std::string& message : messages())
      if (message.find(text) != std::string::npos) return true;
    return false;
  }
};

// Fields after the symbol, in the order of the add form.
constexpr int kReceiver = 1, kNip = 3, kName1 = 6, kEmail = 19;

struct CreditLimit {
  std::string direction, symbol, form;
  double limit = 0, days = 0;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KIERUNEK", r.direction), f("KLIENT", r.symbol), f("FORMAZAP", r.form), f("LIMIT", r.limit);
    f("DNZWLOKI", r.days);
  }
};

TEST_F(CustomerRegisterTest, ANewCustomerGetsThePresetsAndTheAccountOfItsLetter) {
  customer({.symbol = "A1", .account = "01001"});
  addCustomer("ABC");
  keys({kSnapshot, key::PgDn, key::Esc, kSnapshot, key::Esc});
  ASSERT_TRUE(run());
  const std::vector<Customer> all = customers();
  ASSERT_EQ(all.size(), 2u);
  const Customer& added = all[1];
  EXPECT_EQ(trimmed(added.symbol), "ABC");
  EXPECT_EQ(trimmed(added.account), "01002");
  EXPECT_EQ(trimmed(added.country), "POLSKA");
  EXPECT_EQ(added.countryCode, "PL");
  EXPECT_EQ(added.entered, xbase::today());
  EXPECT_EQ(added.enteredBy, " 1");
  EXPECT_EQ(added.currency, "ZLN");
  EXPECT_EQ(added.priceBasis, "T");
  EXPECT_EQ(added.exportMark, "N");
  EXPECT_TRUE(added.settlements);
  EXPECT_TRUE(added.pricesOnIssues);
  EXPECT_FALSE(added.consent);
  ASSERT_EQ(snapshots().size(), 2u);
  EXPECT_NE(snapshots()[0].find("EWIDENCJA KLIENTÓW"), std::string::npos) << snapshots()[0];
  EXPECT_NE(snapshots()[0].find("01002"), std::string::npos) << snapshots()[0];
  EXPECT_NE(snapshots()[1].find("ABC"), std::string::npos) << snapshots()[1];
}

TEST_F(CustomerRegisterTest, ANewReceiverGetsTheCreditLimitOfTheParameters) {
  set.parameter("MKLLIMF", "G").parameter("MKLLIMK", 1000.0).parameter("MKLLIMT", 14.0);
  addCustomer("ODB");
  forward(kReceiver);
  keys({key::Space, key::PgDn, key::Esc, key::Esc});
  ASSERT_TRUE(run());
  ASSERT_EQ(customers().size(), 1u);
  EXPECT_TRUE(customers()[0].receiver);
  const auto limits = set.records<CreditLimit>(kCreditLimitsTable);
  ASSERT_EQ(limits.size(), 1u);
  EXPECT_EQ(trimmed(limits[0].symbol), "ODB");
  EXPECT_EQ(trimmed(limits[0].form), "G");
  EXPECT_EQ(limits[0].direction, "N");
  EXPECT_EQ(limits[0].limit, 1000);
  EXPECT_EQ(limits[0].days, 14);
}

}  // namespace
}  // namespace gm::customers
