// The approval runs and the generation of documents from the document
// menu, end to end on the demo installation: a whole warehouse approved
// with one position failing and its error list shown; a document
// generated from an approved one and then approved from the list; the
// change menu of approved documents - a document deleted (or refused), an
// issue deleted on a card whose lots disagree with it, a position added and a position's remark updated.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "entry_session.h"
#include "screen_boxes.h"
#include "working_documents.h"
#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "platform/console/keys.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/date.h"
#include "support/data_set_builder.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/warehouses.h"

namespace gm::e2e {
namespace {

using console::key::Down;
using console::key::Enter;
using console::key::Esc;
using console::key::Up;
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
      // The demo's clerk, user 1, is listed for the warehouse.
      testing::appendRecord(documents::kWarehousesTable, documents::WarehouseRecord{"M  5", "1", false});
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

  // From the approval menu: warehouse 5 approved whole, back in the
  // document menu.
  static void approveWarehouse(ProgramRun& run) {
    for (const char* step : {"1", "5"}) {
      run.type(step);
      run.key(Enter);
    }
    run.type("P");
    for (int i = 0; i < kIdleKeys; ++i) run.key(kIdleKey);
    run.key(Enter);  // the final report
    run.key(Esc);    // the approval menu
  }

  // From the working set's document menu: the approved set's register of
  // the kind's line in warehouse 5.
  static void openApproved(ProgramRun& run, const char* kindLine) {
    for (const char* step : {"3", kindLine, "5"}) {
      run.type(step);
      run.key(Enter);
    }
  }

  // Average prices (under lots a position added in the approved set names
  // its lot, chosen from a list) and a working receipt of 10.
  void averagePricesAndAReceipt() {
    setDataSetParameter(installation_.root(), "kcmem.mem", "MKCKMCENA", xbase::Value("S"));
    document("PZ", "+", "00/0000001", 10);
  }

  // The receipt approved, then its positions in the approved set's register.
  void openApprovedReceipt(ProgramRun& run) {
    run.login("ADMIN", installation_.password("ADMIN"));
    openApprovalMenu(run);
    approveWarehouse(run);
    openApproved(run, "2");
    run.key(console::key::f(2));
  }

  // The register's action, then its line in the change menu.
  static void change(ProgramRun& run, const char* action) {
    run.type(action);
    run.key(Enter);
    run.key(kSnapshot);
    run.key(Up);  // from "Rezygnacja  " to the action
    run.key(Enter);
  }

  std::vector<std::string> approved() {
    std::vector<std::string> keys;
    for (const auto& p : records<documents::DocumentPosition>(documents::tablesOf(DocumentSet::Approved).positions))
      keys.push_back(catalogue::trimmed(p.key.kind) + p.key.sign + catalogue::trimmed(p.position) + ":" +
                     std::to_string(static_cast<int>(p.quantity)));
    return keys;
  }

  double stock() {
    const auto cards = records<cards::StockCard>(cards::kStockCardsTable);
    return cards.size() == 1 ? cards[0].stock : -1;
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
  run.key(kSnapshot);
  run.type("P");     // "Potwierdzenie" (not preselected)
  for (int i = 0; i < kIdleKeys; ++i) run.key(kIdleKey);
  run.key(kSnapshot);
  run.key(Enter);    // "Wyświetlić listę błędów"
  run.key(kSnapshot);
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

// "Blokuj" in the working register approves the current document for a
// clerk below level 2 whom the warehouse's list names.
TEST_F(DocumentRunsTest, BlokujApprovesTheDocumentOfAListedClerk) {
  document("PZ", "+", "00/0000001", 10);
  ProgramRun run(installation_);
  run.login("OPERATOR", installation_.password("OPERATOR"));
  for (const char* step : {"3", "1", "2", "5"}) {  // documents, working, PZ, warehouse 5
    run.type(step);
    run.key(Enter);
  }
  run.type("B");
  run.key(Enter);
  run.key(Up);  // from "Rezygnacja" to "Blokowanie"
  run.key(Enter);
  for (int i = 0; i < kIdleKeys; ++i) run.key(kIdleKey);
  run.key(kSnapshot);
  run.key(Enter);  // the final report
  run.key(Esc);    // the register
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Ilość dokumentów zatwierdzonych     1")) << run.snapshots()[0];
  EXPECT_TRUE(working().empty()) << run.snapshots()[0];
  EXPECT_DOUBLE_EQ(stock(), 10);
}

// "Blokuj" in the positions register approves the highlighted position:
// when that takes the document away the next document of the register is
// shown (the previous one at the end, the header register when none is
// left); when the document keeps positions, its list and totals lose the
// approved one.
TEST_F(DocumentRunsTest, BlokujOnAPositionMovesOnWhenItsDocumentIsGone) {
  for (const char* n : {"00/0000001", "00/0000002", "00/0000003"}) document("PZ", "+", n, 10);
  inDataSet([] {
    documents::DocumentPosition second;
    second.key = documents::DocumentKey{"M", "  5", "PZ", "+", "00/0000001", "", ""};
    second.position = documents::positionNumber(2);
    second.date = xbase::today();
    second.index = "A1";
    second.quantity = 5;
    second.price = 2.5;
    testing::appendRecord(documents::tablesOf(DocumentSet::Working).positions, second);
  });
  ProgramRun run(installation_);
  run.login("OPERATOR", installation_.password("OPERATOR"));
  for (const char* step : {"3", "1", "2", "5"}) {  // documents, working, PZ, warehouse 5
    run.type(step);
    run.key(Enter);
  }
  run.key(Down);                // 00/0000002
  run.key(console::key::f(2));  // its positions
  for (int i = 0; i < 4; ++i) {
    run.type("B");
    run.key(Enter);
    run.key(Up);  // from "Rezygnacja" to "Blokowanie"
    run.key(Enter);
    for (int k = 0; k < kIdleKeys; ++k) run.key(kIdleKey);
    run.key(Enter);  // the final report
    run.key(kSnapshot);
  }
  run.key(Esc);  // the register
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  const std::vector<std::string>& shots = run.snapshots();
  ASSERT_EQ(shots.size(), 4u) << run.screenText();
  EXPECT_TRUE(holds(shots[0], "Dokument: PZ+ 00/0000003") && holds(shots[0], "   1 A1")) << shots[0];
  EXPECT_TRUE(holds(shots[1], "Dokument: PZ+ 00/0000001") && holds(shots[1], "DOK.RAZEM: 15,000")) << shots[1];
  EXPECT_TRUE(holds(shots[2], "Dokument: PZ+ 00/0000001") && holds(shots[2], "   2 A1")) << shots[2];
  EXPECT_TRUE(!holds(shots[2], "   1 A1") && holds(shots[2], "DOK.RAZEM: 5,000")) << shots[2];
  EXPECT_TRUE(holds(shots[3], "Szukaj Następny Poprzedni") && !holds(shots[3], "00/000000")) << shots[3];
  EXPECT_TRUE(working().empty());
}

// With the warehouse register in use a clerk enters a two-sided transfer
// into a warehouse outside his list: it need only exist at entry.
TEST_F(DocumentRunsTest, ATransferIntoAWarehouseOutsideTheClerksListIsEntered) {
  setModuleParameters({{"MEMJO", xbase::Value("T")}, {"MEMDMM", xbase::Value("T")}});
  inDataSet([] { testing::appendRecord(documents::kWarehousesTable, documents::WarehouseRecord{"M  6", "", false}); });
  ProgramRun run(installation_);
  run.login("OPERATOR", installation_.password("OPERATOR"));
  for (const char* step : {"3", "1", "6", "5"}) {  // documents, working, MM, warehouse 5
    run.type(step);
    run.key(Enter);
  }
  run.type("D");
  run.key(Enter);
  for (int i = 0; i < 2; ++i) run.key(Enter);  // the number drawn, today
  run.type("6");   // the counter-warehouse
  run.key(Enter);
  run.key(kSnapshot);
  run.key(console::key::PgDn);
  run.key(Enter);  // "Czy poprawnie?" - Tak
  run.key(Esc);    // no position
  run.key(Esc);    // the positions
  run.key(Esc);    // the register
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
  EXPECT_FALSE(holds(run.snapshots()[0], "nieupoważnioną")) << run.snapshots()[0];
  const auto headers = records<DocumentHeader>(documents::tablesOf(DocumentSet::Working).headers);
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(headers[0].key.kind + headers[0].key.warehouse + headers[0].key.counterWarehouse, "MM  5  6");
}

TEST_F(DocumentRunsTest, UnknownWarehouseIsRefused) {
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openApprovalMenu(run);
  run.type("1");
  run.key(Enter);
  run.type("9");
  run.key(Enter);
  run.key(kSnapshot);
  run.key(Enter);  // the message
  run.key(Esc);    // the field
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Nie ma takiego magazynu")) << run.snapshots()[0];
}

// During the opening balance (warehouse month "00") neither run starts.
TEST_F(DocumentRunsTest, NeitherRunStartsBeforeTheOpeningBalanceIsClosed) {
  setDataSetParameter(installation_.root(), "kcmem.mem", "MKCMC", xbase::Value("2600"));
  document("PZ", "+", "00/0000001", 10);
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openApprovalMenu(run);
  for (const char* way : {"1", "2"}) {  // "1 wg Magazynu", "2 wg Listy"
    run.type(way);
    run.key(Enter);
    run.key(kSnapshot);
    run.key(Enter);  // the message
  }
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 2u) << run.screenText();
  for (const std::string& shot : run.snapshots()) EXPECT_TRUE(holds(shot, "Nie zakończono Bilansu Otwarcia")) << shot;
  EXPECT_EQ(working(), std::vector<std::string>{"PZ+00/0000001"});
}

// In a register of every warehouse the generation asks the unit ("M" or
// "S") with the warehouse of the new document.
TEST_F(DocumentRunsTest, GenerationInARegisterOfEveryWarehouseAsksTheUnit) {
  DocumentHeader receipt;
  receipt.key = documents::DocumentKey{"M", "  5", "PZ", "+", "00/0000001", "", ""};
  receipt.date = xbase::today();
  addDocument(installation_.root(), DocumentSet::Approved, receipt, "A1", 10);
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  for (const char* step : {"3", "1", "4"}) {  // documents, working, WZ
    run.type(step);
    run.key(Enter);
  }
  run.key(Enter);  // no warehouse
  run.key(Enter);  // "Czy wszystkie magazyny? " - TAK
  run.key(console::key::f(5));
  run.key(Enter);  // "1 Generowanie dokumentu"
  run.type("X");
  run.key(Enter);
  run.key(kSnapshot);
  run.key(Enter);  // the message
  run.type("M");
  run.key(Enter);
  run.type("5");
  run.key(Enter);
  run.key(console::key::PgDn);  // the number drawn, today, no switches
  run.type("PZ");
  run.key(Enter);
  run.key(console::key::PgDn);  // warehouse 5, approved set
  run.key(kSnapshot);
  run.key(Enter);               // the receipt
  run.key(kSnapshot);
  run.key(Enter);
  run.key(Esc);  // the register
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 3u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "W polu może być M -Magazyn lub S -Sklep")) << run.snapshots()[0];
  // The receipts to choose from within rows 12 to 21, a receipt's row without
  // its kind, under the receipts' column line.
  const std::string& list = run.snapshots()[1];
  const ScreenGrid grid = screenGrid(list);
  EXPECT_TRUE(holds(list, " Nr dok     Data     Kontrahent Uwagi")) << list;
  EXPECT_TRUE(holds(list, "00/0000001 " + xbase::formatDate(xbase::today(), "dd.mm.yyyy"))) << list;
  EXPECT_FALSE(holds(list, "PZ+")) << list;
  const std::size_t left = grid[12].find(U'╔');
  ASSERT_NE(left, std::u32string::npos) << list;
  int bottom = 12;
  while (bottom < 24 && grid[bottom][left] != U'╚') ++bottom;
  EXPECT_LE(bottom, 21) << list;
  EXPECT_TRUE(holds(run.snapshots()[2], "Wygenerowano dokument: WZ-")) << run.snapshots()[2];
  EXPECT_EQ(working().size(), 1u);
}

// Ctrl+F1 in the second generation's date and source kind gives the
// first one's.
TEST_F(DocumentRunsTest, CtrlF1CarriesThePreviousGenerationsDateAndSource) {
  document("PZ", "+", "00/0000001", 10);
  const xbase::Date today = xbase::today();
  const xbase::Date dated = xbase::Date::fromYmd(today.year(), today.month(), today.day() == 1 ? 2 : 1);
  char typedDate[12];
  std::snprintf(typedDate, sizeof typedDate, "%04d%02d%02d", dated.year(), dated.month(), dated.day());
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openApprovalMenu(run);
  approveWarehouse(run);  // the receipt goes into stock
  for (const char* step : {"1", "4", "5"}) {  // "Dokumenty robocze", the WZ register of warehouse 5
    run.type(step);
    run.key(Enter);
  }
  const auto generate = [&](const std::function<void()>& date, const std::function<void()>& kind) {
    run.key(console::key::f(5));  // "Dokumenty zewnętrzne"
    run.key(Enter);               // "1 Generowanie dokumentu"
    run.key(Enter);               // the number drawn
    date();
    run.key(console::key::PgDn);
    kind();
    run.key(console::key::PgDn);  // warehouse 5, approved set
    run.key(Enter);               // the receipt
    run.key(Enter);               // "Wygenerowano dokument"
  };
  generate([&] { run.type(typedDate); }, [&] { run.type("PZ"); });
  const auto carry = [&] { run.key(console::key::ctrlF(1)); };
  generate(carry, carry);
  run.key(Esc);  // the register
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  const auto headers = records<DocumentHeader>(documents::tablesOf(DocumentSet::Working).headers);
  ASSERT_EQ(headers.size(), 2u) << run.screenText();
  for (const DocumentHeader& h : headers) {
    EXPECT_EQ(catalogue::trimmed(h.key.kind), "WZ");
    EXPECT_EQ(h.date, dated) << h.key.number;
  }
}

TEST_F(DocumentRunsTest, IssueGeneratedFromAnApprovedReceiptIsApprovedFromTheList) {
  document("PZ", "+", "00/0000001", 10);
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openApprovalMenu(run);
  approveWarehouse(run);  // the receipt goes into stock
  for (const char* step : {"1", "4", "5"}) {  // "Dokumenty robocze", the WZ register of warehouse 5
    run.type(step);
    run.key(Enter);
  }
  run.key(console::key::f(5));  // "Dokumenty zewnętrzne"
  run.key(kSnapshot);
  run.key(Enter);               // "1 Generowanie dokumentu"
  run.key(console::key::PgDn);  // the number drawn, today, no switches
  run.type("PZ");
  run.key(Enter);
  run.key(console::key::PgDn);  // warehouse 5, approved set
  run.key(Enter);               // the receipt
  run.key(kSnapshot);
  run.key(Enter);
  run.key(kSnapshot);           // the register again, with the new document
  for (int i = 0; i < 2; ++i) run.key(Esc);  // the register and the kind menu
  run.type("2");
  run.key(Enter);
  run.type("2");
  run.key(Enter);               // "2 wg Listy"
  run.key(console::key::PgDn);  // every document, invoice number or not
  run.key(console::key::Space); // "Wszystkie"
  run.key(Enter);
  run.key(kSnapshot);
  run.key(Enter);
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 4u) << run.screenText();
  EXPECT_FALSE(holds(run.snapshots()[0], "4 Generowanie MM dla serwisu")) << "the service module is off";
  EXPECT_TRUE(holds(run.snapshots()[0], "1 Generowanie dokumentu")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[1], "Wygenerowano dokument: WZ-")) << run.snapshots()[1];
  EXPECT_TRUE(holds(run.snapshots()[1], "na podstawie dokumentu: PZ+00/0000001")) << run.snapshots()[1];
  const std::string generated = run.snapshots()[1].substr(run.snapshots()[1].find("WZ-") + 3, 10);
  EXPECT_TRUE(holds(run.snapshots()[2], generated)) << "the empty register shows the new document\n"
                                                      << run.snapshots()[2];
  for (const char* gone : {"Dokumenty zewnętrzne", "2 Import", "Generowanie Dokumentu"})
    EXPECT_FALSE(holds(run.snapshots()[2], gone)) << gone << "\n" << run.snapshots()[2];
  EXPECT_TRUE(holds(run.snapshots()[3], "Dokumenty zatwierdzone poprawnie")) << run.snapshots()[3];
  EXPECT_TRUE(working().empty());
  const auto cards = records<cards::StockCard>(cards::kStockCardsTable);
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_DOUBLE_EQ(cards[0].stock, 0);
}

// The transfer out of the service warehouse (F5 in the working MM
// register of warehouse 1) refuses a number the receiving warehouse's
// approved MM already has.
TEST_F(DocumentRunsTest, AServiceTransferRefusesANumberTheReceivingSideHas) {
  setModuleParameters({{"MEMDMM", xbase::Value("T")},
                       {"MEMSERWIS", xbase::Value(true)},
                       {"MEMSERWM", xbase::Value("  5")},
                       {"MEMPSERWIS", xbase::Value(installation_.root() + "/serwis")}});
  documents::DocumentHeader received;
  received.key = documents::DocumentKey{"M", "  1", "MM", "+", "SERW/00001", "M", "  5"};
  received.date = xbase::today();
  addDocument(installation_.root(), DocumentSet::Approved, received, "", 0);
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  for (const char* step : {"3", "1", "6", "1"}) {  // working documents, the MM register of warehouse 1
    run.type(step);
    run.key(Enter);
  }
  run.key(console::key::f(5));  // "Dokumenty zewnętrzne"
  run.key(kSnapshot);
  run.type("4");                 // "4 Generowanie MM dla serwisu"
  run.key(Enter);
  run.key(Enter);                // from the service warehouse 5
  run.key(Enter);                // into warehouse 1
  run.type("SERW/00001");
  run.key(Enter);
  run.key(kSnapshot);            // the refusal
  run.key(Enter);
  run.key(Esc);                  // the number given back
  run.key(Esc);                  // the register
  for (int i = 0; i < 3; ++i) run.key(Esc);
  run.key(Enter);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 2u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "4 Generowanie MM dla serwisu")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[1], "Jest już taki nr dokumentu")) << run.snapshots()[1];
  EXPECT_TRUE(working().empty());
}

// Approval by list: nothing to approve (no documents, or none with an
// invoice number once the box is ticked), and a failing issue listed under
// the run's error head.
// More than 2000 working documents: the list approval says so and lists
// the first 2000 in key order.
TEST_F(DocumentRunsTest, ListApprovalListsTheFirst2000Documents) {
  document("PZ", "+", "00/0000001", 10);
  inDataSet([] {
    for (int n = 2; n <= 2001; ++n) {
      char number[16];
      std::snprintf(number, sizeof number, "00/%07d", n);
      DocumentHeader h;
      h.key = documents::DocumentKey{"M", "  5", "PZ", "+", number, "", ""};
      h.date = xbase::today();
      testing::appendRecord(documents::tablesOf(DocumentSet::Working).headers, h);
    }
  });
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openApprovalMenu(run);
  run.type("2");
  run.key(Enter);  // "2 wg Listy"
  run.key(kSnapshot);
  run.key(Enter);  // the message
  run.key(console::key::PgDn);
  run.key(console::key::End);
  run.key(kSnapshot);
  run.key(Esc);
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 2u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Zbiór zawiera ponad 2000 dokumentów niezatwierdzonych")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[1], "00/0002000")) << run.snapshots()[1];
  EXPECT_FALSE(holds(run.snapshots()[1], "00/0002001")) << run.snapshots()[1];
}

// The column line stands over the rows: the kind under "Dokument", the
// date under "Data", the remarks under "Uwagi", the contractor cut to its
// column.
TEST_F(DocumentRunsTest, ListApprovalsColumnLineStandsOverItsColumns) {
  DocumentHeader h;
  h.key = documents::DocumentKey{"M", "  5", "PZ", "+", "00/0000001", "", ""};
  h.date = xbase::today();
  h.contractor = "HURTOWNIA BUDOWLANA";
  h.remarks = "Dostawa pilna";
  addWorkingDocument(installation_.root(), h, "A1", 10);
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openApprovalMenu(run);
  run.type("2");
  run.key(Enter);               // "2 wg Listy"
  run.key(console::key::PgDn);  // every document
  run.key(kSnapshot);
  run.key(Esc);
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
  const std::string& shown = run.snapshots()[0];
  const ScreenGrid grid = screenGrid(shown);
  const auto rowHolding = [&](std::u32string_view text) {
    for (const std::u32string& row : grid)
      if (row.find(text) != std::u32string::npos) return row;
    return std::u32string();
  };
  const std::u32string columns = rowHolding(U"Uwagi*"), row = rowHolding(U"00/0000001");
  ASSERT_FALSE(columns.empty()) << shown;
  ASSERT_FALSE(row.empty()) << shown;
  EXPECT_EQ(columns.find(U"Dokument"), row.find(U"PZ+")) << shown;
  EXPECT_EQ(columns.find(U"Klient"), row.find(U"HURTOWNIA BUDOW ")) << shown;
  EXPECT_EQ(columns.find(U"Data"), row.find(U"HURTOWNIA BUDOW ") + 16) << shown;
  EXPECT_EQ(columns.find(U"Uwagi"), row.find(U"Dostawa pilna")) << shown;
}

// The list run approves what the user marks: one document, several, or
// every one through "Wszystkie"; the others stay working.
TEST_F(DocumentRunsTest, ListApprovalApprovesOneSeveralOrAllMarkedDocuments) {
  const struct {
    const char* name;
    std::vector<int> keys;  // after the list opens on "Wszystkie"
    std::vector<std::string> left;
    double stock;
  } cases[] = {
      {"one", {Down, Down, console::key::Space}, {"PZ+00/0000001", "PZ+00/0000003"}, 20},
      {"several", {Down, console::key::Space, Down, Down, console::key::Space}, {"PZ+00/0000002"}, 40},
      {"all", {console::key::Space}, {}, 60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Installation installation;
    e2e::inDataSet(installation.root(), [] {
      testing::appendRecord(documents::kWarehousesTable, documents::WarehouseRecord{"M  5", "1", false});
      cards::ProductCard product;
      product.index = "A1";
      product.goods = "T";
      testing::appendRecord(cards::kProductsTable, product);
    });
    for (int n = 1; n <= 3; ++n)
      addWorkingDocument(installation.root(), "PZ", "+", ("00/000000" + std::to_string(n)).c_str(), n * 10);
    ProgramRun run(installation);
    run.login("ADMIN", installation.password("ADMIN"));
    openApprovalMenu(run);
    run.type("2");
    run.key(Enter);               // "2 wg Listy"
    run.key(console::key::PgDn);  // every document, invoice number or not
    for (const int key : c.keys) run.key(key);
    run.key(kSnapshot);
    run.key(Enter);
    for (int i = 0; i < kIdleKeys; ++i) run.key(kIdleKey);
    run.key(kSnapshot);
    run.key(Enter);
    leave(run);
    EXPECT_EQ(run.run({}), 0) << run.screenText();
    ASSERT_EQ(run.snapshots().size(), 2u) << run.screenText();
    EXPECT_FALSE(holds(run.snapshots()[0], "Zbyt dużo wybranych!")) << run.snapshots()[0];
    EXPECT_TRUE(holds(run.snapshots()[1], "Dokumenty zatwierdzone poprawnie")) << run.snapshots()[1];
    std::vector<std::string> left;
    for (const DocumentHeader& h :
         liveRecords<DocumentHeader>(installation.root(), documents::tablesOf(DocumentSet::Working).headers))
      left.push_back(catalogue::trimmed(h.key.kind) + h.key.sign + catalogue::trimmed(h.key.number));
    EXPECT_EQ(left, c.left);
    const auto cards = liveRecords<cards::StockCard>(installation.root(), cards::kStockCardsTable);
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_DOUBLE_EQ(cards[0].stock, c.stock);
  }
}

TEST_F(DocumentRunsTest, ListApprovalSaysWhenThereIsNothingToApproveAndListsTheFailures) {
  const struct {
    const char* name;
    bool issue;           // a working WZ of 20 with no stock behind it
    bool invoicesOnly;    // " tylko dokumenty z nr faktury" ticked
    const char* shown;
  } cases[] = {
      {"no documents", false, false, "Brak dokumentów do zatwierdzenia"},
      {"none with an invoice number", true, true, "Brak dokumentów do zatwierdzenia"},
      {"a failing issue", true, false, "-Mag Dokument       Poz. Rodzaj błędu"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Installation installation;
    e2e::inDataSet(installation.root(), [] {
      // The demo's clerk, user 1, is listed for the warehouse.
      testing::appendRecord(documents::kWarehousesTable, documents::WarehouseRecord{"M  5", "1", false});
    });
    if (c.issue) addWorkingDocument(installation.root(), "WZ", "-", "00/0000002", 20);
    ProgramRun run(installation);
    run.login("ADMIN", installation.password("ADMIN"));
    openApprovalMenu(run);
    run.type("2");
    run.key(Enter);  // "2 wg Listy"
    if (c.invoicesOnly) run.key(console::key::Space);
    run.key(console::key::PgDn);
    if (std::string(c.shown).starts_with("-")) {
      run.key(console::key::Space);  // "Wszystkie"
      run.key(Enter);
      for (int i = 0; i < kIdleKeys; ++i) run.key(kIdleKey);
    }
    run.key(kSnapshot);
    run.key(c.shown[0] == '-' ? Esc : Enter);
    leave(run);
    EXPECT_EQ(run.run({}), 0) << run.screenText();
    ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
    EXPECT_TRUE(holds(run.snapshots()[0], c.shown)) << run.snapshots()[0];
    if (c.shown[0] == '-') {
      EXPECT_TRUE(holds(run.snapshots()[0], "  5 WZ- 00/0000002")) << run.snapshots()[0];
    }
  }
}

TEST_F(DocumentRunsTest, ApprovedDocumentsAreDeletedThroughTheChangeMenuUnlessTheirGoodsWereIssued) {
  document("PZ", "+", "00/0000001", 10);
  document("WZ", "-", "00/0000002", 4);
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openApprovalMenu(run);
  approveWarehouse(run);
  openApproved(run, "2");  // PZ
  change(run, "K");
  run.type("T");           // "Dokument posiada pozycje. Usunąć ? " - TAK
  run.key(kSnapshot);
  run.key(Enter);
  for (int i = 0; i < 2; ++i) run.key(Esc);  // the register and the kind menu
  for (const char* step : {"1", "4"}) {  // the approved set's document menu, WZ
    run.type(step);
    run.key(Enter);
  }
  change(run, "K");
  run.type("T");
  run.key(kSnapshot);
  run.key(Esc);  // the register; then the kind menu in leaving
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 4u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Kasowanie")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[0], "Rezygnacja")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[1], "Towar rozchodowany. Kasowanie niemożliwe")) << run.snapshots()[1];
  EXPECT_FALSE(holds(run.snapshots()[3], "00/0000002")) << run.snapshots()[3];
  EXPECT_EQ(approved(), std::vector<std::string>{"PZ+1:10"});
  EXPECT_DOUBLE_EQ(stock(), 10);
}

TEST_F(DocumentRunsTest, ADeletedIssueGivesBackItsQuantityEvenWhereTheLotsDisagreeWithTheCard) {
  inDataSet([] {
    cards::StockCard card{"M", "  5", "A1"};
    card.stock = card.month.openingQuantity = 20;
    card.value = 50;
    card.price = 2.5;
    testing::appendRecord(cards::kStockCardsTable, card);
    cards::Lot lot{"M", "  5", "A1", "R3A  1"};
    lot.stock = 6;
    lot.purchasePrice = 2.5;
    testing::appendRecord(cards::kLotsTable, lot);
  });
  document("WZ", "-", "00/0000002", 4);
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openApprovalMenu(run);
  approveWarehouse(run);
  openApproved(run, "4");  // WZ
  change(run, "K");
  run.type("T");           // "Dokument posiada pozycje. Usunąć ? " - TAK
  run.key(kSnapshot);
  run.key(Enter);
  run.key(Esc);  // the register; then the kind menu in leaving
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 2u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[1], "Stan KM niezgodny ze specyfikacją dostaw")) << run.snapshots()[1];
  EXPECT_TRUE(holds(run.snapshots()[1], "Stan w KM: 20,000  w specyfikacji: 6,000")) << run.snapshots()[1];
  EXPECT_TRUE(approved().empty());
  const auto cards = records<cards::StockCard>(cards::kStockCardsTable);
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_DOUBLE_EQ(cards[0].stock, 20);
  EXPECT_DOUBLE_EQ(cards[0].value, 50);
  double inLots = 0;
  for (const cards::Lot& lot : records<cards::Lot>(cards::kLotsTable)) inLots += lot.stock;
  EXPECT_DOUBLE_EQ(inLots, 6);
}

TEST_F(DocumentRunsTest, PositionAddedToAnApprovedReceiptThroughTheChangeMenuGoesIntoStock) {
  averagePricesAndAReceipt();
  ProgramRun run(installation_);
  openApprovedReceipt(run);
  change(run, "D");
  run.key(Enter);  // no barcode
  run.type("A1");
  run.key(Enter);
  for (int i = 0; i < 4; ++i) run.key(Enter);  // operation kind, accounts and the purchase or sale code
  run.type("5");
  run.key(Enter);
  run.type("2.5");
  run.key(console::key::PgDn);
  run.key(Enter);  // "Czy poprawnie?" - Tak
  run.key(kSnapshot);
  for (int i = 0; i < 2; ++i) run.key(Esc);  // the positions register and the register
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 2u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Dopisanie")) << run.snapshots()[0];
  EXPECT_EQ(approved(), (std::vector<std::string>{"PZ+1:10", "PZ+2:5"}));
  EXPECT_DOUBLE_EQ(stock(), 15);
}

TEST_F(DocumentRunsTest, ApprovedPositionUpdatedThroughTheChangeMenuKeepsItsStock) {
  averagePricesAndAReceipt();
  ProgramRun run(installation_);
  openApprovedReceipt(run);
  change(run, "A");
  for (int i = 0; i < 6; ++i) run.key(Enter);  // operation kind, accounts, purchase code, discounts
  run.type("Dostawa niepelna");
  run.key(console::key::PgDn);
  run.key(Enter);  // "Czy poprawnie?" - Tak
  run.key(kSnapshot);
  for (int i = 0; i < 2; ++i) run.key(Esc);
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  // The change menu, closed, left the register's frame as it was.
  ASSERT_EQ(run.snapshots().size(), 2u) << run.screenText();
  EXPECT_EQ(screenGrid(run.snapshots()[1])[3], U"┌" + std::u32string(78, U'─') + U"┐") << run.snapshots()[1];
  const auto positions = records<documents::DocumentPosition>(documents::tablesOf(DocumentSet::Approved).positions);
  ASSERT_EQ(positions.size(), 1u);
  EXPECT_EQ(catalogue::trimmed(positions[0].remark), "Dostawa niepelna");
  EXPECT_DOUBLE_EQ(positions[0].quantity, 10);
  EXPECT_DOUBLE_EQ(stock(), 10);
}

}  // namespace
}  // namespace gm::e2e
