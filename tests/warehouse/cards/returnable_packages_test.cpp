// The returnable packages' list: only the marked products, and what is
// left for sale never below 0 nor reduced by contracts.
#include <gtest/gtest.h>

#include "support/data_set_builder.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/returnable_packages.h"

namespace gm::cards {
namespace {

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
  for (auto [index, packaging] : {std::pair{"BOX", true}, std::pair{"NUT", false}}) {
    ProductCard p;
    p.index = index;
    p.name = "Produkt";
    p.packaging = packaging;
    p.stock = 5;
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

}  // namespace
}  // namespace gm::cards
