// The approval runs and the generation of documents from the document
// menu, end to end on the demo installation: a whole warehouse approved
// with one position failing and its error list shown; a document
// generated from an approved one and then approved from the list.
#include <gtest/gtest.h>

#include <functional>

#include "entry_session.h"
#include "working_documents.h"
#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "platform/console/keys.h"
#include "support/data_set_builder.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/warehouses.h"

namespace gm::e2e {
namespace {

using console::key::Down;
using console::key::Enter;
using console::key::Esc;
using documents::DocumentHeader;
using documents::DocumentSet;

// A key no screen of the program answers. The approval run takes a key
// waiting at each position (to let the user stop it), so a script queues
// some of these ahead of the keys meant for the run's final report.
constexpr int kIdleKey = 1999;
constexpr int kIdleKeys = 12;

class DocumentRunsTest : public ::testing::Test {
 protected:
  DocumentRunsTest() {
    inDataSet([] {
      testing::appendRecord(documents::kWarehousesTable, documents::WarehouseRecord{"M5", "", false});
      cards::ProductCard product;
      product.index = "A1";
      product.goods = "T";
      testing::appendRecord(cards::kProductsTable, product);
    });
  }

  void inDataSet(const std::function<void()>& body) { e2e::inDataSet(installation_.root(), body); }

  void document(const char* kind, const char* sign, const char* number, double quantity) {
    addWorkingDocument(installation_.root(), kind, sign, number, quantity);
  }

  template <class Record>
  std::vector<Record> records(int table) {
    std::vector<Record> all;
    inDataSet([&] {
      catalogue::TableUse use(table, "");
      catalogue::TableRecords<Record> rows(*use);
      for (std::uint32_t r = 1; r <= use->recordCount(); ++r) {
        Record record = rows.read(r);
        if (!use->deleted()) all.push_back(record);
      }
    });
    return all;
  }

  std::vector<std::string> working() {
    std::vector<std::string> keys;
    for (const DocumentHeader& h : records<DocumentHeader>(documents::tablesOf(DocumentSet::Working).headers))
      keys.push_back(catalogue::trimmed(h.key.kind) + h.key.sign + catalogue::trimmed(h.key.number));
    return keys;
  }

  // Main menu "3 Obsługa Dokumentów", then "2 Zatwierdzenie Zbioru Dokumentów".
  static void openApprovalMenu(ProgramRun& run) {
    for (const char* choice : {"3", "2"}) {
      run.type(choice);
      run.key(Enter);
    }
  }

  // From the approval menu: it, the document menu and the main menu closed,
  // the end of work confirmed.
  static void leave(ProgramRun& run) {
    for (int i = 0; i < 3; ++i) run.key(Esc);
    run.key(Enter);
  }

  Installation installation_;
};

TEST_F(DocumentRunsTest, WholeWarehouseApprovalListsTheFailedPosition) {
  document("PZ", "+", "00/0000001", 10);
  document("WZ", "-", "00/0000002", 20);
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openApprovalMenu(run);
  run.type("1");
  run.key(Enter);
  run.type("5");
  run.key(Enter);    // "Wybierz numer magazynu:"
  run.key(kSnapshotKey);
  run.type("P");     // "Potwierdzenie" (not preselected)
  for (int i = 0; i < kIdleKeys; ++i) run.key(kIdleKey);
  run.key(kSnapshotKey);
  run.key(Enter);    // "Wyświetlić listę błędów"
  run.key(kSnapshotKey);
  run.key(Esc);
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 3u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Zatwierdzić wszystkie dokumenty z magazynu   5")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[1], "Ilość błędnych pozycji")) << run.snapshots()[1];
  EXPECT_TRUE(holds(run.snapshots()[2], "00/0000002")) << run.snapshots()[2];
  EXPECT_EQ(working(), std::vector<std::string>{"WZ-00/0000002"});
  const auto cards = records<cards::StockCard>(cards::kStockCardsTable);
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_DOUBLE_EQ(cards[0].stock, 10);
}

TEST_F(DocumentRunsTest, UnknownWarehouseIsRefused) {
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openApprovalMenu(run);
  run.type("1");
  run.key(Enter);
  run.type("9");
  run.key(Enter);
  run.key(kSnapshotKey);
  run.key(Enter);  // the message
  run.key(Esc);    // the field
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Nie ma takiego magazynu")) << run.snapshots()[0];
}

TEST_F(DocumentRunsTest, IssueGeneratedFromAnApprovedReceiptIsApprovedFromTheList) {
  document("PZ", "+", "00/0000001", 10);
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openApprovalMenu(run);
  for (const char* step : {"1", "5"}) {  // the whole warehouse: the receipt goes into stock
    run.type(step);
    run.key(Enter);
  }
  run.type("P");
  for (int i = 0; i < kIdleKeys; ++i) run.key(kIdleKey);
  run.key(Enter);  // the final report
  run.key(Esc);    // the approval menu
  for (const char* step : {"1", "4", "5"}) {  // "Dokumenty robocze", the WZ register of warehouse 5
    run.type(step);
    run.key(Enter);
  }
  run.key(console::key::f(5));  // "Dokumenty zewnętrzne"
  run.key(kSnapshotKey);
  run.key(Enter);               // "1 Generowanie dokumentu"
  run.key(console::key::PgDn);  // the number drawn, today, no switches
  run.type("PZ");
  run.key(Enter);
  run.key(console::key::PgDn);  // warehouse 5, approved set
  run.key(Enter);               // the receipt
  run.key(kSnapshotKey);
  run.key(Enter);
  for (int i = 0; i < 2; ++i) run.key(Esc);  // the register and the kind menu
  run.type("2");
  run.key(Enter);
  run.type("2");
  run.key(Enter);               // "2 wg Listy"
  run.key(console::key::PgDn);  // every document, invoice number or not
  run.key(console::key::Space); // "Wszystkie"
  run.key(Enter);
  run.key(kSnapshotKey);
  run.key(Enter);
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 3u) << run.screenText();
  EXPECT_FALSE(holds(run.snapshots()[0], "4 Generowanie MM dla serwisu")) << "the service module is off";
  EXPECT_TRUE(holds(run.snapshots()[0], "1 Generowanie dokumentu")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[1], "Wygenerowano dokument: WZ-")) << run.snapshots()[1];
  EXPECT_TRUE(holds(run.snapshots()[1], "na podstawie dokumentu: PZ+00/0000001")) << run.snapshots()[1];
  EXPECT_TRUE(holds(run.snapshots()[2], "Dokumenty zatwierdzone poprawnie")) << run.snapshots()[2];
  EXPECT_TRUE(working().empty());
  const auto cards = records<cards::StockCard>(cards::kStockCardsTable);
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_DOUBLE_EQ(cards[0].stock, 0);
}

}  // namespace
}  // namespace gm::e2e
