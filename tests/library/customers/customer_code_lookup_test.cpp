// A field's customer code looked up from a form: Tab lists the customers
// whose symbol begins with the typed text, by symbol with their town, and
// puts the chosen symbol into the field; none beeps; Ctrl+F1 gives the
// symbol of the customer the customers table stands on.
#include <gtest/gtest.h>

#include "customer_fixture.h"
#include "library/catalogue/catalogue_table.h"
#include "library/customers/customer_code_lookup.h"
#include "library/screen/form_reader.h"
#include "platform/console/keys.h"

namespace gm::customers {
namespace {

namespace key = console::key;
using xbase::Value;

class CustomerCodeLookupTest : public test::CustomerTest {
 protected:
  CustomerCodeLookupTest() {
    customer("ABC", [](Customer& c) { c.town = "KRAKOW"; });
    customer("ABD", [](Customer& c) { c.town = "WARSZAWA"; });
    customer("XYZ", [](Customer& c) { c.town = "GDANSK"; });
    field.prompt = "Klient:";
    field.valueRoutine = customerCodeValue;
  }
  std::string read() {
    screen::readForm(console(), {&field});
    return std::string(symbol.str().substr(0, 3));
  }

  Value symbol = std::string(15, ' ');
  screen::FormField field{std::make_unique<console::Get>(0, 0, console::bindTo(symbol), "KLIENT")};
};

TEST_F(CustomerCodeLookupTest, TabListsTheCustomersOfTheTypedSymbolWithTheirTowns) {
  type("AB");
  keys({key::Tab, kSnapshot, key::Down, key::Enter, key::Enter});
  EXPECT_EQ(read(), "ABD");
  ASSERT_EQ(snapshots().size(), 1u);
  EXPECT_TRUE(shown("Podpowiedź dla Klient: AB")) << screenText();
  EXPECT_NE(snapshots()[0].find("ABC             KRAKOW"), std::string::npos) << snapshots()[0];
  EXPECT_EQ(snapshots()[0].find("XYZ"), std::string::npos) << snapshots()[0];

  const int beeps = script().beeps();
  symbol = Value(std::string(15, ' '));
  type("Q");
  keys({key::Tab, key::Enter});
  EXPECT_EQ(read(), "Q  ");
  EXPECT_EQ(script().beeps(), beeps + 1);
}

TEST_F(CustomerCodeLookupTest, CtrlF1GivesTheCustomerTheTableStandsOn) {
  catalogue::TableUse customers(kCustomersTable, "");
  ASSERT_TRUE(customers);
  customers->goTo(3);
  keys({key::ctrlF(1), key::Enter});
  EXPECT_EQ(read(), "XYZ");
}

}  // namespace
}  // namespace gm::customers
