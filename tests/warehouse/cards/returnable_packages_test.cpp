// The returnable packages' list: only the marked products, and what is
// left for sale never below 0 nor reduced by contracts; on screen the
// purchase price is blank for a user from whom prices are hidden.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/console/console.h"
#include "platform/console/headless_backend.h"
#include "platform/console/keys.h"
#include "support/data_set_builder.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/returnable_packages.h"

namespace gm::cards {
namespace {

// Reservations are summed over both cards and here take 5 off the stock: 10 leaves 5, 5 leaves 0,
// and 2 would leave -3 but gives 0. If the contracts' 4 counted too, the first case would give 1.
TEST(ReturnablePackages, LeftForSale) {
  StockCard a, b;
  a.reserved.issues = 3;
  a.reserved.contracts = 4;  // not subtracted
  a.reserved.receipts = 1;
  b.reserved.other = 2;
  b.reserved.production = 1;
  struct Case {
    double stock, expected;
  } cases[] = {{10, 5}, {5, 0}, {2, 0}};
  const std::vector<StockCard> cards{a, b};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(packageLeftForSale(c.stock, cards), c.expected) << c.stock;
}

TEST(ReturnablePackages, ListsTheMarkedProducts) {
  testing::DataSetBuilder set;
  // The two products differ in nothing but index and mark, so the mark alone decides which is
  // listed. With 8 reserved for issues on a stock of 5, the row must show 0 for sale.
  for (auto [index, packaging] : {std::pair{"BOX", true}, std::pair{"NUT", false}}) {
    ProductCard p;
    p.index = index;
    p.name = "Produkt";
    p.packaging = packaging;
    p.stock = 5;
    // The first price level is the one that the row returns as its purchase price.
    p.levels[0] = 0.8;
    set.product(p);
    StockCard c;
    c.warehouse = "  1";
    c.index = index;
    c.stock = 5;
    c.reserved.issues = 8;
    set.stockCard(c);
  }
  const std::vector<PackageRow> rows = returnablePackages();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(rows[0].index.starts_with("BOX"));
  EXPECT_DOUBLE_EQ(rows[0].stock, 5);
  EXPECT_DOUBLE_EQ(rows[0].forSale, 0);
  EXPECT_DOUBLE_EQ(rows[0].purchasePrice, 0.8);
}

// The test session's user holds no rights level 2.
TEST(ReturnablePackages, TheListShowsThePurchasePriceUnlessPricesAreHidden) {
  for (const bool hidden : {false, true}) {
    SCOPED_TRACE(hidden);
    testing::DataSetBuilder set;
    set.parameter("MEMBEZCEN", xbase::Value(hidden));
    ProductCard p;
    p.index = "BOX";
    p.name = "Skrzynka";
    p.packaging = true;
    p.stock = 5;
    p.levels[0] = 0.8;
    set.product(p);
    console::Console console(std::make_unique<console::HeadlessBackend>());
    console::ConsoleScope consoleScope(console);
    auto& script = static_cast<console::HeadlessBackend&>(console.backend());
    std::string shown;
    // The screen has to be copied while the list is still open, so the marker is queued before
    // Esc, which closes the list without a choice.
    script.onMarker([&] { shown = console.screen().dump(); });
    script.push(console::HeadlessBackend::kMarker);
    script.push(console::key::Esc);
    EXPECT_EQ(pickReturnablePackage(), std::nullopt);
    // Proves that the list was drawn. Without this check the hidden case would also pass on an
    // empty screen.
    EXPECT_NE(shown.find("Skrzynka"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("0,80") != std::string::npos, !hidden) << shown;
  }
}

}  // namespace
}  // namespace gm::cards
