// Tab on the purchase price of an issue, end to end: under lot valuation
// the card's lots are listed and the lot chosen goes with the position into
// approval, which issues from that lot and not from the oldest; under
// average prices the stock card's price is offered where the price is
// entered (an issue's price only for a return, a negative quantity).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry_session.h"
#include "working_documents.h"
#include "library/catalogue/text_utilities.h"
#include "platform/console/keys.h"
#include "platform/xbase/clock.h"
#include "support/data_set_builder.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/lot_code.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/warehouses.h"

namespace gm::e2e {
namespace {

using console::key::Down;
using console::key::Enter;
using console::key::Esc;
using console::key::PgDn;
using console::key::Tab;

// A key no screen answers: the approval run takes one at each position.
constexpr int kIdleKey = 1999;
constexpr int kIdleKeys = 12;

// The older lot's date and the newer one's, this year.
xbase::Date lotDate(int day) { return xbase::Date::fromYmd(xbase::today().year(), 1, day); }

class LotChoiceTest : public ::testing::Test {
 protected:
  // Product A1 with its card in warehouse 5 holding two lots: 3 at 2.00
  // (the older) and 4 at 3.00 with its batch.
  LotChoiceTest() {
    setModuleParameters({{"MEMKH", xbase::Value("N")}, {"MEMKL", xbase::Value("N")}});
    inDataSet(installation_.root(), [] {
      testing::appendRecord(documents::kWarehousesTable, documents::WarehouseRecord{"M  5", "", false});
      cards::ProductCard product;
      product.index = "A1";
      product.goods = "T";
      product.stock = 7;
      product.price = 18.0 / 7;
      testing::appendRecord(cards::kProductsTable, product);
      cards::StockCard card{"M", "  5", "A1"};
      card.stock = card.month.openingQuantity = card.year.openingQuantity = 7;
      card.value = card.month.openingValue = card.year.openingValue = 18;
      card.price = 2.57;
      testing::appendRecord(cards::kStockCardsTable, card);
      for (const auto& [day, stock, price] : {std::tuple{5, 3.0, 2.0}, {9, 4.0, 3.0}}) {
        cards::Lot lot;
        lot.unit = "M";
        lot.warehouse = "  5";
        lot.index = "A1";
        lot.number = *cards::lotDateCode(lotDate(day)) + "  1";
        lot.stock = stock;
        lot.purchasePrice = price;
        lot.salePrice = price + 1;
        lot.supplier = "D" + std::to_string(day);
        lot.batch = "P" + std::to_string(day);
        testing::appendRecord(cards::kLotsTable, lot);
      }
    });
  }

  template <class Record>
  std::vector<Record> records(int table) {
    return liveRecords<Record>(installation_.root(), table);
  }

  // The lots as "batch:stock".
  std::vector<std::string> lots() {
    std::vector<std::string> all;
    for (const cards::Lot& lot : records<cards::Lot>(cards::kLotsTable))
      all.push_back(catalogue::trimmed(lot.batch) + ":" + std::to_string(static_cast<int>(lot.stock)));
    return all;
  }

  // From the main menu: a WZ of warehouse 5 with its header saved, its
  // first position at the purchase price, `quantity` of A1.
  static void issueUpToPrice(ProgramRun& run, const char* quantity) {
    for (const char* choice : {"3", "1", "4", "5"}) {
      run.type(choice);
      run.key(Enter);
    }
    run.type("D");  // "Dopisz"
    run.key(Enter);
    for (int i = 0; i < 3; ++i) run.key(Enter);  // the number drawn, today, no consignment note
    run.type("KL1");
    run.key(PgDn);
    run.key(Enter);  // "Czy poprawnie?" - Tak
    run.key(Enter);  // the position number proposed
    run.key(Enter);  // no barcode
    run.type("A1");
    run.key(Enter);
    for (int i = 0; i < 4; ++i) run.key(Enter);  // operation kind, accounts and the purchase or sale code
    run.type(quantity);
    run.key(Enter);
  }

  // The position saved, the next one not wanted, the positions and the
  // header register left for the document menu.
  static void saveAndLeaveTheRegister(ProgramRun& run) {
    run.key(PgDn);
    run.key(Enter);  // "Czy poprawnie?" - Tak
    run.key(Esc);    // the next position
    run.key(Esc);    // the positions register
    run.key(Esc);    // the header register
    run.key(Esc);    // the kind menu
  }

  Installation installation_;
};

TEST_F(LotChoiceTest, TheLotChosenForAnIssueIsTheOneApprovalIssuesFrom) {
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  issueUpToPrice(run, "2");
  run.key(Tab);  // the lots of the card
  run.key(kSnapshot);
  run.key(Down);
  run.key(Enter);  // the newer lot
  run.key(kSnapshot);
  saveAndLeaveTheRegister(run);
  for (const char* step : {"2", "1"}) {  // "Zatwierdzenie Zbioru Dokumentów", by warehouse
    run.type(step);
    run.key(Enter);
  }
  run.key(Enter);  // the warehouse of the register, 5
  run.type("P");
  for (int i = 0; i < kIdleKeys; ++i) run.key(kIdleKey);
  run.key(Enter);  // the final report
  for (int i = 0; i < 3; ++i) run.key(Esc);
  run.key(Enter);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 2u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Specyfikacja dostaw dla indeksu A1")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[0], "Dok./Ważność")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[0], "D9")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[1], "Cena  :             3,00")) << run.snapshots()[1];
  EXPECT_TRUE(holds(run.snapshots()[1], "Cena sp.:             4,00")) << run.snapshots()[1];
  EXPECT_TRUE(holds(run.snapshots()[1], "Partia:P9")) << run.snapshots()[1];
  EXPECT_EQ(lots(), (std::vector<std::string>{"P5:3", "P9:2"}));
  const auto approved = records<documents::DocumentPosition>(documents::tablesOf(documents::DocumentSet::Approved).positions);
  ASSERT_EQ(approved.size(), 1u);
  EXPECT_EQ(approved[0].lot, *cards::lotDateCode(lotDate(9)) + "  1");
  EXPECT_DOUBLE_EQ(approved[0].price, 3);
}

TEST_F(LotChoiceTest, UnderAveragePricesTheStockCardsPriceIsOffered) {
  setDataSetParameter(installation_.root(), "kcmem.mem", "MKCKMCENA", xbase::Value("S"));
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  issueUpToPrice(run, "-2");
  run.type("1");  // a price typed over the card's proposed
  run.key(Tab);   // the stock card's price
  run.key(kSnapshot);
  run.key(Enter);
  saveAndLeaveTheRegister(run);
  for (int i = 0; i < 2; ++i) run.key(Esc);
  run.key(Enter);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Podpowiedź z kartoteki Magazynowej")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[0], "2,57")) << run.snapshots()[0];
  const auto positions = records<documents::DocumentPosition>(documents::tablesOf(documents::DocumentSet::Working).positions);
  ASSERT_EQ(positions.size(), 1u);
  EXPECT_DOUBLE_EQ(positions[0].price, 2.57);
}

// With prices hidden below level 2, an issue at the average price shows
// the card's price only to who may see prices; the clerk's position gets
// it all the same.
TEST_F(LotChoiceTest, UnderHiddenPricesTheIssuesCardPriceIsShownOnlyToWhoMaySeeIt) {
  setDataSetParameter(installation_.root(), "kcmem.mem", "MKCKMCENA", xbase::Value("S"));
  setModuleParameters({{"MEMBEZCEN", xbase::Value(true)}});
  for (const auto& [user, shown] : {std::pair{"OPERATOR", false}, std::pair{"SZEF", true}}) {
    ProgramRun run(installation_);
    run.login(user, installation_.password(user));
    issueUpToPrice(run, "2");
    run.key(kSnapshot);  // the price passed: it is only shown
    saveAndLeaveTheRegister(run);
    for (int i = 0; i < 2; ++i) run.key(Esc);
    run.key(Enter);
    EXPECT_EQ(run.run({}), 0) << user << "\n" << run.screenText();
    ASSERT_EQ(run.snapshots().size(), 1u) << user << "\n" << run.screenText();
    EXPECT_TRUE(holds(run.snapshots()[0], "Cena  :")) << user << "\n" << run.snapshots()[0];
    EXPECT_EQ(holds(run.snapshots()[0], "2,57"), shown) << user << "\n" << run.snapshots()[0];
  }
  const auto positions = records<documents::DocumentPosition>(documents::tablesOf(documents::DocumentSet::Working).positions);
  ASSERT_EQ(positions.size(), 2u);
  for (const documents::DocumentPosition& position : positions) EXPECT_DOUBLE_EQ(position.price, 2.57);
}

// The clerk from whom prices are hidden sees none in the price lookups of
// a return either (Tab: the stock card's price, Ctrl+Tab: the product
// card's prices), nor the price chosen; what he types he sees.
TEST_F(LotChoiceTest, AClerkFromWhomPricesAreHiddenChoosesTheCardsPriceUnseen) {
  setDataSetParameter(installation_.root(), "kcmem.mem", "MKCKMCENA", xbase::Value("S"));
  setModuleParameters({{"MEMBEZCEN", xbase::Value(true)}});
  ProgramRun run(installation_);
  run.login("OPERATOR", installation_.password("OPERATOR"));
  issueUpToPrice(run, "-2");
  run.type("1,75");
  run.key(kSnapshot);  // typed
  run.key(console::key::CtrlTab);
  run.key(kSnapshot);  // the product card's prices
  run.key(Esc);
  run.key(Tab);
  run.key(kSnapshot);  // the stock card's price
  run.key(Enter);
  run.key(kSnapshot);  // chosen
  saveAndLeaveTheRegister(run);
  for (int i = 0; i < 2; ++i) run.key(Esc);
  run.key(Enter);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 4u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "1,75")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[1], "Ceny z Kartoteki Produktów")) << run.snapshots()[1];
  EXPECT_TRUE(holds(run.snapshots()[1], "Cena kartotekowa:")) << run.snapshots()[1];
  EXPECT_TRUE(holds(run.snapshots()[2], "Podpowiedź z kartoteki Magazynowej")) << run.snapshots()[2];
  for (std::size_t i = 1; i < 4; ++i)
    for (const char* price : {"2,57", "2.57"}) EXPECT_FALSE(holds(run.snapshots()[i], price)) << price << "\n" << run.snapshots()[i];
  EXPECT_FALSE(holds(run.snapshots()[3], "1,75")) << run.snapshots()[3];
  const auto positions = records<documents::DocumentPosition>(documents::tablesOf(documents::DocumentSet::Working).positions);
  ASSERT_EQ(positions.size(), 1u);
  EXPECT_DOUBLE_EQ(positions[0].price, 2.57);
}

TEST_F(LotChoiceTest, AnotherLotChosenOnUpdateStaysWithItsPrice) {
  inDataSet(installation_.root(), [] {
    documents::DocumentHeader h;
    h.key = documents::DocumentKey{"M", "  5", "WZ", "-", "26/0000001", "", ""};
    h.date = xbase::today();
    h.contractor = "KL1";
    const documents::SetTables tables = documents::tablesOf(documents::DocumentSet::Working);
    testing::appendRecord(tables.headers, h);
    documents::DocumentPosition p;
    p.key = h.key;
    p.position = documents::positionNumber(1);
    p.date = h.date;
    p.index = "A1";
    p.quantity = 2;
    p.price = 2;
    p.lot = *cards::lotDateCode(lotDate(5)) + "  1";
    testing::appendRecord(tables.positions, p);
  });
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  for (const char* choice : {"3", "1", "4", "5"}) {
    run.type(choice);
    run.key(Enter);
  }
  run.key(console::key::f(2));  // the positions
  run.type("A");                // "Aktualizuj"
  run.key(Enter);
  for (int i = 0; i < 8; ++i) run.key(Enter);  // number, barcode, index, operation kind, accounts, sale code, quantity
  run.key(Tab);
  run.key(Down);
  run.key(Enter);  // the newer lot
  run.key(PgDn);
  run.key(Enter);  // "Czy poprawnie?" - Tak
  run.key(kSnapshot);
  for (int i = 0; i < 5; ++i) run.key(Esc);
  run.key(Enter);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
  const auto positions = records<documents::DocumentPosition>(documents::tablesOf(documents::DocumentSet::Working).positions);
  ASSERT_EQ(positions.size(), 1u) << run.snapshots()[0];
  EXPECT_EQ(positions[0].lot, *cards::lotDateCode(lotDate(9)) + "  1") << run.snapshots()[0];
  EXPECT_DOUBLE_EQ(positions[0].price, 3);
}

}  // namespace
}  // namespace gm::e2e
