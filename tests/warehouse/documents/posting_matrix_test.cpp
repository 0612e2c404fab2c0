// The posting matrix: valuation method x document kind x sign x a date in
// or after the warehouse month, each case one working document of one
// position approved on a card with known stock, value, price and lots,
// with the expected stock card, month sums, product card, lots and
// approved positions.
#include <cmath>
#include <sstream>

#include "approval_fixture.h"

namespace gm::documents {
namespace {

// Falls in the month after kMarch5, the date of the other cases, so such a document is posted to
// 2404 instead of 2403.
const xbase::Date kApril2 = xbase::Date::fromYmd(2024, 4, 2);

// A lot as set up before the approval or as expected after it.
struct LotState {
  const char* number;
  double stock;
  double price;
};

// One expected approved position; a repricing gives two, the old index out with a negative
// quantity and the new one in.
struct ApprovedLine {
  const char* index;
  const char* sign;
  double quantity;
  double price;
};

// The rows below fill this by position, so a field added or moved in the middle shifts the numbers
// after it, often without a compile error. The new index stands last with a default so that only
// repricings need to give it.
struct MatrixCase {
  const char* name;
  const char* method;
  const char* kind;
  const char* sign;
  double quantity, price, salePrice;
  bool afterMonth;
  // The card before (stock, value, price) and its lots.
  double stock, value, cardPrice;
  std::vector<LotState> lotsBefore;
  // The card after.
  double stockAfter, valueAfter, priceAfter;
  // Sums expected for the month, and also for the year's receipts; they stay zero when the
  // document is dated after the month.
  double monthReceipts, monthReceiptValue, monthIssues, monthIssueValue;
  std::vector<LotState> lotsAfter;
  std::vector<ApprovedLine> approved;
  const char* extra = "";  // DODAT: a repricing's new index
};

// GoogleTest uses this as part of the test's name, so case names must be unique and free of spaces
// and punctuation.
std::string describe(const MatrixCase& c) { return c.name; }

// Averages: 10 at 5 plus 10 at 6 is 110 for 20, price 5.5. A receipt of -2 entered at 7 is posted
// at the card's 5, value -10. Lots: an issue of 7 takes 5 at 5 and 2 at 6, value 37, leaving 2 at
// 6. A receipt of 4 at 7 onto 25 gives 53 for 9, price 5.89. Repricing 4 from 3 to 5 in place
// moves -12 and +20, so the month shows no quantity and a value of 8.
const std::vector<MatrixCase> kCases{
    {"AverageIssueOfTheWholeStock", "S", "WZ", "-", 5, 5, 0, false, 5, 25, 5, {},
     0, 0, 5, 0, 0, 5, 25, {}, {{"A1", "-", 5, 5}}},
    {"AverageReceiptReaverages", "S", "PZ", "+", 10, 6, 0, false, 10, 50, 5, {},
     20, 110, 5.5, 10, 60, 0, 0, {}, {{"A1", "+", 10, 6}}},
    {"AverageReceiptAfterTheMonth", "S", "PZ", "+", 10, 6, 0, true, 10, 50, 5, {},
     20, 110, 5.5, 0, 0, 0, 0, {}, {{"A1", "+", 10, 6}}},
    {"AverageNegativeReceiptTakesTheCardPrice", "S", "PZ", "+", -2, 7, 0, false, 10, 50, 5, {},
     8, 40, 5, -2, -10, 0, 0, {}, {{"A1", "+", -2, 5}}},
    {"AverageInternalIssue", "S", "RW", "-", 4, 5, 0, false, 10, 50, 5, {},
     6, 30, 5, 0, 0, 4, 20, {}, {{"A1", "-", 4, 5}}},
    {"AverageRepricingMovesToTheNewIndex", "S", "PC", " ", 2, 5, 8, false, 10, 50, 5, {},
     8, 40, 5, -2, -10, 0, 0, {}, {{"A1", "+", -2, 5}, {"B2", "+", 2, 8}}, "B2"},
    {"LotsIssueOldestFirst", "R", "WZ", "-", 7, 0, 0, false, 9, 49, 5.44, {{"R3A  1", 5, 5}, {"R3B  1", 4, 6}},
     2, 12, 6, 0, 0, 7, 37, {{"R3B  1", 2, 6}}, {{"A1", "-", 5, 5}, {"A1", "-", 2, 6}}},
    {"LotsReceiptMakesALot", "R", "PZ", "+", 4, 7, 0, false, 5, 25, 5, {{"R3A  1", 5, 5}},
     9, 53, 5.89, 4, 28, 0, 0, {{"R3A  1", 5, 5}, {"R3E  1", 4, 7}}, {{"A1", "+", 4, 7}}},
    {"LotsProductionReceiptAfterTheMonth", "R", "PW", "+", 3, 2, 0, true, 0, 0, 0, {},
     3, 6, 2, 0, 0, 0, 0, {{"R4B  1", 3, 2}}, {{"A1", "+", 3, 2}}},
    {"LotsRepricingOverALot", "R", "PC", " ", 2, 5, 8, false, 5, 25, 5, {{"R3A  1", 5, 5}},
     3, 15, 5, -2, -10, 0, 0, {{"R3A  1", 3, 5}}, {{"A1", "+", -2, 5}, {"B2", "+", 2, 8}}, "B2"},
    {"FixedPriceReceipt", "E", "PZ", "+", 2, 3, 0, false, 1, 3, 3, {},
     3, 9, 3, 2, 6, 0, 0, {}, {{"A1", "+", 2, 3}}},
    {"FixedPriceIssueAfterTheMonth", "E", "WZ", "-", 1, 3, 0, true, 4, 12, 3, {},
     3, 9, 3, 0, 0, 0, 0, {}, {{"A1", "-", 1, 3}}},
    {"FixedPriceRepricingInPlaceTakesTheNewPrice", "E", "PC", " ", 4, 3, 5, false, 4, 12, 3, {},
     4, 20, 5, 0, 8, 0, 0, {}, {{"A1", "+", -4, 3}, {"A1", "+", 4, 5}}},
    {"AverageOneSidedTransferOut", "S", "MM", "-", 3, 5, 0, false, 10, 50, 5, {},
     7, 35, 5, 0, 0, 3, 15, {}, {{"A1", "-", 3, 5}}},
};

class PostingMatrix : public ApprovalTest, public ::testing::WithParamInterface<MatrixCase> {
 protected:
  // The method goes to the base constructor, so it is settled before the test body writes
  // products, cards and lots; GetParam() is static and may be called this early.
  PostingMatrix() : ApprovalTest(GetParam().method) {}
};

TEST_P(PostingMatrix, CardsProductsLotsAndApprovedPositions) {
  const MatrixCase& c = GetParam();
  product("A1");
  // B2 is the target of the repricings that move stock to a new index; the other cases leave it
  // alone.
  product("B2");
  card("  1", "A1", c.stock, c.value, c.cardPrice);
  for (const LotState& l : c.lotsBefore) lot("  1", "A1", l.number, l.stock, l.price);
  DocumentPosition position = line("A1", c.quantity, c.price);
  position.salePrice = c.salePrice;
  position.extra = c.extra;
  working(key(c.kind, c.sign, "24/0000001"), {position}, c.afterMonth ? kApril2 : kMarch5);

  const ApprovalOutcome outcome = approveDocument(key(c.kind, c.sign, "24/0000001"), false);
  // Stops the case here, showing the first notice if there is one, since the later checks mean
  // little without an approval.
  ASSERT_TRUE(outcome.succeeded()) << (port.notices.empty() ? "" : port.notices[0]);
  EXPECT_TRUE(positions(DocumentSet::Working).empty());

  const cards::StockCard card = cardOf("  1", "A1");
  EXPECT_NEAR(card.stock, c.stockAfter, 1e-9);
  EXPECT_NEAR(card.value, c.valueAfter, 1e-9);
  EXPECT_NEAR(card.price, c.priceAfter, 1e-9);
  EXPECT_NEAR(card.month.receiptQuantity, c.monthReceipts, 1e-9);
  EXPECT_NEAR(card.month.receiptValue, c.monthReceiptValue, 1e-9);
  EXPECT_NEAR(card.month.issueQuantity, c.monthIssues, 1e-9);
  EXPECT_NEAR(card.month.issueValue, c.monthIssueValue, 1e-9);
  // The year's receipts follow the month's, so a document dated after the month is missing from
  // both and only sets laterTurnover.
  EXPECT_NEAR(card.year.receiptQuantity, c.monthReceipts, 1e-9);
  EXPECT_EQ(card.laterTurnover, c.afterMonth ? "T" : " ");

  double productStock = 0;
  // Matches the start of the index only, so padding after A1 does not matter.
  for (const cards::ProductCard& p : products())
    if (p.index.rfind("A1", 0) == 0) productStock = p.stock;
  EXPECT_NEAR(productStock, c.stockAfter, 1e-9);

  std::ostringstream lotsSeen;
  for (const cards::Lot& l : lots()) lotsSeen << l.number << ":" << l.stock << "@" << l.purchasePrice << " ";
  std::ostringstream lotsWanted;
  for (const LotState& l : c.lotsAfter) lotsWanted << l.number << ":" << l.stock << "@" << l.price << " ";
  // A single lot made from none is checked by its stock alone. Other lot cases, repricings
  // excepted, compare the number of lots and each stock in order.
  if (std::string(c.method) == "R" && c.lotsAfter.size() == 1 && c.lotsBefore.empty()) {
    ASSERT_EQ(lots().size(), 1u);
    EXPECT_NEAR(lots()[0].stock, c.lotsAfter[0].stock, 1e-9);
  } else if (std::string(c.method) == "R" && std::string(c.kind) != "PC") {
    const auto all = lots();
    ASSERT_EQ(all.size(), c.lotsAfter.size()) << lotsSeen.str();
    for (std::size_t i = 0; i < all.size(); ++i) {
      // Numbers are compared only up to the count of lots that existed before; a lot past that was
      // made by this approval.
      if (i < c.lotsBefore.size()) {
        EXPECT_EQ(all[i].number, c.lotsAfter[i].number);
      }
      EXPECT_NEAR(all[i].stock, c.lotsAfter[i].stock, 1e-9) << lotsSeen.str();
    }
  }

  const auto approved = positions(DocumentSet::Approved);
  // The sizes must match before the loop, which reads both lists by the same index.
  ASSERT_EQ(approved.size(), c.approved.size());
  for (std::size_t i = 0; i < approved.size(); ++i) {
    EXPECT_EQ(approved[i].index.substr(0, 2), c.approved[i].index);
    EXPECT_EQ(approved[i].key.sign, c.approved[i].sign);
    EXPECT_NEAR(approved[i].quantity, c.approved[i].quantity, 1e-9);
    EXPECT_NEAR(approved[i].price, c.approved[i].price, 1e-9);
    // Both halves of a repricing carry the number of the one working position they came from.
    EXPECT_EQ(approved[i].position, "   1");
    EXPECT_EQ(approved[i].postedMonth, c.afterMonth ? "2404" : "2403");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PostingMatrix, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return describe(info.param); });

}  // namespace
}  // namespace gm::documents
