// The stock-card and product-card rules of one posting step, by valuation
// method, with the period sums of the warehouse month, the dates of the
// last movements, reservations and the location; and the two
// available-stock formulas.
#include <gtest/gtest.h>

#include "warehouse/cards/card_posting_rules.h"
#include "warehouse/cards/stock_formulas.h"

namespace gm::cards {
namespace {

using documents::DocumentKind;
using xbase::Date;

// Only the valuation and the month are set; the other switches keep their defaults, and a test
// that needs one sets it on its own copy. The month text is dereferenced unchecked, so it must be
// one that readWarehouseMonth accepts. The default, 2403, is March 2024, the month of the default
// posting date below.
PostingRules rules(Valuation valuation, const char* month = "2403") {
  PostingRules r;
  r.valuation = valuation;
  r.month = *readWarehouseMonth(month);
  return r;
}

// The values are positional. The seventh is true when the posting raises the stock: here for a
// positive quantity, in an issue for a negative one. The eighth is the reserving flag and the last
// the location.
CardPosting receipt(double quantity, double price, Date date = Date::fromYmd(2024, 3, 5)) {
  return {DocumentKind::PZ, '+', 1, quantity, price, date, quantity > 0, false, {}};
}

// The quantity is given as a positive number and the -1 takes it out: issue(4, 10) on a stock of
// 10 leaves 6.
CardPosting issue(double quantity, double price, Date date = Date::fromYmd(2024, 3, 5)) {
  return {DocumentKind::WZ, '-', -1, quantity, price, date, quantity < 0, false, {}};
}

StockCard card(double stock, double value, double price = 0) {
  StockCard c;
  c.stock = stock;
  c.value = value;
  c.price = price;
  return c;
}

struct MethodCase {
  const char* name;
  Valuation valuation;
  StockCard before;
  CardPosting posting;
  // Handed to postToStockCard as its own argument, since the card does not hold it. Only the Lots
  // rows give a value other than 0.
  double lotStock;
  double stock, value, price;
};

TEST(StockCardPosting, EachMethodMovesStockValueAndPrice) {
  // It differs from a receipt in its kind, PC, and that is what lets a fixed-price card take the
  // posting's price: 9.5 here, while the PZ at 12 in the row before leaves the card at 10.
  CardPosting repricing{DocumentKind::PC, '+', 1, 4, 9.5, Date::fromYmd(2024, 3, 5), true, false, {}};
  // Average divides value by stock: (100 + 10 * 12) / 20 = 11, and 22 / 6 is rounded to 3.67. At
  // stock 0 there is nothing to divide by, so the posting's price is taken; an issue that empties
  // the card also clears the value, while a receipt filling -5 to 0 leaves -50 + 60 = 10. Lots
  // gives 25 / 10 = 2.5 after the receipt and 15 / 5 = 3 after the issue. FixedPrice lets value
  // and price drift apart: 124 for 12 pieces still priced at 10.
  const MethodCase cases[] = {
      {"S issue empties the card", Valuation::Average, card(10, 100, 10), issue(10, 12), 0, 0, 0, 12},
      {"S receipt re-averages", Valuation::Average, card(10, 100, 10), receipt(10, 12), 0, 20, 220, 11},
      {"S issue keeps the price", Valuation::Average, card(10, 100, 10), issue(4, 10), 0, 6, 60, 10},
      {"S receipt fills a negative stock to 0", Valuation::Average, card(-5, -50, 10), receipt(5, 12), 0, 0, 10, 12},
      {"S rounds the price", Valuation::Average, card(3, 10, 3.33), receipt(3, 4), 0, 6, 22, 3.67},
      {"R moves by the lot price", Valuation::Lots, card(5, 10, 2), receipt(5, 3), 10, 10, 25, 2.5},
      {"R issue keeps value over stock", Valuation::Lots, card(10, 25, 2.5), issue(5, 2), 5, 5, 15, 3},
      {"R without lot stock keeps the price", Valuation::Lots, card(5, 10, 2), issue(5, 2), 0, 0, 0, 2},
      {"E keeps the card price", Valuation::FixedPrice, card(10, 100, 10), receipt(2, 12), 0, 12, 124, 10},
      {"E repricing sets the price", Valuation::FixedPrice, card(4, 40, 10), repricing, 0, 8, 78, 9.5},
  };
  for (const MethodCase& c : cases) {
    // The result is a new card and the case's own card stays as it was, so the table can be const.
    const StockCard after = postToStockCard(c.before, c.posting, rules(c.valuation), c.lotStock);
    EXPECT_DOUBLE_EQ(after.stock, c.stock) << c.name;
    EXPECT_DOUBLE_EQ(after.value, c.value) << c.name;
    EXPECT_DOUBLE_EQ(after.price, c.price) << c.name;
  }
}

TEST(StockCardPosting, PeriodSumsFollowThePostingMonth) {
  // February lies before the warehouse month of March, yet the posting still counts in both the
  // month and the year sums, with a value of 5 * 2 = 10.
  const StockCard earlier = postToStockCard(card(0, 0), receipt(5, 2, Date::fromYmd(2024, 2, 20)), rules(Valuation::Average));
  EXPECT_DOUBLE_EQ(earlier.month.receiptQuantity, 5);
  EXPECT_DOUBLE_EQ(earlier.year.receiptQuantity, 5);
  EXPECT_DOUBLE_EQ(earlier.month.receiptValue, 10);
  EXPECT_DOUBLE_EQ(earlier.year.receiptValue, 10);
  EXPECT_EQ(earlier.laterTurnover, "");

  // April lies after the warehouse month: neither sum may take the posting, and the card is only
  // marked as having later turnover.
  const StockCard later = postToStockCard(card(0, 0), receipt(5, 2, Date::fromYmd(2024, 4, 2)), rules(Valuation::Average));
  EXPECT_DOUBLE_EQ(later.month.receiptQuantity, 0);
  EXPECT_DOUBLE_EQ(later.year.receiptValue, 0);
  EXPECT_EQ(later.laterTurnover, "T");

  // Issue sums grow as positive numbers although the stock falls: 4 pieces, worth 4 * 3 = 12.
  const StockCard issued = postToStockCard(card(10, 30), issue(4, 3), rules(Valuation::Average));
  EXPECT_DOUBLE_EQ(issued.month.issueQuantity, 4);
  EXPECT_DOUBLE_EQ(issued.year.issueValue, 12);
  // A negative receipt corrects the receipts.
  CardPosting correction = receipt(-2, 3);
  // The correction keeps its minus sign inside the receipt sums instead of moving to the issues,
  // and the stock becomes 10 - 2 = 8.
  const StockCard corrected = postToStockCard(card(10, 30, 3), correction, rules(Valuation::Average));
  EXPECT_DOUBLE_EQ(corrected.month.receiptQuantity, -2);
  EXPECT_DOUBLE_EQ(corrected.stock, 8);
}

TEST(StockCardPosting, DatesReservationsAndLocation) {
  PostingRules r = rules(Valuation::Average);
  CardPosting wz = issue(3, 2);
  wz.reserving = true;
  wz.location = "A-01";
  StockCard c = card(10, 20, 2);
  // Less than the 3 issued, so a plain subtraction would leave -1.
  c.reserved.issues = 2;
  StockCard after = postToStockCard(c, wz, r);
  EXPECT_EQ(after.lastIssue, wz.documentDate);
  EXPECT_TRUE(after.lastReceipt.empty());
  EXPECT_DOUBLE_EQ(after.reserved.issues, 0) << "released, not below 0";
  EXPECT_EQ(after.location, "A-01");
  // A posting's location fills an empty one only; a location already on the card wins over A-01.
  c.location = "B-02";
  EXPECT_EQ(postToStockCard(c, wz, r).location, "B-02");

  // Reserving is set, but the switches for RW are still off in r. The checks before they are
  // turned on must therefore stay first, because r is shared down to the end of the test.
  CardPosting rw{DocumentKind::RW, '-', -1, 1, 2, Date::fromYmd(2024, 3, 6), false, true, {}};
  c.reserved.issues = 5;
  EXPECT_DOUBLE_EQ(postToStockCard(c, rw, r).reserved.issues, 5) << "RW reserves only with MEMREZDOK";
  EXPECT_TRUE(postToStockCard(c, rw, r).lastIssue.empty()) << "RW dates only with MEMWRUCH";
  // With both switches on, the same posting releases its one piece, 5 - 1 = 4, and dates the card.
  // The card c itself was not changed by the earlier calls, so it still starts from 5.
  r.documentReservations = true;
  r.movementDates = true;
  EXPECT_DOUBLE_EQ(postToStockCard(c, rw, r).reserved.issues, 4);
  EXPECT_EQ(postToStockCard(c, rw, r).lastIssue, rw.documentDate);

  CardPosting pz = receipt(3, 2);
  pz.reserving = true;
  // documentReservations is already on here, so the unchanged 5 shows that receipts wait for their
  // own switch; with it the release is 5 - 3 = 2.
  c.reserved.receipts = 5;
  EXPECT_DOUBLE_EQ(postToStockCard(c, pz, r).reserved.receipts, 5);
  r.receiptReservations = true;
  EXPECT_DOUBLE_EQ(postToStockCard(c, pz, r).reserved.receipts, 2);
  EXPECT_EQ(postToStockCard(c, pz, r).lastReceipt, pz.documentDate);
}

TEST(ProductCardPosting, SumsAveragePriceAndDates) {
  const PostingRules r = rules(Valuation::Average);
  // The middle card has a value but no stock: its 7 must stay out, leaving 25 + 20 = 45.
  const StockCard cards[] = {card(10, 25), card(0, 7), card(5, 20)};
  const CardTotals totals = totalsOf(cards);
  EXPECT_DOUBLE_EQ(totals.stock, 15);
  EXPECT_DOUBLE_EQ(totals.value, 45) << "a card without stock adds no value";

  ProductCard product;
  product.price = 2;
  // The totals are taken as the stock after the posting, so the product gets 15 and not 15 + 5.
  // Its price is 45 / 15 = 3, not the receipt's 4.
  ProductCard after = postToProductCard(product, receipt(5, 4), totals, r);
  EXPECT_DOUBLE_EQ(after.stock, 15);
  EXPECT_DOUBLE_EQ(after.price, 3);
  EXPECT_DOUBLE_EQ(after.month.receipts, 5);
  EXPECT_DOUBLE_EQ(after.year.receipts, 5);
  EXPECT_EQ(after.lastReceipt, Date::fromYmd(2024, 3, 5));

  // Zero counts as no price yet and goes before the average: the result is the posting's 4, not 3.
  product.price = 0;
  EXPECT_DOUBLE_EQ(postToProductCard(product, receipt(5, 4), totals, r).price, 4) << "a zero price takes the posting's";
  product.price = 2;
  EXPECT_DOUBLE_EQ(postToProductCard(product, receipt(5, 4), totals, rules(Valuation::FixedPrice)).price, 2);
  EXPECT_DOUBLE_EQ(postToProductCard(product, receipt(5, 4), CardTotals{}, r).price, 2) << "no stock: unchanged";

  const CardPosting rs{DocumentKind::RS, '-', -1, 1, 2, Date::fromYmd(2024, 3, 7), false, false, {}};
  EXPECT_TRUE(postToProductCard(product, rs, totals, r).lastIssue.empty()) << "RS dates the stock card only";
  EXPECT_EQ(postToStockCard(card(5, 10), rs, r).lastIssue, rs.documentDate);

  const ProductCard made = newProductCard("A1", 7.5, Date::fromYmd(2024, 3, 5));
  EXPECT_EQ(made.goods, "T");
  EXPECT_DOUBLE_EQ(made.price, 7.5);
  EXPECT_EQ(made.created, Date::fromYmd(2024, 3, 5));
}

TEST(AvailableStock, TwoFormulasEachInItsPlaces) {
  StockCard c = card(10, 0);
  // Equal to the whole stock, so the formulas part: availableByIndex ignores production and gives
  // 10, availableToIssue subtracts it and gives 0.
  c.reserved.production = 10;
  EXPECT_GT(availableByIndex(c), 0) << "listed among cards with stock";
  EXPECT_DOUBLE_EQ(availableToIssue(c), 0) << "nothing to issue";

  // With 0 in the fourth place, production, both formulas agree: 10 - 10 + 11 = 11. The sale
  // formula also leaves out the 4, giving 10 - (6 - 11) = 15. The last two values add to what is
  // available.
  c.reserved = {1, 2, 3, 0, 4, 5, 6};
  EXPECT_DOUBLE_EQ(availableByIndex(c), 10 - 1 - 4 - 2 - 3 + 6 + 5);
  EXPECT_DOUBLE_EQ(reservedForDisplay(c.reserved), 1 + 2 + 3 + 4 - 5 - 6);
  EXPECT_DOUBLE_EQ(availableToIssue(c), 11);
  EXPECT_DOUBLE_EQ(availableForSale(c), 10 - (1 + 2 + 3 - 5 - 6));
  c.reserved = {20, 0, 0, 0, 0, 0, 0};
  EXPECT_DOUBLE_EQ(availableToIssue(c), 0) << "never shown below 0";
}

}  // namespace
}  // namespace gm::cards
