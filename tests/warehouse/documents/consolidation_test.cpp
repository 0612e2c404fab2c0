// The consolidation of a working document's positions: runs merged and
// renumbered, nothing written when a position is held elsewhere, and a
// process killed at any write leaving the document as it was or
// consolidated - never with a quantity counted twice.
#include <gtest/gtest.h>

#include <csignal>

#include "approval_fixture.h"
#include "library/catalogue/catalogue_table.h"
#include "platform/native/io_seam.h"
#include "support/child_process.h"
#include "support/fault_seam.h"
#include "warehouse/documents/consolidation.h"

namespace gm::documents {
namespace {

class ConsolidationTest : public ApprovalTest {
 protected:
  void SetUp() override {
    working(document, {line("A", 10, 2), line("B", 5, 3), line("B", 5, 3)});
  }

  // The document's positions as "number index quantity".
  std::vector<std::string> lines() {
    std::vector<std::string> out;
    for (const DocumentPosition& p : positions(DocumentSet::Working))
      out.push_back(p.position + " " + p.index.substr(0, 1) + " " + std::to_string(static_cast<int>(p.quantity)));
    return out;
  }

  const DocumentKey document = key("PZ", "+", "24/0000001");
  const std::vector<std::string> consolidated{"   1 A 10", "   2 B 10"};
};

TEST_F(ConsolidationTest, RunsOfOneIndexAndPriceBecomeOnePosition) {
  EXPECT_EQ(consolidatePositions(document), ConsolidationOutcome::Done);
  EXPECT_EQ(lines(), consolidated);
  EXPECT_EQ(consolidatePositions(document), ConsolidationOutcome::NothingToMerge);
  EXPECT_EQ(consolidatePositions(key("PZ", "+", "24/0000002")), ConsolidationOutcome::NoPositions);
}

TEST_F(ConsolidationTest, APositionHeldElsewhereLeavesEverythingAsItWas) {
  testing::Signal held, done;
  testing::ChildProcess holder([&] {
    catalogue::TableUse use(tablesOf(DocumentSet::Working).positions, "");
    if (!use || !use->lockRecord(2)) return false;
    held.post();
    return done.wait(20000);
  });
  ASSERT_TRUE(held.wait(20000));
  EXPECT_EQ(consolidatePositions(document), ConsolidationOutcome::NotLocked);
  done.post();
  EXPECT_TRUE(holder.wait());
  EXPECT_EQ(lines(), (std::vector<std::string>{"   1 A 10", "   2 B 5", "   3 B 5"}));
}

// The kills spread over the calls of the OS boundary a consolidation
// makes, from the reads to the journal's last mark, counted on a twin
// document consolidated after a first one has made the journal (in percent
// of that count).
class KilledConsolidationTest : public ConsolidationTest, public ::testing::WithParamInterface<int> {};

TEST_P(KilledConsolidationTest, IsFinishedOrUndoneByTheNextRun) {
  const DocumentKey first = key("PZ", "+", "24/0000002"), counted = key("PZ", "+", "24/0000003");
  for (const DocumentKey& twin : {first, counted})
    working(twin, {line("A", 10, 2), line("B", 5, 3), line("B", 5, 3)});
  ASSERT_EQ(consolidatePositions(first), ConsolidationOutcome::Done);
  testing::FaultSeam counter;
  {
    native::ScopedIoSeam installed(counter);
    ASSERT_EQ(consolidatePositions(counted), ConsolidationOutcome::Done);
  }
  ASSERT_GT(counter.calls(), 50u);
  testing::ChildProcess child([&] {
    testing::FaultSeam killer;
    killer.killAt(counter.calls() * static_cast<std::uint64_t>(GetParam()) / 100);
    native::ScopedIoSeam seam(killer);
    consolidatePositions(document);
    return true;
  });
  child.wait();
  ASSERT_EQ(child.exitCode(), -SIGKILL) << "not killed at " << GetParam() << "%";
  const ConsolidationOutcome again = consolidatePositions(document);
  EXPECT_TRUE(again == ConsolidationOutcome::Done || again == ConsolidationOutcome::NothingToMerge);
  std::vector<std::string> all;
  for (int document = 0; document < 3; ++document) all.insert(all.end(), consolidated.begin(), consolidated.end());
  EXPECT_EQ(lines(), all) << "killed at " << GetParam() << "% of the calls";
}

INSTANTIATE_TEST_SUITE_P(Calls, KilledConsolidationTest, ::testing::Values(5, 20, 35, 50, 65, 80, 95));

}  // namespace
}  // namespace gm::documents
