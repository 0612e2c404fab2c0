// The lookups of the document reports' filter form from the report menu:
// Tab on a warehouse field fills it from the warehouse list, on the index
// fragment from the product lookup, and the mask editor on "Maska na
// Indeks" sets a mask that the printout then keeps to; Ctrl+F1 carries the
// warehouse of the last confirmed form.
#include <gtest/gtest.h>

#include "entry_session.h"
#include "platform/xbase/clock.h"
#include "support/data_set_builder.h"
#include "support/settings_dir_scope.h"
#include "warehouse/cards/card_records.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/documents/warehouses.h"
#include "working_documents.h"

namespace gm::e2e {
namespace {

using console::key::Enter;
using console::key::Esc;
using console::key::PgDn;
using console::key::Tab;

// Warehouse 7, last of the organisational units, with a receipt of AB01
// and one of XY01.
void addWarehouseWithTwoReceipts(const Installation& installation) {
  inDataSet(installation.root(), [] {
    testing::appendRecord(documents::kWarehousesTable, documents::WarehouseRecord{"M  7", "", false, "Magazyn boczny"});
  });
  for (const char* index : {"AB01", "XY01"}) {
    documents::DocumentHeader h;
    h.key = documents::DocumentKey{"M", "  7", "PZ", "+", std::string("25/") + index, "", ""};
    h.date = xbase::today();
    addDocument(installation.root(), documents::DocumentSet::Approved, h, index, 4);
  }
}

// Report 13 from the report menu on the screen: Tab on "Magazyn od" and
// Enter in the list, then Tab on "Maska na Indeks" and the editor's keys,
// then the preview. Snapshots: the list, the form, the editor, the form,
// the preview.
std::vector<std::string> maskedReport(const std::function<void(ProgramRun&)>& editorKeys) {
  Installation installation;
  const testing::SettingsDirScope settings(installation.root() + "/registry");
  addWarehouseWithTwoReceipts(installation);
  ProgramRun run(installation);
  run.login("ADMIN", installation.password("ADMIN"));
  for (const char* choice : {"2", "", "", "1", "3"}) {  // no printers installed; "Ekran"
    run.type(choice);
    run.key(Enter);
  }
  run.key(Tab);
  run.key(kSnapshot);  // the warehouse list
  run.key(console::key::End);  // warehouse 7, after any of the demonstration's
  run.key(Enter);
  run.key(kSnapshot);  // the form
  for (int i = 0; i < 6; ++i) run.key(Enter);  // to the mask
  run.key(Tab);
  run.key(kSnapshot);  // the mask editor
  editorKeys(run);
  run.key(kSnapshot);  // the form
  run.key(PgDn);
  run.key(kSnapshot);  // the preview
  for (int i = 0; i < 5; ++i) run.key(Esc);
  run.key(Enter);
  EXPECT_EQ(run.run({"w"}), 0) << run.screenText();
  return run.snapshots();
}

// The form, the report menu, the chooser and the main menu left, the run
// ended; its snapshots.
std::vector<std::string> leaveFormAndRun(ProgramRun& run) {
  for (int i = 0; i < 4; ++i) run.key(Esc);
  run.key(Enter);
  EXPECT_EQ(run.run({"w"}), 0) << run.screenText();
  return run.snapshots();
}

TEST(ReportFilterLookups, TabFillsTheWarehouseFromItsListAndTheMaskEditorsMaskFiltersThePrintout) {
  const struct {
    std::function<void(ProgramRun&)> keys;
    const char* mask;  // as the form shows it afterwards
    std::vector<const char*> shown, hidden;
  } cases[] = {
      {[](ProgramRun& run) {
         run.type("AB");
         run.key(Enter);
       },
       "Maska na Indeks AB??????????????????", {"25/AB01"}, {"25/XY01"}},
      {[](ProgramRun& run) { run.key(Esc); }, "Maska na Indeks ????????????????????", {"25/AB01", "25/XY01"}, {}},
      // Text that would widen an expression is only characters to match.
      {[](ProgramRun& run) {
         run.type("A'.or.");
         run.key(Enter);
       },
       "Maska na Indeks A'.or.??????????????", {}, {"25/AB01", "25/XY01"}},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> shots = maskedReport(c.keys);
    ASSERT_EQ(shots.size(), 5u);
    EXPECT_TRUE(holds(shots[0], "MAGAZYNY")) << shots[0];
    EXPECT_TRUE(holds(shots[0], "    7 Magazyn boczny")) << shots[0];
    EXPECT_TRUE(holds(shots[1], "Magazyn od  7  do")) << shots[1];
    EXPECT_TRUE(holds(shots[2], "MASKA")) << shots[2];
    EXPECT_TRUE(holds(shots[2], "Pozycja 12345678901234567890")) << shots[2];
    EXPECT_TRUE(holds(shots[2], "Maska   ????????????????????")) << shots[2];
    EXPECT_TRUE(holds(shots[3], c.mask)) << shots[3];
    for (const char* text : c.shown) EXPECT_TRUE(holds(shots[4], text)) << text << "\n" << shots[4];
    for (const char* text : c.hidden) EXPECT_FALSE(holds(shots[4], text)) << text << "\n" << shots[4];
  }
}

TEST(ReportFilterLookups, TabOnTheIndexFragmentTakesAnIndexFromTheProductLookup) {
  Installation installation;
  const testing::SettingsDirScope settings(installation.root() + "/registry");
  inDataSet(installation.root(), [] {
    cards::ProductCard product;
    product.index = "KL77";
    product.name = "Klej stolarski";
    product.goods = "T";
    testing::appendRecord(cards::kProductsTable, product);
  });
  ProgramRun run(installation);
  run.login("ADMIN", installation.password("ADMIN"));
  for (const char* choice : {"2", "", "", "1", "3"}) {
    run.type(choice);
    run.key(Enter);
  }
  for (int i = 0; i < 5; ++i) run.key(Enter);  // to "Indeks zawiera"
  run.key(Tab);
  run.key(console::key::Right);  // "Kartoteka Produktów"
  run.key(Enter);
  run.key(kSnapshot);  // the product list
  run.key(Enter);
  run.key(kSnapshot);  // the form
  const std::vector<std::string> shots = leaveFormAndRun(run);
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_TRUE(holds(shots[0], "Podpowiedź z Kartoteki Produktów")) << shots[0];
  EXPECT_TRUE(holds(shots[0], "Klej stolarski")) << shots[0];
  EXPECT_TRUE(holds(shots[1], "Indeks zawiera KL77")) << shots[1];
  EXPECT_TRUE(holds(shots[1], " Indeks od                  do")) << shots[1];  // the bounds stay empty
}

TEST(ReportFilterLookups, CtrlF1CarriesTheWarehouseOfTheLastConfirmedForm) {
  Installation installation;
  const testing::SettingsDirScope settings(installation.root() + "/registry");
  addWarehouseWithTwoReceipts(installation);
  ProgramRun run(installation);
  run.login("ADMIN", installation.password("ADMIN"));
  for (const char* choice : {"2", "", "", "1", "3"}) {
    run.type(choice);
    run.key(Enter);
  }
  run.key(Tab);
  run.key(console::key::End);
  run.key(Enter);      // warehouse 7 from the list
  run.key(PgDn);       // the preview
  run.key(Esc);        // the chooser again
  run.key(Enter);      // "Ekran"
  for (const char* choice : {"1", "3"}) {
    run.type(choice);
    run.key(Enter);
  }
  run.key(kSnapshot);  // the form as a new report starts it
  run.key(console::key::ctrlF(1));
  run.key(kSnapshot);  // the form
  const std::vector<std::string> shots = leaveFormAndRun(run);
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_FALSE(holds(shots[0], "Magazyn od  7  do")) << shots[0];
  EXPECT_TRUE(holds(shots[1], "Magazyn od  7  do")) << shots[1];
}

}  // namespace
}  // namespace gm::e2e
