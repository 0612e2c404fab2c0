// Tab lookups in the forms of document entry, end to end: the customer
// list filling a receipt's supplier, and the product lookup of its
// position's index filling the field from the stock cards of the
// document's warehouse; under the name-search system the customer and
// product searches in their place.
#include <gtest/gtest.h>

#include "entry_session.h"
#include "working_documents.h"
#include "support/data_set_builder.h"
#include "platform/console/keys.h"
#include "warehouse/documents/customer_checks.h"

namespace gm::e2e {
namespace {

using console::key::Down;
using console::key::Enter;
using console::key::Esc;
using console::key::PgDn;
using console::key::Tab;

// Three products with a stock card each in warehouse "  1".
const warehouse::DemoDataSize kProducts{3, 0, 1};

// The products' installation with two suppliers, ALFA in Radom and DOST1
// in Kielce.
void addSuppliers(const Installation& installation) {
  inDataSet(installation.root(), [] {
    for (const char* code : {"ALFA", "DOST1"}) {
      documents::Customer customer;
      customer.code = code;
      customer.town = code == std::string("ALFA") ? "RADOM" : "KIELCE";
      customer.supplier = true;
      testing::appendRecord(documents::kCustomersTable, customer);
    }
  });
}

// A new header of the PZ register of warehouse 1, at its supplier.
void addReceipt(ProgramRun& run, const Installation& installation) {
  run.login("ADMIN", installation.password("ADMIN"));
  for (const char* choice : {"3", "1", "2", "1"}) {
    run.type(choice);
    run.key(Enter);
  }
  run.type("D");  // "Dopisz"
  run.key(Enter);
  for (int i = 0; i < 2; ++i) run.key(Enter);  // the number drawn, today
}

// The header saved: the positions open at once, a new position at its
// index.
void saveHeaderToIndex(ProgramRun& run) {
  run.key(PgDn);
  run.key(Enter);  // "Czy poprawnie?" - Tak
  run.key(Enter);  // the position number proposed
  run.key(Enter);  // no barcode
}

// The position not saved, the registers and menus left, the work ended.
void leaveUnsaved(ProgramRun& run) {
  run.key(Esc);  // the position
  run.key(Esc);  // the positions register
  for (int i = 0; i < 4; ++i) run.key(Esc);
  run.key(Enter);
}

TEST(EntryLookups, TabChoosesTheSupplierAndAStockCardOfTheWarehouse) {
  Installation installation(kProducts);
  addSuppliers(installation);
  ProgramRun run(installation);
  addReceipt(run, installation);
  run.key(Tab);    // the supplier: the customer list
  run.key(kSnapshot);
  run.key(Down);
  run.key(Enter);  // DOST1
  saveHeaderToIndex(run);
  run.key(Tab);    // the index: "Wybierz rodzaj podpowiedzi"
  run.key(Enter);  // "Kartoteka Magazynowa"
  run.key(kSnapshot);
  run.key(Down);
  run.key(Enter);  // the second card
  run.key(Enter);  // the index taken
  run.key(kSnapshot);
  leaveUnsaved(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 3u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Klienci wg  Symbolu (TAB-wg miasta/NIP )")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[1], "Podpowiedź z Kartoteki Magazynowej")) << run.snapshots()[1];
  EXPECT_TRUE(holds(run.snapshots()[1], "000003")) << run.snapshots()[1];
  EXPECT_TRUE(holds(run.snapshots()[2], "Dostawca :DOST1")) << run.snapshots()[2];
  EXPECT_TRUE(holds(run.snapshots()[2], "Indeks :000002")) << run.snapshots()[2];
  EXPECT_FALSE(holds(run.snapshots()[2], "Podpowiedź z Kartoteki Magazynowej")) << "the list's screen given back";
}

TEST(EntryLookups, TabInsideTheListsChangesTheirOrderAndTheirCards) {
  Installation installation(kProducts);
  addSuppliers(installation);
  ProgramRun run(installation);
  addReceipt(run, installation);
  run.key(Tab);    // the supplier: the customer list by symbol
  run.key(Tab);    // by town
  run.key(kSnapshot);
  run.key(Enter);  // the first by town: DOST1 of Kielce
  saveHeaderToIndex(run);
  run.key(Tab);    // the index: "Wybierz rodzaj podpowiedzi"
  run.key(Down);
  run.key(Enter);  // "Kartoteka Produktów", by index
  run.key(Tab);    // by name
  run.key(kSnapshot);
  run.key(Down);
  run.key(Enter);  // the second product by name
  run.key(Enter);  // the index taken
  run.key(kSnapshot);
  leaveUnsaved(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 3u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Klienci wg miasta  (TAB-wg NIP/symbolu)")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[1], "Podpowiedź z Kartoteki Produktów wg Nazwy")) << run.snapshots()[1];
  EXPECT_TRUE(holds(run.snapshots()[2], "Dostawca :DOST1")) << run.snapshots()[2];
  EXPECT_FALSE(holds(run.snapshots()[2], "Indeks :      ")) << run.snapshots()[2];
}

TEST(EntryLookups, UnderTheNameSearchSystemTabSearchesTheCustomersAndTheProducts) {
  Installation installation(kProducts);
  addSuppliers(installation);
  setDataSetParameter(installation.root(), "kcmem.mem", "MKCJAKTAB", xbase::Value(2.0));
  ProgramRun run(installation);
  addReceipt(run, installation);
  run.key(Tab);  // the supplier: the customer search
  run.key(kSnapshot);
  run.type("DOST1");
  run.key(PgDn);  // the one customer found
  saveHeaderToIndex(run);
  run.key(Tab);    // the index: "Wybierz rodzaj podpowiedzi"
  run.key(kSnapshot);
  run.key(Enter);  // "Kartoteka Produktów": the product search
  run.type("000002");
  run.key(PgDn);   // the one product found, shown at once
  run.key(kSnapshot);
  leaveUnsaved(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 3u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Podaj parametry wyszukiwania.")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[1], "Wybierz rodzaj podpowiedzi")) << run.snapshots()[1];
  EXPECT_TRUE(holds(run.snapshots()[2], "Dostawca :DOST1")) << run.snapshots()[2];
  EXPECT_TRUE(holds(run.snapshots()[2], "Indeks :000002")) << run.snapshots()[2];
}

}  // namespace
}  // namespace gm::e2e
