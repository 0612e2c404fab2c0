// External document pairs end to end on the demo installation: a receipt
// of the approved register exported through Shift+F5 "2 Eksport", then
// imported through F5 "2 Import" of the working register as a new working
// receipt, the pair gone after; a pair previewed on screen, its prices and
// values blank for the clerk from whom prices are hidden; a product and a
// contractor the pair names and this installation lacks added through the
// product form and the customer card.
#include <gtest/gtest.h>

#include <functional>

#include "document_register_run.h"
#include "entry_session.h"
#include "working_documents.h"
#include "platform/native/file_names.h"
#include "platform/table/work_areas.h"
#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "support/data_set_builder.h"
#include "support/settings_dir_scope.h"
#include "platform/xbase/clock.h"
#include "warehouse/cards/card_store.h"
#include "library/session/data_set.h"
#include "warehouse/documents/customer_checks.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/warehouses.h"

namespace gm::e2e {
namespace {

using console::key::Enter;
using console::key::Esc;
using console::key::PgDn;

class ExternalPairsTest : public ::testing::Test {
 protected:
  ExternalPairsTest() {
    inDataSet(installation_.root(), [] {
      // open to the demo's clerk (user 1) too
      testing::appendRecord(documents::kWarehousesTable, documents::WarehouseRecord{"M  5", "1", false});
      cards::ProductCard product;
      product.index = "A1";
      product.name = "Towar A1";
      product.goods = "T";
      testing::appendRecord(cards::kProductsTable, product);
      // The branch the export names as the contractor, known to the
      // customer file under the same name and town.
      const session::DataSetRecord& branch = session::DataSetState::current().record();
      documents::Customer customer;
      customer.code = branch.departmentName;
      customer.name1 = branch.text(7);
      customer.name2 = branch.text(8);
      customer.name3 = branch.text(9);
      customer.town = branch.text(11);
      testing::appendRecord(documents::kCustomersTable, customer);
    });
    documents::DocumentHeader h;
    h.key = documents::DocumentKey{"M", "  5", "PZ", "+", "25/0000007", "", ""};
    h.date = xbase::today();
    addDocument(installation_.root(), documents::DocumentSet::Approved, h, "A1", 4);
  }

  // The receipts' register of warehouse 5 in a set ("3" approved, "1"
  // working) as the user, the hot key, the menu's item, the keys; the
  // menus left.
  std::vector<std::string> pairMenu(const char* set, int hotKey, const char* item, const std::vector<int>& keys,
                                    const std::string& user = "ADMIN") {
    std::vector<int> typed;
    for (const char c : std::string(item)) typed.push_back(static_cast<unsigned char>(c));
    typed.push_back(Enter);
    typed.insert(typed.end(), keys.begin(), keys.end());
    return inDocumentRegister(installation_, set, "2", "5", hotKey, typed, user);
  }

  // The exported pair's positions file changed as another system would.
  void editPairPositions(const std::function<void(table::Table&)>& edit) {
    inDataSet(installation_.root(), [&] {
      table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
      areas.select(0);
      const int area = areas.current();
      ASSERT_TRUE(areas.use({native::resolveCaseInsensitive(installation_.root() + "/0000007.POZ"), "", true, false}));
      edit(*areas.table(area));
      areas.close(area);
    });
  }


  Installation installation_;
  testing::SettingsDirScope settings_{installation_.root() + "/registry"};
};

TEST_F(ExternalPairsTest, AReceiptExportedFromTheApprovedSetIsImportedIntoTheWorkingSet) {
  // The directory left empty (the current one), the name proposed from the
  // number, the dialog accepted.
  const auto exported = pairMenu("3", console::key::shiftF(5), "2", {kSnapshot, PgDn, kSnapshot, Enter});
  ASSERT_EQ(exported.size(), 3u);
  EXPECT_TRUE(holds(exported[0], "Dokumenty zewnętrzne")) << exported[0];
  EXPECT_TRUE(holds(exported[0], "2 Eksport")) << exported[0];
  EXPECT_TRUE(holds(exported[1], "Adres dokumentu zewnętrznego")) << exported[1];
  EXPECT_TRUE(holds(exported[1], "0000007")) << exported[1];
  EXPECT_TRUE(holds(exported[2], "Utworzono dokument zewnętrzny")) << exported[2];
  ASSERT_TRUE(native::fileExists(installation_.root() + "/0000007.NAG"));

  // Import: the directory, the pair from the list, "Import", the date
  // dialog accepted.
  const auto imported =
      pairMenu("1", console::key::f(5), "2", {PgDn, kSnapshot, Enter, kSnapshot, 'I', PgDn, kSnapshot, Enter});
  ASSERT_EQ(imported.size(), 4u);
  EXPECT_TRUE(holds(imported[1], "0000007")) << imported[1];
  EXPECT_TRUE(holds(imported[2], "Import")) << imported[2];
  EXPECT_TRUE(holds(imported[3], "Utworzono dokument magazynowy")) << imported[3];
  EXPECT_TRUE(holds(imported[3], "w magazynie:  5")) << imported[3];
  EXPECT_FALSE(native::fileExists(installation_.root() + "/0000007.NAG"));
}

// The export dialog's address choice shows one radio button chosen, the
// one pressed last; the import's date drop-down shows whole.
TEST_F(ExternalPairsTest, ThePairDialogsShowOneAddressChosenAndTheWholeDateChoice) {
  // the second radio button (under the directory and the name) pressed
  const auto exported = pairMenu("3", console::key::shiftF(5), "2",
                                 {console::key::Down, console::key::Down, console::key::Down, console::key::Space,
                                  kSnapshot, PgDn, Enter});
  ASSERT_EQ(exported.size(), 2u);
  EXPECT_TRUE(holds(exported[1], "( )symbol i adres klienta z dokumentu")) << exported[1];
  EXPECT_TRUE(holds(exported[1], "(■)symbol i adres oddziału jako adres klienta")) << exported[1];
  const auto imported = pairMenu("1", console::key::f(5), "2", {PgDn, Enter, 'I', kSnapshot, Esc, Esc});
  ASSERT_EQ(imported.size(), 2u);
  EXPECT_TRUE(holds(imported[1], "Data utworzonego dokumentu: [dzisiejsza        ]v")) << imported[1];
}

// A pair whose second product is declined is listed as taken in part; its
// next import, once the product is known, takes that position alone and
// the pair, all taken, is gone.
TEST_F(ExternalPairsTest, APartlyImportedPairIsMarkedSoAndItsNextImportTakesTheRest) {
  pairMenu("3", console::key::shiftF(5), "2", {PgDn, Enter});
  editPairPositions([](table::Table& rows) {
    ASSERT_TRUE(rows.appendBlank());
    rows.setField(rows.layout().find("POZYCJA"), xbase::Value("   2"));
    rows.setField(rows.layout().find("TOWAR_DO"), xbase::Value("NOWY2"));
    rows.setField(rows.layout().find("ILOSC"), xbase::Value(3.0));
    rows.commit();
  });
  // The product declined ("Rezygnacja"), the list shown again.
  const auto partly = pairMenu("1", console::key::f(5), "2",
                               {PgDn, Enter, 'I', PgDn, kSnapshot, Enter, kSnapshot, Enter, kSnapshot, Esc});
  ASSERT_EQ(partly.size(), 4u);
  EXPECT_TRUE(holds(partly[1], "Brak indeksu w Kartotece Produktów")) << partly[1];
  EXPECT_TRUE(holds(partly[2], "Pominięto   1 pozycji")) << partly[2];
  EXPECT_TRUE(holds(partly[3], "0000007  *")) << partly[3];
  inDataSet(installation_.root(), [] {
    cards::ProductCard product;
    product.index = "NOWY2";
    product.goods = "T";
    testing::appendRecord(cards::kProductsTable, product);
  });
  const auto rest = pairMenu("1", console::key::f(5), "2", {PgDn, Enter, 'I', kSnapshot, Enter, PgDn, kSnapshot, Enter});
  ASSERT_EQ(rest.size(), 3u);
  EXPECT_TRUE(holds(rest[1], "Czy utworzyć dokument z pozostałych 1 pozycji?")) << rest[1];
  EXPECT_TRUE(holds(rest[2], "Utworzono dokument magazynowy")) << rest[2];
  EXPECT_FALSE(native::fileExists(installation_.root() + "/0000007.NAG"));
  std::vector<std::string> taken;
  for (const auto& p : liveRecords<documents::DocumentPosition>(
           installation_.root(), documents::tablesOf(documents::DocumentSet::Working).positions, 0))
    taken.push_back(catalogue::trimmed(p.index) + ":" + std::to_string(static_cast<int>(p.quantity)));
  EXPECT_EQ(taken, (std::vector<std::string>{"A1:4", "NOWY2:3"})) << "each position taken once";
}

// With prices hidden below level 2 the administrator sees the pair's
// prices and values (4 at 2.50) and the clerk (level 3) the same screen
// with them blank.
TEST_F(ExternalPairsTest, AnExportedPairIsPreviewedOnScreenThroughTheOutputChooser) {
  setDataSetParameter(installation_.root(), "GMMEM.MEM", "MEMBEZCEN", xbase::Value(true));
  pairMenu("3", console::key::shiftF(5), "2", {PgDn, Enter});
  const struct {
    const char* user;
    bool amounts;
  } cases[] = {{"ADMIN", true}, {"OPERATOR", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.user);
    // "1 Przeglądanie", the directory, the pair, the chooser's word that no
    // printer is installed, "Ekran" (all it offers a user who may not
    // print), the preview, the chooser and the list left.
    const auto shown = pairMenu("3", console::key::shiftF(5), "1",
                                {PgDn, Enter, Enter, kSnapshot, Enter, kSnapshot, Esc, Esc, Esc}, c.user);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_TRUE(holds(shown[1], "Ekran")) << shown[1];
    EXPECT_TRUE(holds(shown[2], "Dokument: PZ+ 25/0000007")) << shown[2];
    EXPECT_TRUE(holds(shown[2], "P O Z Y C J E")) << shown[2];
    EXPECT_TRUE(holds(shown[2], "Pozycja:     Sww:")) << shown[2];
    EXPECT_TRUE(holds(shown[2], "A1")) << shown[2];
    for (const char* label : {"Wartość  :", "Cena:", "Wart.VAT:"}) {
      std::string row;
      for (const std::string& line : screenRows(shown[2]))
        if (holds(line, label)) row = line;
      ASSERT_FALSE(row.empty()) << label << "\n" << shown[2];
      EXPECT_EQ(row.find_first_of("0123456789") != std::string::npos, c.amounts) << row;
    }
  }
}

TEST_F(ExternalPairsTest, AProductThePairNamesIsAddedThroughTheProductForm) {
  pairMenu("3", console::key::shiftF(5), "2", {PgDn, Enter});
  // The partner's index is not in this installation's product file.
  editPairPositions([](table::Table& rows) {
    rows.goTo(1);
    rows.setField(rows.layout().find("TOWAR_DO"), xbase::Value("NOWY1"));
  });
  // "Dopisać" (the third button), the form accepted as preset.
  const auto imported = pairMenu("1", console::key::f(5), "2",
                                 {PgDn, Enter, 'I', PgDn, kSnapshot, console::key::Right, console::key::Right, Enter,
                                  kSnapshot, PgDn, kSnapshot, Enter});
  ASSERT_EQ(imported.size(), 4u);
  EXPECT_TRUE(holds(imported[1], "Brak indeksu w Kartotece Produktów")) << imported[1];
  EXPECT_TRUE(holds(imported[1], "Dopisać")) << imported[1];
  EXPECT_TRUE(holds(imported[2], "DOPISANIE NOWEGO INDEKSU")) << imported[2];
  EXPECT_TRUE(holds(imported[3], "Utworzono dokument magazynowy")) << imported[3];
  EXPECT_FALSE(holds(imported[3], "Pominięto")) << imported[3];
  std::optional<cards::ProductCard> added;
  inDataSet(installation_.root(), [&] {
    cards::CardStore store(false);
    if (const auto found = store.findProduct("NOWY1")) added = found->record;
  });
  ASSERT_TRUE(added);
  EXPECT_EQ(catalogue::trimmed(added->name), "Towar A1");
}

TEST_F(ExternalPairsTest, AContractorThePairNamesIsAddedThroughTheCustomerCard) {
  pairMenu("3", console::key::shiftF(5), "2", {PgDn, Enter});
  // This installation knows the branch the pair names by another symbol.
  std::string branch;
  inDataSet(installation_.root(), [&] {
    branch = catalogue::trimmed(session::DataSetState::current().record().departmentName);
    catalogue::TableUse customers(documents::kCustomersTable, "");
    ASSERT_TRUE(customers);
    customers->goTo(customers->recordCount());
    ASSERT_TRUE(customers->lockRecord(customers->recno()));
    customers->setField(customers->layout().find("KLIENT"), xbase::Value("INNY"));
    customers->flush();
    customers->unlockRecord(customers->recno());
  });
  // "Dopisać" (the third button), the customer card saved as preset.
  const auto imported = pairMenu("1", console::key::f(5), "2",
                                 {PgDn, Enter, 'I', PgDn, kSnapshot, console::key::Right, console::key::Right, Enter,
                                  kSnapshot, PgDn, kSnapshot, Enter});
  ASSERT_EQ(imported.size(), 4u);
  EXPECT_TRUE(holds(imported[1], "Brak w zbiorze klienta:" + branch)) << imported[1];
  EXPECT_TRUE(holds(imported[2], "EWIDENCJA KLIENTÓW")) << imported[2];
  EXPECT_TRUE(holds(imported[3], "Utworzono dokument magazynowy")) << imported[3];
  std::optional<documents::Customer> added;
  std::string contractor;
  inDataSet(installation_.root(), [&] {
    added = documents::findCustomer(branch, documents::customerCodeWidth());
    catalogue::TableUse headers(documents::tablesOf(documents::DocumentSet::Working).headers, "");
    catalogue::TableRecords<documents::DocumentHeader> rows(*headers);
    if (headers->recordCount() > 0) contractor = catalogue::trimmed(rows.read(headers->recordCount()).contractor);
  });
  EXPECT_TRUE(added.has_value());
  EXPECT_EQ(contractor, branch);
}

}  // namespace
}  // namespace gm::e2e
