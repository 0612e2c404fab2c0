// Approval never posts half a position nor a position twice: a write that
// fails at each step of a position (once, or from then on), processes
// killed in the middle of a warehouse run, and eight processes approving
// documents on the same cards at once - each followed by the check that
// every card holds its opening stock plus the approved movements, the lots
// of a card hold its stock, and every position was approved exactly once.
#include <chrono>
#include <map>
#include <thread>

#include "approval_fixture.h"
#include "platform/table/table_error.h"
#include "support/child_process.h"

namespace gm::documents {
namespace {

using testing::ChildProcess;
using testing::Signal;

// What the approved positions moved, by warehouse and index.
std::map<std::string, double> movements(const std::vector<DocumentPosition>& approved) {
  std::map<std::string, double> moved;
  for (const DocumentPosition& p : approved)
    moved[p.key.warehouse + catalogue::trimmed(p.index)] += (p.key.sign == "+" ? 1 : -1) * p.quantity;
  return moved;
}

class RecoveryTest : public ApprovalTest {
 protected:
  explicit RecoveryTest(const char* method = "R") : ApprovalTest(method) {}

  // Cards A1 and B2 with their opening stock (and a lot each under "R").
  void openingStock(double stock) {
    for (const char* index : {"A1", "B2"}) {
      product(index);
      card("  1", index, stock, stock * 5, 5);
      if (stock > 0 && valuation_ == "R") lot("  1", index, "R31  1", stock, 5);
      opening_[std::string("  1") + index] = stock;
    }
  }

  // Every card holds its opening stock and the approved movements; the
  // lots hold the card's stock; `expectedLines` approved positions.
  void expectConsistent(std::size_t expectedLines) {
    const auto approved = positions(DocumentSet::Approved);
    EXPECT_EQ(approved.size(), expectedLines) << "each position approved once";
    const std::map<std::string, double> moved = movements(approved);
    for (const cards::StockCard& c : cards()) {
      const std::string key = c.warehouse + catalogue::trimmed(c.index);
      const double opening = opening_.contains(key) ? opening_.at(key) : 0;
      const double movement = moved.contains(key) ? moved.at(key) : 0;
      EXPECT_NEAR(c.stock, opening + movement, 1e-9) << key;
      if (valuation_ != "R") continue;
      double inLots = 0;
      for (const cards::Lot& l : lots())
        if (l.warehouse == c.warehouse && l.index == c.index) inLots += l.stock;
      EXPECT_NEAR(inLots, c.stock, 1e-9) << "lots of " << key;
    }
    for (const cards::ProductCard& p : products()) {
      double onCards = 0;
      for (const cards::StockCard& c : cards())
        if (c.index == p.index) onCards += c.stock;
      EXPECT_NEAR(p.stock, onCards, 1e-9) << "product " << p.index;
    }
  }

  std::string valuation_ = "R";
  std::map<std::string, double> opening_;
};

struct InjectedFailure {
  int write;        // the write that fails (1 = the run's first)
  bool persistent;  // every later write fails too, the replay in the run included
};

class FailedWriteTest : public RecoveryTest, public ::testing::WithParamInterface<InjectedFailure> {};

TEST_P(FailedWriteTest, TheNextRunFinishesWhatTheFailedRunBegan) {
  const InjectedFailure failure = GetParam();
  openingStock(0);
  working(key("PZ", "+", "24/0000001"), {line("A1", 3, 2), line("B2", 4, 3)});
  working(key("PZ", "+", "24/0000002"), {line("A1", 1, 2)});
  int writes = 0;
  ApprovalRequest request;
  request.warehouse = "  1";
  request.ask = false;
  request.reportDirectory = set.root();
  request.writeProbe = [&] {
    ++writes;
    if (writes == failure.write || (failure.persistent && writes > failure.write))
      throw xbase::RuntimeError(table::tableError(xbase::GenCode::Write, "write refused", "injected"));
  };
  const ApprovalOutcome first = runApproval(port, request);
  EXPECT_TRUE(first.started);
  if (failure.persistent) {
    EXPECT_TRUE(first.stopped) << "a position whose writes stay in the journal stops the run";
  } else {
    EXPECT_TRUE(first.succeeded()) << "a write that failed once is made from the journal";
  }

  request.writeProbe = nullptr;
  const ApprovalOutcome second = runApproval(port, request);
  EXPECT_TRUE(second.succeeded());
  EXPECT_TRUE(positions(DocumentSet::Working).empty());
  EXPECT_TRUE(headers(DocumentSet::Working).empty());
  EXPECT_EQ(headers(DocumentSet::Approved).size(), 2u);
  expectConsistent(3);
  EXPECT_EQ(lots().size(), 3u);
}

std::vector<InjectedFailure> injectedFailures() {
  std::vector<InjectedFailure> all;
  for (int write = 1; write <= 14; ++write) all.push_back({write, true});
  for (int write = 1; write <= 7; ++write) all.push_back({write, false});
  return all;
}

INSTANTIATE_TEST_SUITE_P(EachWrite, FailedWriteTest, ::testing::ValuesIn(injectedFailures()),
                         [](const auto& info) {
                           return std::string(info.param.persistent ? "FromWrite" : "OnlyWrite") +
                                  std::to_string(info.param.write);
                         });

TEST_F(RecoveryTest, ProcessesKilledInTheMiddleOfAWarehouseRunLeaveNothingHalfPosted) {
  openingStock(50);
  constexpr int kDocuments = 40;
  for (int d = 1; d <= kDocuments; ++d) {
    const std::string number = "24/" + std::to_string(1000000 + d).substr(1);
    working(key(d % 2 ? "PZ" : "WZ", d % 2 ? "+" : "-", number.c_str()), {line("A1", 1, 5), line("B2", 2, 5)});
  }
  ApprovalRequest request;
  request.warehouse = "  1";
  request.ask = false;
  request.reportDirectory = set.root();
  // Each child stops before its run's n-th table write (within a position,
  // between a position's writes, at the start of a document) until it is
  // killed there, whatever the machine's speed.
  for (int killBeforeWrite : {3, 11, 26}) {
    Signal reached;
    ChildProcess child([&] {
      int writes = 0;
      ApprovalRequest stopping = request;
      stopping.writeProbe = [&] {
        if (++writes != killBeforeWrite) return;
        reached.post();
        for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
      };
      testing::ScriptedApprovalPort answering;
      answering.whenEmpty = 1;
      runApproval(answering, stopping);
      return true;
    });
    ASSERT_TRUE(reached.wait(60000)) << "write " << killBeforeWrite << " reached";
    child.kill();
  }
  const ApprovalOutcome last = runApproval(port, request);
  EXPECT_TRUE(last.succeeded());
  EXPECT_TRUE(positions(DocumentSet::Working).empty());
  expectConsistent(2 * kDocuments);
}

class ConcurrentApprovalTest : public RecoveryTest, public ::testing::WithParamInterface<const char*> {
 protected:
  ConcurrentApprovalTest() : RecoveryTest(GetParam()) { valuation_ = GetParam(); }
};

TEST_P(ConcurrentApprovalTest, EightProcessesOnTheSameCardsLoseNoUpdate) {
  set.parameter("PRNTR", xbase::Value(20.0));
  openingStock(1000);
  constexpr int kProcesses = 8, kDocumentsEach = 4;
  std::vector<std::vector<DocumentKey>> keys(kProcesses);
  int number = 0;
  for (int p = 0; p < kProcesses; ++p)
    for (int d = 0; d < kDocumentsEach; ++d) {
      const bool receipt = (p + d) % 2 == 0;
      const std::string n = "24/" + std::to_string(1000000 + ++number).substr(1);
      const DocumentKey k = key(receipt ? "PZ" : "WZ", receipt ? "+" : "-", n.c_str());
      working(k, {line("A1", 1 + d, 5), line("B2", 2, 5)});
      keys[static_cast<std::size_t>(p)].push_back(k);
    }
  std::vector<std::unique_ptr<ChildProcess>> children;
  for (int p = 0; p < kProcesses; ++p)
    children.push_back(std::make_unique<ChildProcess>([&, p] {
      testing::ScriptedApprovalPort answering;
      answering.whenEmpty = 1;
      return approveDocumentList(answering, keys[static_cast<std::size_t>(p)], set.root()).empty();
    }));
  for (auto& child : children) EXPECT_TRUE(child->wait());
  EXPECT_TRUE(positions(DocumentSet::Working).empty());
  expectConsistent(static_cast<std::size_t>(2 * kProcesses * kDocumentsEach));
}

INSTANTIATE_TEST_SUITE_P(Methods, ConcurrentApprovalTest, ::testing::Values("S", "R"));

}  // namespace
}  // namespace gm::documents
