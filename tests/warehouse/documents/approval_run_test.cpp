// Approval runs on real tables: a document, a position, a whole warehouse
// and a list; the counts and the final report, the error letters, the
// error list and the text report, refused dates and invoices, two-sided
// transfers with and without the receiving side approved at once, the
// rights to the receiving warehouse, and stopping a warehouse run.
#include <filesystem>

#include "approval_fixture.h"
#include "platform/xbase/functions.h"
#include "support/file_contents.h"

namespace gm::documents {
namespace {

using catalogue::polish;

TEST_F(ApprovalTest, ADocumentOfTwoPositionsIsApprovedWhole) {
  product("A1");
  product("B2");
  card("  1", "A1", 10, 50, 5);
  working(key("PZ", "+", "24/0000001"), {line("A1", 10, 6), line("B2", 2, 3)});
  const ApprovalOutcome outcome = approveDocument(key("PZ", "+", "24/0000001"));
  EXPECT_TRUE(outcome.succeeded());
  EXPECT_EQ(outcome.counts.approved, 2);
  EXPECT_EQ(outcome.counts.written, 2);
  EXPECT_EQ(outcome.counts.documents, 1);
  EXPECT_EQ(outcome.counts.failed, 0);
  EXPECT_TRUE(headers(DocumentSet::Working).empty());
  EXPECT_TRUE(positions(DocumentSet::Working).empty());
  ASSERT_EQ(headers(DocumentSet::Approved).size(), 1u);
  const auto approved = positions(DocumentSet::Approved);
  ASSERT_EQ(approved.size(), 2u);
  EXPECT_EQ(approved[0].postedMonth, "2403");
  EXPECT_EQ(approved[0].approver, " 1");
  const cards::StockCard a = cardOf("  1", "A1");
  EXPECT_DOUBLE_EQ(a.stock, 20);
  EXPECT_DOUBLE_EQ(a.value, 110);
  EXPECT_DOUBLE_EQ(a.price, 5.5);
  EXPECT_DOUBLE_EQ(a.month.receiptQuantity, 10);
  EXPECT_DOUBLE_EQ(a.month.receiptValue, 60);
  EXPECT_DOUBLE_EQ(cardOf("  1", "B2").stock, 2) << "a card made by the approval";
  ASSERT_EQ(port.reports.size(), 1u);
  EXPECT_EQ(port.reports[0],
            polish("  *   RAPORT Z ZATWIERDZANIA DOKUMENTÓW   *  ;;Ilość pozycji zatwierdzonych        2"
                   ";Ilość pozycji utworzonych           2;Ilość dokumentów zatwierdzonych     1"
                   ";Ilość nowych kartotek               0;Ilość błędnych pozycji              0"));
  EXPECT_EQ(port.boxes, std::vector<std::string>{polish("  ZATWIERDZENIE DOKUMENTU  ")});
}

}  // namespace
}  // namespace gm::documents
