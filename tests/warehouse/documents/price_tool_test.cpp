// The register tools: the percentage change of a receipt's purchase prices
// (every position of the document changed, to two decimals, others
// untouched - a position another process holds skipped silently, the rest
// changed) and the scale reading's sum, remark and quantity.
#include "approval_fixture.h"
#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/table_records.h"
#include "support/child_process.h"
#include "warehouse/documents/tools/purchase_price_change.h"
#include "warehouse/documents/tools/scale_reading.h"

namespace gm::documents {
namespace {

// The second receipt has the same product A1 at 3, so a change that reached beyond the document's
// own key would show in prices().
class PriceToolTest : public ApprovalTest {
 protected:
  PriceToolTest() {
    working(receipt, {line("A1", 1, 2.5), line("B2", 2, 4)});
    working(other, {line("A1", 1, 3)});
  }

  std::vector<double> prices() {
    std::vector<double> all;
    for (const DocumentPosition& p : positions(DocumentSet::Working)) all.push_back(p.price);
    return all;
  }

  const DocumentKey receipt = key("PZ", "+", "24/0000001");
  const DocumentKey other = key("PZ", "+", "24/0000002");
};

TEST_F(PriceToolTest, EveryPositionOfTheDocumentChangesToTwoDecimals) {
  // 2.5 and 4 raised by 10% give 2.75 and 4.4. The next change starts from these: 2.75 x 0.6667 is
  // 1.833, kept as 1.83, and 4.4 gives 2.93.
  const PriceChangeOutcome outcome = changePurchasePrices(receipt, 10);
  EXPECT_TRUE(outcome.changed);
  EXPECT_EQ(outcome.positions, 2);
  EXPECT_EQ(prices(), (std::vector<double>{2.75, 4.4, 3}));
  EXPECT_TRUE(changePurchasePrices(receipt, -33.33).changed);
  EXPECT_EQ(prices(), (std::vector<double>{1.83, 2.93, 3}));
}

TEST_F(PriceToolTest, APositionHeldElsewhereKeepsItsPriceAndTheOthersChange) {
  testing::Signal locked, done;
  // Found before the child starts, because the child locks the row by this number.
  const std::uint32_t second = recnoOf(receipt, "2");
  testing::ChildProcess holder([&] {
    catalogue::TableUse use(tablesOf(DocumentSet::Working).positions, "");
    catalogue::TableRecords<DocumentPosition> rows(*use);
    if (!rows.lock(second, false)) return false;
    locked.post();
    return done.wait();
  });
  ASSERT_TRUE(locked.wait());
  // Runs while the child still waits for done, so the row is locked throughout the change.
  const PriceChangeOutcome outcome = changePurchasePrices(receipt, 10);
  done.post();
  EXPECT_TRUE(holder.wait());
  EXPECT_TRUE(outcome.changed);
  // Counts only the rows written: A1 goes to 2.75, the held B2 stays at 4.
  EXPECT_EQ(outcome.positions, 1);
  EXPECT_TRUE(outcome.message.empty()) << "skipped silently";
  EXPECT_EQ(prices(), (std::vector<double>{2.75, 4, 3}));
}

TEST(ScaleReading, ReadingsAddUpWhateverLinesTheScaleWrites) {
  // Spaces, CRLF and a bare LF all separate readings, and an empty reading sums to 0.
  const struct {
    const char* raw;
    double gross;
  } cases[] = {{"12.5g 7.5g", 20}, {"12.5g\r\n7.5g\r\n", 20}, {"12.5g\n7.5g", 20}, {"  3g  ", 3}, {"", 0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(readingSum(cleanedReading(c.raw)), c.gross) << c.raw;
}

TEST(ScaleReading, RemarkAndQuantity) {
  // The gross 20.4 is shown as 20. With an empty document number the warehouse and the PZ+ part
  // are left out too.
  EXPECT_EQ(readingRemark(20.4, 5, " 9", "24/0000003"), "Brutto:20 Opak:5  9PZ+24/0000003");
  EXPECT_EQ(readingRemark(20, 0, " 9", ""), "Brutto:20 Opak:0");
  // The result is optional: 20 less 5 gives 15, while 4 less 5 would be negative and gives no
  // value.
  EXPECT_EQ(netQuantity(20, 5), 15);
  EXPECT_FALSE(netQuantity(4, 5)) << "a reading lighter than its packaging is refused";
}

}  // namespace
}  // namespace gm::documents
