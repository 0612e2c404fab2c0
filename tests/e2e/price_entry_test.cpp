// Prices typed and proposed in the position form, end to end: a WZ whose
// purchase price is not offered gets its sale price from the product's
// level the parameters name, and shows its card's location at once; a
// repricing's new index and new price are checked in the form, and the
// working repricing shows and keeps the difference; under fixed prices the
// proposed price is passed over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry_session.h"
#include "working_documents.h"
#include "library/catalogue/text_utilities.h"
#include "platform/console/keys.h"
#include "support/data_set_builder.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/warehouses.h"

namespace gm::e2e {
namespace {

using console::key::Enter;
using console::key::Esc;
using console::key::PgDn;

class PriceEntryTest : public ::testing::Test {
 protected:
  // Products A1 (its level "D" at 4.80) with a card of 6 at 2.00 at
  // location R7 and C3 without a card, in warehouse 5, under average
  // prices.
  PriceEntryTest() {
    setModuleParameters({{"MEMKH", xbase::Value("N")}, {"MEMKL", xbase::Value("N")}});
    setDataSetParameter(installation_.root(), "kcmem.mem", "MKCKMCENA", xbase::Value("S"));
    inDataSet(installation_.root(), [] {
      testing::appendRecord(documents::kWarehousesTable, documents::WarehouseRecord{"M  5", "", false});
      for (const char* index : {"A1", "C3"}) {
        cards::ProductCard product;
        product.index = index;
        product.goods = "T";
        product.levels = {1.5, 0, 0, 4.8, 0};
        testing::appendRecord(cards::kProductsTable, product);
      }
      cards::StockCard card{"M", "  5", "A1"};
      card.stock = card.month.openingQuantity = card.year.openingQuantity = 6;
      card.value = card.month.openingValue = card.year.openingValue = 12;
      card.price = 2;
      card.location = "R7";
      testing::appendRecord(cards::kStockCardsTable, card);
    });
  }

  std::vector<documents::DocumentPosition> workingPositions() {
    return liveRecords<documents::DocumentPosition>(installation_.root(),
                                                    documents::tablesOf(documents::DocumentSet::Working).positions);
  }

  // From the main menu: the working register of the kind's line for
  // warehouse 5, a header added and saved after `fieldsBefore` fields
  // (the contractor typed when given), the first position up to its
  // quantity for A1.
  static void positionUpToQuantity(ProgramRun& run, const char* kindLine, int fieldsBefore, const char* contractor) {
    for (const char* choice : {"3", "1", kindLine, "5"}) {
      run.type(choice);
      run.key(Enter);
    }
    run.type("D");  // "Dopisz"
    run.key(Enter);
    for (int i = 0; i < fieldsBefore; ++i) run.key(Enter);
    run.type(contractor);
    run.key(PgDn);
    run.key(Enter);  // "Czy poprawnie?" - Tak
    run.key(Enter);  // the position number proposed
    run.key(Enter);  // no barcode
    run.type("A1");
    run.key(Enter);
    for (int i = 0; i < 3; ++i) run.key(Enter);  // operation kind and accounts
  }

  // The position saved, the next one not wanted, the registers and menus
  // left and the end of work confirmed.
  static void saveAndLeave(ProgramRun& run) {
    run.key(PgDn);
    run.key(Enter);  // "Czy poprawnie?" - Tak
    for (int i = 0; i < 6; ++i) run.key(Esc);
    run.key(Enter);
  }

  Installation installation_;
};

TEST_F(PriceEntryTest, AnIssueWithoutItsPurchasePriceIsProposedTheLevelsSalePrice) {
  setModuleParameters({{"MEMDWZCK", xbase::Value("N")}, {"MEMWZCENS", xbase::Value("D")}});
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  positionUpToQuantity(run, "4", 3, "KL1");  // the number drawn, today, no consignment note
  run.type("2");
  run.key(Enter);
  run.key(kSnapshot);
  saveAndLeave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Cena sp.:             4,80")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[0], "Lokal.:R7")) << "the card's location shown with the index";
  const auto positions = workingPositions();
  ASSERT_EQ(positions.size(), 1u);
  EXPECT_DOUBLE_EQ(positions[0].salePrice, 4.8);
}

TEST_F(PriceEntryTest, ARepricingsNewIndexAndPriceAreCheckedAndTheDifferenceShown) {
  setModuleParameters({{"MEMDPC", xbase::Value("T")}});  // the repricing in the kind menu
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  positionUpToQuantity(run, "6", 1, "");  // the number drawn
  run.type("4");
  run.key(Enter);
  run.type("A1");  // the same index for less than its stock
  run.key(Enter);
  run.key(kSnapshot);
  run.key(Enter);
  run.type("C3");  // no card there, no product price: no new price
  run.key(Enter);
  run.key(Enter);
  run.key(kSnapshot);
  run.key(Enter);
  run.type("5.5");
  run.key(PgDn);
  run.key(kSnapshot);  // "Czy poprawnie?" over the values
  run.key(Enter);
  for (int i = 0; i < 6; ++i) run.key(Esc);
  run.key(Enter);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 3u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Indeks ten sam, a ilość różna od stanu akt.!")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[1], "Cena musi być różna od zera!")) << run.snapshots()[1];
  EXPECT_TRUE(holds(run.snapshots()[2], "Wartość:          14,00")) << run.snapshots()[2];
  const auto positions = workingPositions();
  ASSERT_EQ(positions.size(), 1u);
  EXPECT_DOUBLE_EQ(positions[0].price, 2);
  EXPECT_DOUBLE_EQ(positions[0].salePrice, 5.5);
  EXPECT_EQ(catalogue::trimmed(positions[0].extra).substr(0, 2), "C3");
}

TEST_F(PriceEntryTest, UnderFixedPricesTheProposedPriceIsPassedOver) {
  setDataSetParameter(installation_.root(), "kcmem.mem", "MKCKMCENA", xbase::Value("E"));
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  positionUpToQuantity(run, "3", 1, "");  // a PW: the number drawn
  run.type("3");
  run.key(Enter);  // the card's 2.00 proposed, its field passed
  run.type("7");   // into the sale price
  saveAndLeave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  const auto positions = workingPositions();
  ASSERT_EQ(positions.size(), 1u) << run.screenText();
  EXPECT_DOUBLE_EQ(positions[0].price, 2);
  EXPECT_DOUBLE_EQ(positions[0].salePrice, 7);
}

}  // namespace
}  // namespace gm::e2e
