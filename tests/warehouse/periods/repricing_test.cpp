// Repricing from selection to close: the PC document holds the card's
// stock out at the old price and in at the new one, the card, lots and
// product take the new price, and the card leaves the repricing; plus the
// price rules by tables of cases.
#include "library/catalogue/catalogue.h"
#include "library/catalogue/open_api.h"
#include "library/catalogue/host_path.h"
#include "platform/native/file_names.h"
#include "repricing_fixture.h"
#include "warehouse/periods/repricing/repricing_close.h"
#include "warehouse/periods/repricing/repricing_tables.h"

namespace gm::repricing {
namespace {

using documents::DocumentPosition;
using documents::DocumentSet;

// Takes cards through whole repricings and reads the documents, cards, lots and product back after
// the close or the cancel. Selection marks a card and writes a line with the proposed price, which
// a test may type over; the close then posts the change, and both close and cancel remove the line
// and the mark. One test deletes the tables and lets their opening rebuild them from marks on the
// cards. The last two call the price and date rules directly, without a data set.
const xbase::Date kToday = xbase::Date::fromYmd(2024, 3, 20);

TEST_F(RepricingTest, CloseWritesOnePairPerCardAndLeavesTheCardAtTheNewPrice) {
  product("A1", 5);
  card("  1", "A1", 10, 50, 5);
  // The multiplier applies to the card's price: 5 x 1.2 = 6.
  EXPECT_EQ(select(1.2).selected, 1);
  EXPECT_DOUBLE_EQ(cardOf("  1", "A1").newPrice, 6);
  ASSERT_EQ(lines().size(), 1u);
  EXPECT_DOUBLE_EQ(lines()[0].newPrice, 6);

  const RepricingCloseResult result = closeRepricing(kRepricing, "", kToday);
  EXPECT_EQ(result.message(), catalogue::polish("PRZECENA ZAKOŃCZONA"));
  ASSERT_EQ(headers(DocumentSet::Approved).size(), 1u);
  const auto approved = positions(DocumentSet::Approved);
  ASSERT_EQ(approved.size(), 2u);
  std::vector<std::tuple<std::string, double, double, double>> pair;
  for (const DocumentPosition& p : approved) pair.emplace_back(p.position, p.quantity, p.price, p.salePrice);
  // Both halves carry the same position number and opposite quantities, so the stock nets to zero.
  // The sale price of each half holds the other half's price: out at 5 with 6 beside it, in at 6
  // with 5.
  EXPECT_EQ(pair, (std::vector<std::tuple<std::string, double, double, double>>{{"   1", -10, 5, 6}, {"   1", 10, 6, 5}}));
  EXPECT_EQ(approved[0].key.kind, "PC");
  EXPECT_EQ(catalogue::trimmed(approved[0].operationKind), "PCE");

  const cards::StockCard after = cardOf("  1", "A1");
  EXPECT_DOUBLE_EQ(after.price, 6);
  EXPECT_DOUBLE_EQ(after.value, 60);
  // The pair adds -10 x 5 + 10 x 6 = 10 to the month's receipts, exactly the rise of the card's
  // value from 50 to 60.
  EXPECT_DOUBLE_EQ(after.month.receiptValue, 10);
  EXPECT_FALSE(after.repricing);
  EXPECT_TRUE(lines().empty());
  EXPECT_DOUBLE_EQ(products().at(0).price, 6);
}

TEST_F(RepricingTest, AnUnchangedPriceOnlyUnmarksAndMarkedCardsAreNotSelectedTwice) {
  product("A1", 5);
  card("  1", "A1", 10, 50, 5);
  // A multiplier of 1 proposes the old price of 5, so the close has no difference to post and only
  // takes the mark off.
  select(1);
  // A different repricing number does not help: the mark on the card decides, so the card is
  // counted as already selected and left alone.
  const stocktaking::SelectionResult again = select(2, stocktaking::stocktakingNumber(8));
  EXPECT_EQ(again.selected, 0);
  EXPECT_EQ(again.alreadySelected, 1);
  closeRepricing(kRepricing, "", kToday);
  EXPECT_TRUE(positions(DocumentSet::Approved).empty());
  EXPECT_FALSE(cardOf("  1", "A1").repricing);
}

TEST_F(RepricingTest, CancelsTakeCardsOutAndTheGlobalCancelEmptiesTheTables) {
  product("A1", 5);
  for (const char* index : {"A1", "B2"}) card("  1", index, 10, 50, 5);
  select(1.1);
  // The range runs from A1 to A1, so one card leaves and the line of B2 stays for the global
  // cancel below.
  EXPECT_EQ(cancelRepricing(kRepricing, {"  1", "A1", "A1"}), 1);
  EXPECT_FALSE(cardOf("  1", "A1").repricing);
  EXPECT_EQ(lines().size(), 1u);
  EXPECT_TRUE(cancelAllRepricings());
  EXPECT_TRUE(lines().empty());
  EXPECT_FALSE(cardOf("  1", "B2").repricing);
}

class LotRepricingTest : public RepricingTest {
 protected:
  // "R" sets up the data set with lot valuation, where prices are kept per lot as well as on the
  // card.
  LotRepricingTest() : RepricingTest("R") {}
};

TEST_F(LotRepricingTest, EveryLotGetsAPairAndTheNewPrices) {
  product("A1", 5);
  // The card agrees with its lots: 2 x 4 + 3 x 5 + 5 x 5.6 = 51, which is 5.1 apiece for 10.
  card("  1", "A1", 10, 51, 5.1);
  lot("  1", "A1", "R31  1", 2, 4);
  lot("  1", "A1", "R31  2", 3, 5);
  lot("  1", "A1", "R31  3", 5, 5.6);
  select(1, kRepricing);
  newPrices("  1", "A1", 6, 7.5);
  closeRepricing(kRepricing, "", kToday);
  // Three lots give three pairs, each taking a lot out at its own old price.
  EXPECT_EQ(positions(DocumentSet::Approved).size(), 6u);
  for (const cards::Lot& l : lots()) {
    EXPECT_DOUBLE_EQ(l.purchasePrice, 6);
    EXPECT_DOUBLE_EQ(l.salePrice, 7.5);
  }
  EXPECT_DOUBLE_EQ(cardOf("  1", "A1").value, 60);
  // The lots rise by 2 x 2 + 3 x 1 + 5 x 0.4 = 9, the same as 60 - 51 on the card.
  EXPECT_DOUBLE_EQ(cardOf("  1", "A1").month.receiptValue, 9);
}

TEST_F(RepricingTest, TheFirstOpeningTakesOverTheMarksOfTheOlderForm) {
  product("A1", 5);
  for (const char* index : {"A1", "B2", "C3"}) card("  1", index, 10, 50, 5);
  {
    catalogue::TableUse use(cards::kStockCardsTable, "");
    catalogue::TableRecords<cards::StockCard> records(*use);
    // Records 1 and 3 are A1 and C3; B2 stays unmarked to show that only marked cards are taken
    // over.
    for (std::uint32_t recno : {1u, 3u}) {
      cards::StockCard c = records.read(recno);
      c.repricing = c.stocktaking = true;
      c.newPrice = 6;
      c.counted = 8;
      ASSERT_TRUE(records.lock(recno));
      records.write(recno, c);
    }
    use->unlockAll();
  }
  // The data set of an older version: none of the tables of these numbers.
  for (int table : {kRepricingLinesTable, kRepricingListTable, stocktaking::kCountRowsTable,
                    stocktaking::kStocktakingListTable}) {
    // The table is closed before its files are deleted. The index files go with it, since an index
    // left behind would describe records that are gone.
    catalogue::closeTable(table);
    const catalogue::TableDescriptor d = catalogue::prepare(*catalogue::findTable(table));
    std::vector<std::string> files = catalogue::indexFiles(d);
    files.push_back(d.file);
    for (const std::string& file : files) native::removeFile(catalogue::hostFile(d.directory.value_or(""), file));
  }
  { RepricingTables repricing(false); }
  { stocktaking::StocktakingTables stocktaking(false); }
  const auto indexes = [](const auto& rows) {
    std::vector<std::string> found;
    for (const auto& r : rows) found.push_back(catalogue::trimmed(r.index) + "/" + r.number);
    return found;
  };
  EXPECT_EQ(indexes(lines()), (std::vector<std::string>{"A1/    1", "C3/    1"}));
  EXPECT_DOUBLE_EQ(lines()[0].newPrice, 6);
  EXPECT_EQ(indexes(set.records<stocktaking::CountRow>(stocktaking::kCountRowsTable)),
            (std::vector<std::string>{"A1/    1", "C3/    1"}));
  EXPECT_DOUBLE_EQ(set.records<stocktaking::CountRow>(stocktaking::kCountRowsTable)[0].counted, 8);
  // Descriptions are compared untrimmed, so the expected texts carry their trailing blanks up to
  // 25 characters.
  const auto descriptions = [this](int table) {
    std::vector<std::string> found;
    for (const auto& e : set.records<stocktaking::NumberEntry>(table)) found.push_back(e.number + " " + e.description);
    return found;
  };
  EXPECT_EQ(descriptions(kRepricingListTable), std::vector<std::string>{"    1 Przecena pierwotna       "});
  EXPECT_EQ(descriptions(stocktaking::kStocktakingListTable),
            std::vector<std::string>{"    1 Inwentaryzacja pierwotna "});
}

// With markup the percentage is added to the new price, 6 x 1.25 = 7.5; without it the percentage
// is a share of the selling price, 6 / (1 - 0.20) = 7.5. A share of 100 would divide by zero, so
// no price is expected.
struct SellingCase {
  double newPrice, percent;
  bool markup;
  double roundTo;
  std::optional<double> expected;
};

TEST(RepricingRulesTest, SellingPricesFromTheMarginCode) {
  // With a step of 0.5, 6.1 x 1.25 = 7.625 becomes 7.5, but 0.3 is smaller than the step and stays
  // 0.3 instead of turning into 0 or 0.5.
  for (const SellingCase& c : {SellingCase{6, 25, true, 0, 7.5}, SellingCase{6, 25, true, 0.5, 7.5},
                               SellingCase{6, 20, false, 0, 7.5}, SellingCase{6, 100, false, 0, std::nullopt},
                               SellingCase{6.1, 25, true, 0.5, 7.5}, SellingCase{0.3, 0, true, 0.5, 0.3}})
    EXPECT_EQ(sellingPrice(c.newPrice, c.percent, c.markup, c.roundTo), c.expected)
        << c.newPrice << " " << c.percent << " " << c.markup;
}

TEST(RepricingRulesTest, ProposedPricesDatesAndTheProductAverage) {
  EXPECT_DOUBLE_EQ(proposedPrice(PriceMethod::Multiplier, 5, 9, 1.2, 2), 6);
  EXPECT_DOUBLE_EQ(proposedPrice(PriceMethod::PurchasePrice, 5, 9, 1.2, 2), 9);
  EXPECT_DOUBLE_EQ(proposedPrice(PriceMethod::GivenPrice, 5, 9, 7.25, 2), 7.25);
  // The day lies past the warehouse year 2024, so the date is held at that year's last day.
  EXPECT_EQ(repricingDate(xbase::Date::fromYmd(2025, 1, 5), {2024, 13}), xbase::Date::fromYmd(2024, 12, 31));
  EXPECT_EQ(repricingDate(kToday, {2024, 3}), kToday);
  // The average moves by the repriced part: (20 x 5 + 10 x (6 - 5)) / 20 = 5.5. With no stock to
  // divide by, the new price is taken as it is, and an average of about 1e15 gives no price.
  EXPECT_EQ(productPriceAfter(20, 5, 10, 5, 6, 2), 5.5);
  EXPECT_EQ(productPriceAfter(0, 5, 0, 5, 6, 2), 6);
  EXPECT_EQ(productPriceAfter(1, 1, 1e15, 0, 1, 2), std::nullopt);
}

}  // namespace
}  // namespace gm::repricing
