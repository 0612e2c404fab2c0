// The price of an approved IN position changed afterwards: the position and
// its stock card's value and period value sums move together (under lots
// with the receipt's lot), refused
// where it is not offered, nothing written while another process holds the
// card, and a process killed at any write leaving both changed or neither.
#include <gtest/gtest.h>

#include <csignal>

#include "approval_fixture.h"
#include "library/catalogue/catalogue_table.h"
#include "platform/native/io_seam.h"
#include "platform/xbase/rounding.h"
#include "support/child_process.h"
#include "support/fault_seam.h"
#include "warehouse/documents/in_price_change.h"
#include "warehouse/documents/record_change.h"

namespace gm::documents {
namespace {

// The change is quantity times the price difference, rounded, and the card's value follows it for
// a receipt and goes against it for an issue. In the last case 3 * (2.005 - 2.5) = -1.485 becomes
// -1.49, so the issue sums fall from 10 to 8.51 and the value rises from 100 to 101.49.
TEST(RepricedByPosition, TheValueAndTheSumsOfThePositionsSideMove) {
  const struct {
    bool receipt;
    double quantity, oldPrice, newPrice;
    double value, receipts, issues;
  } cases[] = {
      {true, 4, 5, 6, 104, 24, 10},     // a receipt: value and receipt sums +4
      {true, -4, 5, 6, 104, 24, 10},    // the quantity counts without its sign
      {false, 4, 5, 6, 96, 20, 14},     // an issue: issue sums +4, value -4
      {false, 3, 2.5, 2.005, 101.49, 20, 8.51},  // rounded to the value decimals
  };
  for (const auto& c : cases) {
    cards::StockCard card;
    card.value = 100;
    // Month and year start from equal sums, so one expected number per side is enough to check
    // both periods.
    card.month.receiptValue = card.year.receiptValue = 20;
    card.month.issueValue = card.year.issueValue = 10;
    const cards::StockCard after = repricedByPosition(card, c.receipt, c.quantity, c.oldPrice, c.newPrice, 2);
    EXPECT_DOUBLE_EQ(after.value, c.value) << c.receipt << c.quantity;
    EXPECT_DOUBLE_EQ(after.month.receiptValue, c.receipts);
    EXPECT_DOUBLE_EQ(after.year.receiptValue, c.receipts);
    EXPECT_DOUBLE_EQ(after.month.issueValue, c.issues);
    EXPECT_DOUBLE_EQ(after.year.issueValue, c.issues);
  }
}

// A card of 10 pieces worth 50 takes a surplus of 4 and a shortage of 2, both at 5, and both are
// approved before each test. That leaves 12 pieces worth 60, and the tests measure their changes
// from there.
class InPriceChangeTest : public ApprovalTest {
 protected:
  void SetUp() override {
    product("A1");
    card("  1", "A1", 10, 50, 5);
    working(surplus, {line("A1", 4, 5)});
    working(shortage, {line("A1", 2, 5)});
    ASSERT_TRUE(approveWarehouse("  1", false).succeeded());
    // The card is remembered after the approval, so the expectations contain nothing but the price
    // change itself.
    before = cardOf("  1", "A1");
  }

  // Record numbers count from 1 while the vector counts from 0, hence the added one. This relies
  // on the records being returned in table order without gaps. If nothing matches, the failure is
  // recorded and 0 comes back.
  std::uint32_t approvedRecno(const DocumentKey& k) {
    const auto all = set.records<DocumentPosition>(tablesOf(DocumentSet::Approved).positions);
    for (std::size_t i = 0; i < all.size(); ++i)
      if (all[i].key.text() == k.text()) return static_cast<std::uint32_t>(i + 1);
    ADD_FAILURE() << "no approved position of " << k.text();
    return 0;
  }
  double priceOf(const DocumentKey& k) {
    return set.records<DocumentPosition>(tablesOf(DocumentSet::Approved).positions)[approvedRecno(k) - 1].price;
  }
  // Writes straight to the approved position, past the rules of a price change, so a test can put
  // it into a state that the rules refuse. A failed ASSERT leaves only this helper; the calling
  // test goes on.
  void changeApproved(const DocumentKey& k, const std::function<void(DocumentPosition&)>& change) {
    catalogue::TableUse use(tablesOf(DocumentSet::Approved).positions, "");
    ASSERT_TRUE(changeRecord<DocumentPosition>(*use, approvedRecno(k), change));
  }
  // The card and the position either both at the old price or both at 7.
  void expectWholeOrNothing(const DocumentKey& k, const std::string& when) {
    const cards::StockCard now = cardOf("  1", "A1");
    // The position's price decides which state the card must be in. At 5 the card has to be as
    // before; at any other price it has to be 7, with 4 * (7 - 5) = 8 added to the value and to
    // the month's receipts.
    if (priceOf(k) == 5) {
      EXPECT_DOUBLE_EQ(now.value, before.value) << when;
    } else {
      EXPECT_DOUBLE_EQ(priceOf(k), 7) << when;
      EXPECT_DOUBLE_EQ(now.value, before.value + 8) << when;
      EXPECT_DOUBLE_EQ(now.month.receiptValue, before.month.receiptValue + 8) << when;
    }
  }

  const DocumentKey surplus = key("IN", "+", "24/0000001");
  const DocumentKey shortage = key("IN", "-", "24/0000002");
  cards::StockCard before;
};

TEST_F(InPriceChangeTest, ThePositionAndItsCardChangeTogether) {
  EXPECT_EQ(changeInPositionPrice(approvedRecno(surplus), 7), InPriceOutcome::Changed);
  EXPECT_DOUBLE_EQ(priceOf(surplus), 7);
  cards::StockCard after = cardOf("  1", "A1");
  EXPECT_DOUBLE_EQ(after.value, before.value + 8);
  EXPECT_DOUBLE_EQ(after.month.receiptValue, before.month.receiptValue + 8);
  EXPECT_DOUBLE_EQ(after.year.receiptValue, before.year.receiptValue + 8);
  EXPECT_DOUBLE_EQ(after.stock, before.stock) << "only values move";
  // The product's price becomes the card's new average: 68 / 12 = 5.67 to two decimals.
  EXPECT_DOUBLE_EQ(products()[0].price, xbase::xround(after.value / after.stock, 2)) << "the average follows";

  // For an issue the signs turn: 2 * (4 - 5) = -2 lowers the issue sums by 2 and raises the card's
  // value by 2, on top of the 8 from the surplus.
  EXPECT_EQ(changeInPositionPrice(approvedRecno(shortage), 4), InPriceOutcome::Changed);
  after = cardOf("  1", "A1");
  EXPECT_DOUBLE_EQ(after.value, before.value + 8 + 2);
  EXPECT_DOUBLE_EQ(after.month.issueValue, before.month.issueValue - 2);
}

class LotInPriceChangeTest : public ApprovalTest {
 protected:
  LotInPriceChangeTest() : ApprovalTest("R") {}

  // The sign alone identifies the position, because the test approves just one of each.
  std::uint32_t approvedRecno(const char* sign) {
    const auto all = set.records<DocumentPosition>(tablesOf(DocumentSet::Approved).positions);
    for (std::size_t i = 0; i < all.size(); ++i)
      if (all[i].key.sign == sign) return static_cast<std::uint32_t>(i + 1);
    ADD_FAILURE() << "no approved position " << sign;
    return 0;
  }
  // Adds up the lots at their purchase prices; it has to equal the value on the card whenever a
  // change is complete.
  double lotValue() {
    double value = 0;
    for (const cards::Lot& l : lots()) value += l.stock * l.purchasePrice;
    return value;
  }
};

TEST_F(LotInPriceChangeTest, AReceiptsLotTakesTheNewPriceWithTheCardsValue) {
  product("A1");
  card("  1", "A1", 10, 50, 5);
  lot("  1", "A1", "R3A  1", 10, 5);
  working(key("IN", "+", "24/0000001"), {line("A1", 4, 5)});
  working(key("IN", "-", "24/0000002"), {line("A1", 2, 5)});
  ASSERT_TRUE(approveWarehouse("  1", false).succeeded());
  // 10 * 5 + 4 * 5 - 2 * 5 = 60, the value both sides start from.
  ASSERT_DOUBLE_EQ(lotValue(), 60);

  EXPECT_EQ(changeInPositionPrice(approvedRecno("+"), 7), InPriceOutcome::Changed);
  const cards::StockCard after = cardOf("  1", "A1");
  EXPECT_DOUBLE_EQ(after.value, 68);
  // The lots gain the full 8 only if all 4 pieces of the receipt are still in its lot, so the
  // shortage must have been taken from the older lot.
  EXPECT_DOUBLE_EQ(lotValue(), after.value) << "card and lots agree";
  EXPECT_DOUBLE_EQ(after.price, 5.67);
  // The same change of a shortage is accepted in InPriceChangeTest, so the refusal comes from
  // working with lots.
  EXPECT_EQ(changeInPositionPrice(approvedRecno("-"), 4), InPriceOutcome::NotOffered)
      << "an issue went out at its lots' prices";
  EXPECT_DOUBLE_EQ(cardOf("  1", "A1").value, 68);
}

TEST_F(InPriceChangeTest, NotOfferedWhereTheRulesKeepThePosition) {
  // The shortage takes the accounting mark, which leaves the surplus free for the two refusals
  // that follow.
  changeApproved(shortage, [](DocumentPosition& p) { p.accounted = "FK"; });
  EXPECT_EQ(changeInPositionPrice(approvedRecno(shortage), 4), InPriceOutcome::NotOffered) << "passed to accounting";
  changeApproved(surplus, [](DocumentPosition& p) { p.postedMonth = "2402"; });
  EXPECT_EQ(changeInPositionPrice(approvedRecno(surplus), 7), InPriceOutcome::NotOffered) << "an earlier month";
  // The month is put back first, so that the stocktaking is the only reason left for the next
  // refusal.
  changeApproved(surplus, [](DocumentPosition& p) { p.postedMonth = "2403"; });
  {
    catalogue::TableUse use(cards::kStockCardsTable, "");
    ASSERT_TRUE(changeRecord<cards::StockCard>(*use, 1, [](cards::StockCard& c) { c.stocktaking = true; }));
  }
  EXPECT_EQ(changeInPositionPrice(approvedRecno(surplus), 7), InPriceOutcome::NotOffered) << "a stocktaking";
  EXPECT_DOUBLE_EQ(priceOf(surplus), 5);
  EXPECT_DOUBLE_EQ(cardOf("  1", "A1").value, before.value);
}

TEST_F(InPriceChangeTest, ACardHeldElsewhereChangesNothing) {
  // Both signals are made before the child process starts, so that parent and child can use the
  // same pair.
  testing::Signal held, done;
  testing::ChildProcess holder([&] {
    catalogue::TableUse use(cards::kStockCardsTable, "");
    if (!use || !use->lockRecord(1)) return false;
    held.post();
    return done.wait(20000);
  });
  // The change may start only once the child has the card's record locked; earlier it could go
  // through and the test would show nothing.
  ASSERT_TRUE(held.wait(20000));
  // NotChanged differs from NotOffered: the rules allow this change, but the card could not be
  // had.
  EXPECT_EQ(changeInPositionPrice(approvedRecno(surplus), 7), InPriceOutcome::NotChanged);
  // The child keeps its lock until this signal, which is given only after the outcome has been
  // taken.
  done.post();
  EXPECT_TRUE(holder.wait());
  EXPECT_DOUBLE_EQ(priceOf(surplus), 5);
  EXPECT_DOUBLE_EQ(cardOf("  1", "A1").value, before.value);
}

TEST_F(InPriceChangeTest, AFailedWriteChangesNothing) {
  testing::FaultSeam failing;
  failing.failCall(native::IoCall::Write, 1, EIO, "", true);
  {
    // The seam is limited to this block, so the change after it writes normally and can settle
    // what the failed one left behind.
    native::ScopedIoSeam seam(failing);
    EXPECT_NE(changeInPositionPrice(approvedRecno(surplus), 7), InPriceOutcome::Changed);
  }
  // The shortage already has the price 5, so this change moves no value and the card can still be
  // compared with the one remembered in SetUp.
  EXPECT_EQ(changeInPositionPrice(approvedRecno(shortage), 5), InPriceOutcome::Changed) << "the next unit finishes";
  expectWholeOrNothing(surplus, "after a failed write");
}

// Kills spread over the calls of the OS boundary one change makes (in
// percent of that count, measured on the other position).
class KilledInPriceChangeTest : public InPriceChangeTest, public ::testing::WithParamInterface<int> {};

// A first change is run just to count its calls, then the surplus is repriced in a child that is
// killed at a share of that count. The parent makes another change, which has to settle the broken
// one before the position and the card are compared.
TEST_P(KilledInPriceChangeTest, IsFinishedOrUndoneByTheNextUnit) {
  testing::FaultSeam counter;
  {
    native::ScopedIoSeam installed(counter);
    ASSERT_EQ(changeInPositionPrice(approvedRecno(shortage), 5), InPriceOutcome::Changed);
  }
  // With more than ten calls, the five percentages fall on different calls: of 11 calls, 10% is
  // call 1 and 90% is call 9, since the division drops the remainder.
  ASSERT_GT(counter.calls(), 10u);
  testing::ChildProcess child([&] {
    testing::FaultSeam killer;
    killer.killAt(counter.calls() * static_cast<std::uint64_t>(GetParam()) / 100);
    native::ScopedIoSeam seam(killer);
    // The result is not used, because the process should die inside this call. If it returns, the
    // child ends normally and the exit code check below reports it.
    changeInPositionPrice(approvedRecno(surplus), 7);
    return true;
  });
  child.wait();
  ASSERT_EQ(child.exitCode(), -SIGKILL) << "not killed at " << GetParam() << "%";
  EXPECT_EQ(changeInPositionPrice(approvedRecno(shortage), 5), InPriceOutcome::Changed);
  expectWholeOrNothing(surplus, "killed at " + std::to_string(GetParam()) + "%");
}

INSTANTIATE_TEST_SUITE_P(Calls, KilledInPriceChangeTest, ::testing::Values(10, 30, 50, 70, 90));

}  // namespace
}  // namespace gm::documents
