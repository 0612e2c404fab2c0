// The delivery lots of a stock card as the user meets them: F2 on the card
// opens their register below it; in the opening balance a lot added there
// takes the next number of its date and the card and product follow the
// lots; elsewhere only the selling price of view 1 is edited, and F2 steps
// through the views.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "entry_session.h"
#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/record_map.h"
#include "platform/console/keys.h"
#include "support/data_set_builder.h"
#include "working_documents.h"
#include "warehouse/cards/card_records.h"
#include "warehouse/cards/lot_code.h"
#include "warehouse/documents/warehouses.h"

namespace gm::e2e {
namespace {

using console::key::Enter;
using console::key::Esc;

constexpr int kProductsTable = 71, kStockCardsTable = 72, kLotsTable = 73, kWarehousesTable = 83;

const xbase::Date kMarch5 = xbase::Date::fromYmd(2024, 3, 5);

class LotsRegisterTest : public ::testing::Test {
 protected:
  // Product A1 with its card in warehouse "  1" holding one lot of 3 at 2.00;
  // the warehouse admits the demo's clerk (user 1).
  LotsRegisterTest() {
    inDataSet([] {
      cards::ProductCard product;
      product.index = "A1";
      product.name = "Kabel";
      product.goods = "T";
      product.unitOfMeasure = "szt";
      product.stock = product.openingStock = 3;
      product.price = 2;
      gm::testing::appendRecord(kProductsTable, product);
      cards::StockCard card{"M", "  1", "A1"};
      card.stock = card.openingStock = card.month.openingQuantity = card.year.openingQuantity = 3;
      card.value = card.openingValue = card.month.openingValue = card.year.openingValue = 6;
      card.price = 2;
      gm::testing::appendRecord(kStockCardsTable, card);
      cards::Lot lot;
      lot.unit = "M";
      lot.warehouse = "  1";
      lot.index = "A1";
      lot.number = *cards::lotDateCode(kMarch5) + "  1";
      lot.stock = 3;
      lot.purchasePrice = 2;
      lot.salePrice = 2.5;
      lot.supplier = "D1";
      lot.documentKind = "BO";
      gm::testing::appendRecord(kLotsTable, lot);
      documents::WarehouseRecord warehouse;
      warehouse.code = "M  1";
      warehouse.name = "Magazyn 1";
      warehouse.users = "1";
      gm::testing::appendRecord(kWarehousesTable, warehouse);
    });
  }

  void inDataSet(const std::function<void()>& action) {
    xbase::Context context;
    xbase::ContextScope scope(context);
    gm::testing::useFirstDataSet(installation_.root());
    action();
  }

  template <class Record>
  std::vector<Record> records(int table) {
    return liveRecords<Record>(installation_.root(), table);
  }

  // The stock-card register of the card run mode (in the module: of its
  // card menu), then F2 on its card.
  static void openLots(ProgramRun& run) {
    run.type("2");
    run.key(Enter);
    run.key(console::key::f(2));
  }

  // A demo user, given the right to print, logs in to the module (the card
  // run mode admits no clerk restricted to his warehouses) and chooses the
  // screen for Wydrukuj of the lots register.
  void previewFromTheLots(ProgramRun& run, const std::string& user = "SZEF") {
    allowPrinting(installation_, user);
    run.login(user, installation_.password(user));
    run.type("2");  // "2 Obsługa Kartotek"
    run.key(Enter);
    openLots(run);
    run.type("W");  // "Wydrukuj"
    run.key(Enter);
    run.key(Enter);  // "Brak drukarek zainstalowanych w systemie."
    run.key(Enter);  // "Ekran"
  }

  // From the lots register: the lots, the card register, in the module
  // its card menu, and the main menu closed, the end of work confirmed.
  static void leave(ProgramRun& run, bool inModule = false) {
    for (int i = 0; i < (inModule ? 4 : 3); ++i) run.key(Esc);
    run.key(Enter);
  }

  // The preview taken, then the preview, the chooser and the program left:
  // the preview's text (empty when the run did not get there).
  static std::string previewThenLeave(ProgramRun& run) {
    run.key(kSnapshot);
    run.key(Esc);  // the preview
    run.key(Esc);  // the chooser
    leave(run, true);
    EXPECT_EQ(run.run({}), 0);
    EXPECT_EQ(run.snapshots().size(), 1u) << run.screenText();
    return run.snapshots().empty() ? std::string() : run.snapshots().back();
  }

  // The stock by delivery with payment terms previewed from the lots
  // register: every limit of the lots empty, the base currency, 90 days.
  std::string stockByPaymentTermsPreview(const std::string& user = "SZEF") {
    ProgramRun run(installation_);
    previewFromTheLots(run, user);
    run.key(console::key::Down);
    run.key(console::key::Down);
    run.key(Enter);  // "3 Stany magazynowe wg dostaw z terminem płatności"
    for (int i = 0; i < 14; ++i) run.key(Enter);
    return previewThenLeave(run);
  }

  Installation installation_;
};

TEST_F(LotsRegisterTest, AnOpeningLotTakesTheNextNumberOfItsDateAndTheCardFollows) {
  setDataSetParameter(installation_.root(), "kcmem.mem", "MKCMC", xbase::Value("2400"));  // the opening month
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openLots(run);
  run.key(kSnapshot);  // the register under the card
  run.type("D");
  run.key(Enter);
  run.type("20240305");
  run.key(Enter);  // the delivery date
  run.type("D2");
  run.key(Enter);
  run.type("1");
  run.key(Enter);  // the quantity
  run.type("4");
  run.key(Enter);  // the purchase price, which offers the selling price
  run.key(Enter);  // the selling price
  run.key(Esc);    // no second lot
  run.key(kSnapshot);
  leave(run);
  EXPECT_EQ(run.run({"B"}), 0);
  ASSERT_EQ(run.snapshots().size(), 2u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "S p e c y f i k a c j a  d o s t a w")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[0], "240305  1 D1")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[1], "240305  2 D2")) << run.snapshots()[1];

  const std::vector<cards::Lot> lots = records<cards::Lot>(kLotsTable);
  ASSERT_EQ(lots.size(), 2u);
  EXPECT_EQ(lots[1].number, *cards::lotDateCode(kMarch5) + "  2");
  EXPECT_EQ(lots[1].documentKind, "BO");
  EXPECT_DOUBLE_EQ(lots[1].stock, 1);
  EXPECT_DOUBLE_EQ(lots[1].salePrice, 4);  // no margin code: the purchase price
  const std::vector<cards::StockCard> cards = records<cards::StockCard>(kStockCardsTable);
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_DOUBLE_EQ(cards[0].stock, 4);
  EXPECT_DOUBLE_EQ(cards[0].value, 10);
  EXPECT_DOUBLE_EQ(cards[0].price, 2.5);
  EXPECT_DOUBLE_EQ(cards[0].openingStock, 4);
  const std::vector<cards::ProductCard> products = records<cards::ProductCard>(kProductsTable);
  ASSERT_EQ(products.size(), 1u);
  EXPECT_DOUBLE_EQ(products[0].stock, 4);
  EXPECT_DOUBLE_EQ(products[0].price, 2.5);
}

TEST_F(LotsRegisterTest, OutsideTheOpeningBalanceOnlyTheSellingPriceIsWritten) {
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openLots(run);
  run.key(kSnapshot);  // the menu offers no Dopisz
  run.type("A");
  run.key(Enter);
  run.type("3");
  run.key(Enter);
  run.key(console::key::f(2));
  run.key(console::key::f(2));
  run.key(kSnapshot);  // view 3
  leave(run);
  EXPECT_EQ(run.run({"K"}), 0);
  ASSERT_EQ(run.snapshots().size(), 2u) << run.screenText();
  EXPECT_FALSE(holds(run.snapshots()[0], "Dopisz")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[1], "D.ważn.  Nr serii   Partia     Lokalizacja")) << run.snapshots()[1];

  const std::vector<cards::Lot> lots = records<cards::Lot>(kLotsTable);
  ASSERT_EQ(lots.size(), 1u);
  EXPECT_DOUBLE_EQ(lots[0].salePrice, 3);
  EXPECT_DOUBLE_EQ(lots[0].stock, 3);
  EXPECT_DOUBLE_EQ(lots[0].purchasePrice, 2);
}

// Esc in the lots gives the stock card its own menu row back.
TEST_F(LotsRegisterTest, LeavingTheLotsGivesTheCardItsMenuBack) {
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openLots(run);
  run.key(kSnapshot);  // the lots
  run.key(Esc);
  run.key(kSnapshot);  // the card again
  run.key(Esc);  // the card register
  run.key(Esc);  // the card menu
  run.key(Enter);
  EXPECT_EQ(run.run({"K"}), 0);
  ASSERT_EQ(run.snapshots().size(), 2u) << run.screenText();
  const std::string lotsMenu = screenRows(run.snapshots()[0])[2];
  const std::string cardMenu = screenRows(run.snapshots()[1])[2];
  EXPECT_FALSE(holds(lotsMenu, "Szukaj")) << run.snapshots()[0];
  EXPECT_TRUE(cardMenu.starts_with("Szukaj")) << run.snapshots()[1];
  EXPECT_TRUE(holds(cardMenu, "F-spec")) << run.snapshots()[1];
}

TEST_F(LotsRegisterTest, WydrukujShowsTheDeliveryListOfTheLotsItsLimitsLetThrough) {
  ProgramRun run(installation_);
  previewFromTheLots(run);
  run.key(kSnapshot);  // the choice of report
  run.key(Enter);  // "1 Specyfikcje dostaw"
  for (int i = 0; i < 12; ++i) run.key(Enter);  // every limit empty, the base currency
  run.key(kSnapshot);  // the form at its last field
  run.key(Enter);
  run.key(kSnapshot);  // the preview
  run.key(Esc);  // the preview
  run.key(Esc);  // the chooser
  leave(run, true);
  EXPECT_EQ(run.run({}), 0);
  ASSERT_EQ(run.snapshots().size(), 3u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "3 Stany magazynowe wg dostaw z terminem płatności")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[1], "Waluta:")) << run.snapshots()[1];
  const std::string& preview = run.snapshots()[2];
  EXPECT_TRUE(holds(preview, "KARTOTEKI MAGAZYNOWE WG DOSTAW")) << preview;
  EXPECT_TRUE(holds(preview, "  1 A1                    24.03.05    1")) << preview;
}

TEST_F(LotsRegisterTest, TabInADeliveryDateLimitTakesTodayAndLeavesOutOlderLots) {
  ProgramRun run(installation_);
  previewFromTheLots(run);
  run.key(Enter);  // "1 Specyfikcje dostaw"
  for (int i = 0; i < 4; ++i) run.key(Enter);  // warehouse and index limits empty
  run.key(console::key::Tab);  // "Data dost.od": today
  for (int i = 4; i < 12; ++i) run.key(Enter);  // and the currency
  run.key(Enter);
  const std::string preview = previewThenLeave(run);
  EXPECT_TRUE(holds(preview, "KARTOTEKI MAGAZYNOWE WG DOSTAW")) << preview;
  EXPECT_FALSE(holds(preview, "24.03.05")) << preview;  // delivered before today
}

TEST_F(LotsRegisterTest, TheRotationShowsTheLotsWithoutMovesSinceTheirDelivery) {
  ProgramRun run(installation_);
  previewFromTheLots(run);
  run.key(console::key::Down);
  run.key(Enter);  // "2 Rotacje "
  for (int i = 0; i < 13; ++i) run.key(Enter);  // every limit of the lots empty, the base currency
  run.type("20240301");
  run.key(Enter);  // "Dostawa po   :"
  run.type("20240401");
  run.key(Enter);  // "Brak ruchu od:"
  run.key(Enter);  // " do:"
  run.key(Enter);  // " sumować dostawy z tego samego dokumentu"
  const std::string preview = previewThenLeave(run);
  EXPECT_TRUE(holds(preview, "Kartoteka Magazynowa: Rotacja wg obrotów")) << preview;
  EXPECT_TRUE(holds(preview, "A1                   BO")) << preview;
}

TEST_F(LotsRegisterTest, TheStockByPaymentTermsMarksALotWithoutAnInvoice) {
  const std::string preview = stockByPaymentTermsPreview();
  EXPECT_TRUE(holds(preview, "Kartoteka Magazynowa: Zaległości powyżej 90 dni")) << preview;
  EXPECT_TRUE(holds(preview, "np.")) << preview;
}

// The lot's value (3 at 2,00) is left blank for the clerk (level 3)
// while the module hides prices below level 2, and shown to the level-1
// user.
TEST_F(LotsRegisterTest, TheStockByPaymentTermsShowsNoHiddenValue) {
  setDataSetParameter(installation_.root(), "GMMEM.MEM", "MEMBEZCEN", xbase::Value(true));
  const struct {
    const char* user;
    bool valueShown;
  } cases[] = {{"SZEF", true}, {"OPERATOR", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.user);
    const std::string preview = stockByPaymentTermsPreview(c.user);
    EXPECT_TRUE(holds(preview, "np.")) << preview;
    EXPECT_EQ(holds(preview, "6,00"), c.valueShown) << preview;
  }
}

// The installation has no settlements' module: the lots delivered on
// invoices are reported without a message (one would stand before the
// preview for every such lot), their terms are unknown and so none of them
// is listed as overdue.
TEST_F(LotsRegisterTest, TheStockByPaymentTermsReadsNoTermsWithoutTheSettlementsAndSaysNothing) {
  inDataSet([] {
    const struct {
      const char *number, *invoice;
    } delivered[] = {{"  2", "FV/11/2024"}, {"  3", "FV/12/2024"}};
    for (const auto& d : delivered) {
      cards::Lot lot;
      lot.unit = "M";
      lot.warehouse = "  1";
      lot.index = "A1";
      lot.number = *cards::lotDateCode(kMarch5) + d.number;
      lot.stock = 1;
      lot.purchasePrice = 2;
      lot.documentKind = "PZ";
      lot.documentNumber = d.number;
      lot.invoice = d.invoice;
      gm::testing::appendRecord(kLotsTable, lot);
    }
  });
  const std::string preview = stockByPaymentTermsPreview();
  EXPECT_TRUE(holds(preview, "Kartoteka Magazynowa: Zaległości powyżej 90 dni")) << preview;
  EXPECT_TRUE(holds(preview, "np.")) << preview;  // the opening lot, which names no invoice
  EXPECT_FALSE(holds(preview, "FV/1")) << preview;
}

}  // namespace
}  // namespace gm::e2e
