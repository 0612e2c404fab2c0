// DUPKC: an index is free only when no product card has it, the services
// hidden by the product file's filter included; the filter stays.
#include <gtest/gtest.h>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/text_utilities.h"
#include "support/data_set_builder.h"
#include "warehouse/cards/card_store.h"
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

}  // namespace
}  // namespace gm::cards
