// The real program gm in a terminal along a customer's conversations: "2
// Obsługa Kartotek", "3 Kartoteka Klientów", F8 on the customer, a
// conversation added in its row and shown in the list; Esc back to the
// customer card, the menus left and the work ended.
#include <gtest/gtest.h>

#include "app/program_functions.h"
#include "library/customers/customer_record.h"
#include "platform/xbase/context.h"
#include "program_fixture.h"
#include "support/data_set_builder.h"

namespace gm::testing {
namespace {

class CustomerRegistersPathTest : public ProgramTest {
 protected:
  CustomerRegistersPathTest() {
    app::registerProgramFunctions();
    xbase::Context context;
    xbase::ContextScope scope(context);
    useFirstDataSet(installation_.root());
    customers::Customer customer;
    customer.symbol = "ALFA";
    customer.name1 = "FIRMA ALFA";
    appendRecord(customers::kCustomersTable, customer);
  }
};

TEST_F(CustomerRegistersPathTest, AConversationIsAddedForTheCustomerOfTheCard) {
  TerminalSession gm(inInstallation());
  logIn(gm, "ADMIN");
  openCardRegister(gm, "3", "Kartoteka Klientów", "EWIDENCJA KLIENTÓW");
  ASSERT_TRUE(gm.waitFor("FIRMA ALFA")) << gm.screen();
  gm.press("F8");
  ASSERT_TRUE(gm.waitFor("EWIDENCJA ROZMÓW Z KLIENTEM")) << gm.screen();
  gm.type("D");  // "Dopisz"
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("rezygnacja z dopisywania")) << gm.screen();
  gm.press("Enter");  // today
  gm.type("Oferta na regaly");
  gm.press("Enter");
  gm.press("Enter");  // no person
  gm.press("Enter");  // no mark: written
  gm.press("Escape");  // no second conversation
  ASSERT_TRUE(gm.waitFor("Oferta na regaly")) << gm.screen();
  gm.press("Escape");  // back to the customer card
  ASSERT_TRUE(gm.waitFor("EWIDENCJA KLIENTÓW")) << gm.screen();
  gm.press("Escape");
  ASSERT_TRUE(gm.waitFor("3 Kartoteka Klientów")) << gm.screen();
  gm.press("Escape");
  ASSERT_TRUE(gm.waitFor("2 Obsługa Kartotek")) << gm.screen();
  gm.press("Escape");
  endWork(gm);
}

}  // namespace
}  // namespace gm::testing
