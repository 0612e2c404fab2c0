// The card menu's checks and repairs as the user meets them: "Kontrola
// kartotek" lists a product whose stock its stock cards do not add up to,
// and "Naprawa kartotek" asks, writes the sums and leaves nothing to list.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "entry_session.h"
#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/record_map.h"
#include "platform/console/keys.h"
#include "support/data_set_builder.h"
#include "warehouse/cards/card_records.h"

namespace gm::e2e {
namespace {

using console::key::Enter;
using console::key::Esc;

constexpr int kProductsTable = 71;
constexpr int kStockCardsTable = 72;

void inDataSet(const Installation& installation, const std::function<void()>& action) {
  xbase::Context context;
  xbase::ContextScope scope(context);
  gm::testing::useFirstDataSet(installation.root());
  action();
}

double productStock(const Installation& installation) {
  double stock = -1;
  inDataSet(installation, [&] {
    catalogue::TableUse use(kProductsTable, "");
    if (!use) return;
    use->first();
    stock = catalogue::RecordMap<cards::ProductCard>(use->layout()).read(*use).stock;
  });
  return stock;
}

// Main menu "2 Obsługa Kartotek", the card menu's item of that number,
// the maintenance menu's first item.
void openFirstItem(ProgramRun& run, const char* item) {
  run.type("2");
  run.key(Enter);
  run.type(item);
  run.key(Enter);
  run.key(kSecondSnapshotKey);  // the maintenance menu
  run.type("1");
  run.key(Enter);
}

void leave(ProgramRun& run) {
  for (int i = 0; i < 3; ++i) run.key(Esc);
  run.key(Enter);
}

TEST(MaintenanceMenu, TheSumCheckListsADisagreementAndTheRepairWritesTheSums) {
  Installation installation;
  inDataSet(installation, [] {
    cards::ProductCard product;
    product.index = "A1";
    product.goods = "T";
    product.stock = product.month.opening = 5;
    gm::testing::appendRecord(kProductsTable, product);
    cards::StockCard card;
    card.unit = "M";
    card.warehouse = "  1";
    card.index = "A1";
    card.stock = card.month.openingQuantity = 3;
    gm::testing::appendRecord(kStockCardsTable, card);
  });
  {
    ProgramRun run(installation);
    run.login("ADMIN", installation.password("ADMIN"));
    openFirstItem(run, "4");  // "4 Kontrola kartotek"
    run.key(kSecondSnapshotKey);  // the count
    run.key(Enter);
    run.key(kSecondSnapshotKey);  // the list
    run.key(Esc);
    leave(run);
    EXPECT_EQ(run.run({}), 0);
    ASSERT_EQ(run.snapshots().size(), 3u) << run.screenText();
    EXPECT_TRUE(holds(run.snapshots()[0], "1 Kontrola stanów KP z KM")) << run.snapshots()[0];
    EXPECT_TRUE(holds(run.snapshots()[1], "Wykazano błędów:    2")) << run.snapshots()[1];
    EXPECT_TRUE(holds(run.snapshots()[2], "A1")) << run.snapshots()[2];
    EXPECT_TRUE(holds(run.snapshots()[2], "NIEZGODNE STANY AKTUALNE")) << run.snapshots()[2];
  }
  EXPECT_EQ(productStock(installation), 5);
  {
    ProgramRun run(installation);
    run.login("ADMIN", installation.password("ADMIN"));
    openFirstItem(run, "5");  // "5 Naprawa kartotek"
    run.key(Enter);  // "TAK"
    run.key(Enter);  // the count
    run.key(Esc);    // the list
    leave(run);
    EXPECT_EQ(run.run({}), 0);
  }
  EXPECT_EQ(productStock(installation), 3);
}

}  // namespace
}  // namespace gm::e2e
