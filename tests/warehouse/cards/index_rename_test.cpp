// A product's index changed with another workstation holding one of its
// stock cards: nothing changes and the refusal is told; once the card is
// free every stock card and lot takes the new index.
#include "warehouse/cards/index_rename.h"

#include <gtest/gtest.h>

#include "library/catalogue/text_utilities.h"
#include "support/child_process.h"
#include "support/data_set_builder.h"
#include "warehouse/cards/card_store.h"

namespace gm::cards {
namespace {

class IndexRenameTest : public ::testing::Test {
 protected:
  IndexRenameTest() {
    set.parameter("PRNTR", xbase::Value(1.0)).parameter("PRNTF", xbase::Value(1.0));
    ProductCard product;
    product.index = "A1";
    product.name = "Kabel";
    set.product(product);
    for (const char* warehouse : {"  1", "  2"}) {
      StockCard card;
      card.warehouse = warehouse;
      card.index = "A1";
      card.stock = 4;
      set.stockCard(card);
      Lot lot;
      lot.warehouse = warehouse;
      lot.index = "A1";
      lot.number = "R3E  1";
      lot.stock = 4;
      set.lot(lot);
    }
  }
  // The trimmed indexes of every stock card and lot, in record order.
  std::vector<std::string> indexes() {
    std::vector<std::string> all;
    for (const StockCard& card : set.records<StockCard>(kStockCardsTable)) all.push_back(catalogue::trimmed(card.index));
    for (const Lot& lot : set.records<Lot>(kLotsTable)) all.push_back(catalogue::trimmed(lot.index));
    return all;
  }

  testing::DataSetBuilder set;
};

TEST_F(IndexRenameTest, ACardAnotherWorkstationHoldsStopsTheWholeRenameAndAFreeOneLetsItThrough) {
  {
    testing::Signal locked, done;
    testing::ChildProcess holder([&] {
      CardStore store(true);
      const auto card = store.findStockCard("  2", "A1");
      if (!card || !store.stockCards().lock(card->recno, false)) return false;
      locked.post();
      done.wait();
      return true;
    });
    ASSERT_TRUE(locked.wait());
    EXPECT_EQ(renameProductIndex("A1", "A2"), catalogue::polish("Nie można zmienić indeksu w KC"));
    done.post();
    EXPECT_TRUE(holder.wait());
  }
  EXPECT_EQ(indexes(), std::vector<std::string>(4, "A1"));
  EXPECT_EQ(renameProductIndex("A1", "A2"), std::nullopt);
  EXPECT_EQ(indexes(), std::vector<std::string>(4, "A2"));
}

}  // namespace
}  // namespace gm::cards
