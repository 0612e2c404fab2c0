// The recipients of a mail chosen among the customers: the e-mail
// addresses of the marked customers appended in marking order, customers
// without one passed over, nothing marked leaving the recipients as they
// were.
#include "customer_fixture.h"
#include "library/catalogue/text_utilities.h"
#include "library/output/mail_dialogs.h"
#include "platform/console/keys.h"

namespace gm::customers::test {
namespace {

namespace key = console::key;

class CustomerMailTest : public CustomerTest {};

TEST_F(CustomerMailTest, MarkedCustomersAddTheirAddresses) {
  customer("A1", [](Customer& c) { c.email = "a@x.pl"; });
  customer("B2");
  customer("C3", [](Customer& c) { c.email = "c@y.pl"; });
  std::string recipients = "first@z.pl ";
  keys({key::Down, key::Down, key::Space, key::Up, key::Space, key::Up, key::Space, key::Enter});
  output::addCustomerAddresses(recipients);
  EXPECT_EQ(catalogue::trimmed(recipients), "first@z.pl;c@y.pl;a@x.pl;") << "B2 has no address";
  EXPECT_EQ(recipients.size(), 255u);
  keys({key::Esc});
  output::addCustomerAddresses(recipients);
  EXPECT_EQ(catalogue::trimmed(recipients), "first@z.pl;c@y.pl;a@x.pl;") << "nothing marked";
}

}  // namespace
}  // namespace gm::customers::test
