// The lots register's rules and the opening-balance lot writes: the exact
// conversion of a delivery unit, the selling price offered, the card and
// product re-summed from the lots on add, change and delete, a lot number
// kept unique on its card, and a card locked by another process.
#include <gtest/gtest.h>

#include "support/child_process.h"
#include "library/catalogue/text_utilities.h"
#include "support/data_set_builder.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/lot_balance_rules.h"
#include "warehouse/cards/lot_code.h"
#include "warehouse/cards/opening_lots.h"

namespace gm::cards {
namespace {

using testing::DataSetBuilder;
using xbase::Date;

// The shared delivery date; the expected lot numbers in these tests are built from its date code.
const Date kMarch5 = Date::fromYmd(2024, 3, 5);

TEST(LotRules, ExactConversionOfADeliveryUnit) {
  struct Case {
    double quantity, factor;
    bool refused;
  } cases[] = {{1, 0.3333, true}, {3, 2.5, false}, {2, 0, false}, {1.5, 4, false}};
  for (const Case& c : cases)
    EXPECT_EQ(exactConversionRefusal(c.quantity, c.factor, 3, "op").has_value(), c.refused) << c.factor;
  // The same input as the refused row above, so the optional holds a text. It must show the factor
  // at three decimals, 0.333, and at six, 0.333300, so that the user sees what would be lost.
  const std::string text = *exactConversionRefusal(1, 0.3333, 3, "op");
  EXPECT_NE(text.find(";przelicznik:    0.333;"), std::string::npos) << text;
  EXPECT_NE(text.find("0.333300;"), std::string::npos) << text;
}

// A mark-up multiplies the purchase price and a margin divides it: 20 % on 8 as a margin is 8 / (1
// - 0.20) = 10. A rounding step of 0 leaves the result as computed. In the first row 12.372 lies
// nearer to 12.50 than to 12.00.
TEST(LotRules, SellingPriceOffered) {
  struct Case {
    double purchase, percent;
    bool markup;
    double roundTo, expected;
  } cases[] = {
      {10.31, 20, true, 0.5, 12.5},  // 12.372 to a multiple of 0.50
      {0.25, 20, true, 0.5, 0.3},    // below the rounding step: as computed
      {7, 100, false, 0, 7},         // a margin of 100 % gives no price: the purchase price
      {8, 20, false, 0, 10},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(offeredSellingPrice(c.purchase, c.percent, c.markup, c.roundTo), c.expected, 1e-9) << c.purchase;
}

// One product with a stock card in each of two warehouses. The tests write lots only to warehouse
// 1, which starts at 0, so the 6 units in warehouse 2 show whether the product is summed over both
// its cards.
class OpeningLotsTest : public ::testing::Test {
 protected:
  OpeningLotsTest() {
    set.parameter("PRNTR", xbase::Value(0.5));
    ProductCard p;
    p.index = "A1";
    p.name = "Produkt";
    set.product(p);
    for (const char* warehouse : {"  1", "  2"}) {
      StockCard c;
      c.warehouse = warehouse;
      c.index = "A1";
      // The warehouse code is three characters wide with leading blanks, so its digit is at
      // position 2.
      c.stock = c.openingStock = warehouse[2] == '2' ? 6 : 0;
      c.price = 1;
      set.stockCard(c);
    }
  }
  static Lot lotOf(double stock, double price, const char* supplier = "D1") {
    Lot l;
    l.warehouse = "  1";
    l.index = "A1";
    l.stock = stock;
    l.purchasePrice = price;
    l.supplier = supplier;
    return l;
  }
  // A lot number is this date code followed by a sequence padded to three characters, such as "
  // 1".
  std::string code() { return *lotDateCode(kMarch5); }

  std::vector<Lot> lots() { return set.records<Lot>(kLotsTable); }
  // The first card is the one of warehouse 1, because the constructor adds it first.
  StockCard card() { return set.records<StockCard>(kStockCardsTable).at(0); }
  ProductCard product() { return set.records<ProductCard>(kProductsTable).at(0); }

  DataSetBuilder set;
};

TEST_F(OpeningLotsTest, ANewLotTakesTheNextSequenceAndTheCardsFollow) {
  Lot first = lotOf(3, 2), third = lotOf(1, 4);
  first.number = code() + "  1";
  third.number = code() + "  3";
  first.unit = third.unit = "M";
  set.lot(first).lot(third);
  // No record number means a new lot. Sequences 1 and 3 are taken, and the new lot must get 4: one
  // past the highest, not the gap at 2.
  ASSERT_TRUE(saveOpeningLot(std::nullopt, lotOf(2, 0.333), kMarch5));
  const std::vector<Lot> all = lots();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[2].number, code() + "  4");
  EXPECT_EQ(all[2].documentKind, "BO");
  const StockCard c = card();
  EXPECT_DOUBLE_EQ(c.stock, 6);
  EXPECT_DOUBLE_EQ(c.value, 10.67);  // 6.00 + 4.00 + 0.67
  // 10.67 / 6 = 1.778, rounded to the grosz. The product's price below is worked from this rounded
  // figure.
  EXPECT_DOUBLE_EQ(c.price, 1.78);
  // An opening lot is part of the opening balance, so the card's, the year's and the month's
  // opening figures must all move with the stock and its value.
  for (double same : {c.openingStock, c.year.openingQuantity, c.month.openingQuantity}) EXPECT_DOUBLE_EQ(same, 6);
  for (double same : {c.openingValue, c.year.openingValue, c.month.openingValue}) EXPECT_DOUBLE_EQ(same, 10.67);
  const ProductCard p = product();
  EXPECT_DOUBLE_EQ(p.stock, 12);  // with the other warehouse's 6
  EXPECT_DOUBLE_EQ(p.openingStock, 12);
  EXPECT_DOUBLE_EQ(p.price, 1.39);  // (6 x 1.78 + 6 x 1) / 12
}

TEST_F(OpeningLotsTest, DeletingTheOnlyLotEmptiesTheCard) {
  ASSERT_TRUE(saveOpeningLot(std::nullopt, lotOf(3, 2), kMarch5));
  ASSERT_TRUE(removeOpeningLot(1));
  // Accepts either way of deleting: the record gone, or left behind with no stock.
  EXPECT_TRUE(lots().empty() || lots().at(0).stock == 0);
  const StockCard c = card();
  EXPECT_DOUBLE_EQ(c.stock, 0);
  EXPECT_DOUBLE_EQ(c.value, 0);
  EXPECT_DOUBLE_EQ(c.price, 0);
  // Only the 6 units of warehouse 2 remain.
  EXPECT_DOUBLE_EQ(product().stock, 6);
}

TEST_F(OpeningLotsTest, AChangedDateCannotGiveTwoLotsOneNumber) {
  const Date march6 = kMarch5.plusDays(1);
  ASSERT_TRUE(saveOpeningLot(std::nullopt, lotOf(1, 2, "D1"), kMarch5));
  ASSERT_TRUE(saveOpeningLot(std::nullopt, lotOf(1, 2, "D2"), march6));
  // Record 2 already has sequence 1 under the 6th, so moving it to the 5th collides with the first
  // lot. The stock must then stay at 1 + 1 = 2, without the 5 of the refused change.
  EXPECT_FALSE(saveOpeningLot(2, lotOf(5, 2, "D2"), kMarch5));  // both would be the 5th's lot 1
  EXPECT_EQ(set.dialogs().shown.back(), catalogue::polish("Nr kolejny dostawy już jest!"));
  EXPECT_DOUBLE_EQ(card().stock, 2);
  // The same quantity under the lot's own date is accepted: a lot must not count as a duplicate of
  // itself. The card becomes 1 + 5 = 6.
  ASSERT_TRUE(saveOpeningLot(2, lotOf(5, 2, "D2"), march6));
  EXPECT_DOUBLE_EQ(card().stock, 6);
}

// The lots register adds a blank record first and writes the lot into it.
TEST_F(OpeningLotsTest, ALotWrittenIntoANewBlankRecordIsSummedIntoItsCard) {
  ASSERT_TRUE(saveOpeningLot(std::nullopt, lotOf(3, 2), kMarch5));
  set.append(kLotsTable, Lot{});
  // The last argument marks record 2 as a freshly added blank, so the lot still gets the next
  // sequence. The card then holds 3 x 2 + 1 x 4 = 10 for 4 units, or 2.50 each.
  ASSERT_TRUE(saveOpeningLot(2, lotOf(1, 4), kMarch5, true));
  const std::vector<Lot> all = lots();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].number, code() + "  2");
  EXPECT_DOUBLE_EQ(card().stock, 4);
  EXPECT_DOUBLE_EQ(card().value, 10);
  EXPECT_DOUBLE_EQ(card().price, 2.5);
}

TEST_F(OpeningLotsTest, ACardLockedElsewhereRefusesTheLot) {
  // Two signals fix the order between the processes: the child posts the first once it holds the
  // card, and keeps the lock until the parent posts the second.
  testing::Signal locked, done;
  testing::ChildProcess holder([&] {
    CardStore store(false);
    const auto held = store.findStockCard("  1", "A1");
    if (!held || !store.stockCards().lock(held->recno, false)) return false;
    locked.post();
    done.wait();
    return true;
  });
  // Without this wait the save could run before the child has the lock, and would then succeed.
  ASSERT_TRUE(locked.wait());
  EXPECT_FALSE(saveOpeningLot(std::nullopt, lotOf(3, 2), kMarch5));
  // Must come before waiting for the child, which holds on until this signal. The check above is
  // an EXPECT, so the signal is sent even when that check fails.
  done.post();
  EXPECT_TRUE(holder.wait());
  // A refusal must leave nothing half written: neither a lot without its card nor a changed card.
  EXPECT_TRUE(lots().empty());
  EXPECT_DOUBLE_EQ(card().stock, 0);
}

}  // namespace
}  // namespace gm::cards
