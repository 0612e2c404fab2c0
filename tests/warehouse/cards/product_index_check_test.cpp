// DUPKC: an index is free only when no product card has it, the services
// hidden by the product file's filter included; the filter stays. After a
// write, the check of a key another workstation wrote at the same time.
#include <gtest/gtest.h>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/text_utilities.h"
#include "support/data_set_builder.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/card_write.h"
#include "warehouse/cards/product_index_check.h"

namespace gm::cards {
namespace {

TEST(ProductIndexCheck, LooksPastTheGoodsFilter) {
  testing::DataSetBuilder set;
  ProductCard service;
  service.index = "S1";
  service.goods = "N";
  set.product(service);
  catalogue::TableUse products(kProductsTable, "");
  ASSERT_TRUE(products);
  const std::string filter = "FIELD->TOWAR<>'N'";
  products->setFilter(filter);
  EXPECT_FALSE(productIndexFree("S1"));
  ASSERT_EQ(set.dialogs().shown.size(), 1u);
  EXPECT_EQ(set.dialogs().shown[0], catalogue::polish("Próba dopisania duplikatu"));
  EXPECT_TRUE(productIndexFree("S2"));
  EXPECT_EQ(set.dialogs().shown.size(), 1u);
  EXPECT_EQ(products->filterText(), filter);
}

// A card just added goes when any other record holds its index, whichever
// was appended first; a changed key only when an earlier record holds it.
TEST(ProductIndexCheck, AKeyWrittenTwiceIsFoundInTheOtherRecord) {
  testing::DataSetBuilder set;
  for (const char* index : {"X1", "Y1", "X1"}) {
    ProductCard p;
    p.index = index;
    set.product(p);
  }
  catalogue::TableUse products(kProductsTable, "");
  ASSERT_TRUE(products);
  const struct {
    std::uint32_t own;
    DuplicateOf which;
    bool held;
  } cases[] = {{1, DuplicateOf::Any, true},  {1, DuplicateOf::Earlier, false}, {3, DuplicateOf::Any, true},
               {3, DuplicateOf::Earlier, true}, {2, DuplicateOf::Any, false}};
  for (const auto& c : cases) {
    products->goTo(c.own);
    const std::string key = catalogue::padded(c.own == 2 ? "Y1" : "X1", products->field(products->layout().find("SWW")).strOr("").size());
    EXPECT_EQ(duplicateHeld(*products, 1, key, c.which), c.held) << c.own;
    EXPECT_EQ(products->recno(), c.own);
  }
}

}  // namespace
}  // namespace gm::cards
