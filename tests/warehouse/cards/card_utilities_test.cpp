// The repair menu's utilities: the document-number table emptied only when
// it is had exclusively, and the start date put into empty movement dates
// only.
#include <gtest/gtest.h>

#include "library/catalogue/catalogue_table.h"
#include "support/data_set_builder.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/card_utilities.h"
#include "warehouse/documents/numbering.h"

namespace gm::cards {
namespace {

constexpr int kDocumentNumbersTable = 80;

TEST(CardUtilities, DocumentNumbersAreEmptiedOnlyWhenTheTableIsHadExclusively) {
  testing::DataSetBuilder set;
  documents::NumberCounter counter;
  counter.unit = "M";
  counter.warehouse = "  1";
  counter.kind = "PZ";
  counter.number = "7";
  set.append(kDocumentNumbersTable, counter);
  {
    const catalogue::TableUse openElsewhere(kDocumentNumbersTable, "");
    EXPECT_FALSE(emptyDocumentNumbers());
  }
  EXPECT_EQ(set.records<documents::NumberCounter>(kDocumentNumbersTable).size(), 1u);
  EXPECT_TRUE(emptyDocumentNumbers());
  EXPECT_TRUE(set.records<documents::NumberCounter>(kDocumentNumbersTable).empty());
}

TEST(CardUtilities, TheStartDateFillsOnlyEmptyMovementDates) {
  testing::DataSetBuilder set;
  const xbase::Date start = xbase::Date::fromYmd(2024, 1, 2), moved = xbase::Date::fromYmd(2024, 3, 4);
  ProductCard product;
  product.index = "A1";
  product.created = start;
  product.lastReceipt = moved;
  set.product(product);
  StockCard card;
  card.unit = "M";
  card.warehouse = "  1";
  card.index = "A1";
  card.openingDate = start;
  set.stockCard(card);
  StockCard undated = card;  // no start date: nothing to put
  undated.warehouse = "  2";
  undated.openingDate = {};
  set.stockCard(undated);

  ASSERT_TRUE(fillEmptyMovementDates());
  const ProductCard filled = set.records<ProductCard>(kProductsTable).at(0);
  EXPECT_EQ(filled.lastIssue, start);
  EXPECT_EQ(filled.lastReceipt, moved);
  const std::vector<StockCard> cards = set.records<StockCard>(kStockCardsTable);
  EXPECT_EQ(cards.at(0).lastIssue, start);
  EXPECT_EQ(cards.at(0).lastReceipt, start);
  EXPECT_TRUE(cards.at(1).lastIssue.empty());
}

}  // namespace
}  // namespace gm::cards
