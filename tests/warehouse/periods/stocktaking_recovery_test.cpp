// A close killed at any point (a real process, SIGKILL) is finished by the
// next run: every card ends at its count, each difference is posted
// exactly once, the lots hold the cards' stock and nothing stays in the
// stocktaking. A close killed in the middle of writing a batch of cards is
// finished as soon as a user opens the stocktaking from the processing
// menu, before anything is read from its tables.
#include <csignal>
#include <map>
#include <memory>

#include "library/screen/colour_roles.h"
#include "platform/console/console.h"
#include "platform/console/headless_backend.h"
#include "platform/console/keys.h"
#include "platform/native/io_seam.h"
#include "stocktaking_fixture.h"
#include "warehouse/documents/user_level.h"
#include "warehouse/module/card_menus.h"
#include "support/child_process.h"
#include "support/fault_seam.h"

namespace gm::stocktaking {
namespace {

class KilledCloseTest : public StocktakingTest, public ::testing::WithParamInterface<std::uint64_t> {
 protected:
  KilledCloseTest() : StocktakingTest("R") {}
};

TEST_P(KilledCloseTest, TheNextRunFinishesAndPostsEachCardOnce) {
  const std::map<std::string, std::pair<double, double>> counts{
      {"A1", {10, 4}}, {"B2", {10, 13}}, {"C3", {6, 6}}, {"D4", {8, 0}}, {"E5", {5, 9}}, {"F6", {12, 1}}};
  for (const auto& [index, bookAndCount] : counts) {
    product(index.c_str());
    card("  1", index.c_str(), bookAndCount.first, bookAndCount.first * 5, 5);
    lot("  1", index.c_str(), "R31  1", bookAndCount.first / 2, 5);
    lot("  1", index.c_str(), "R31  2", bookAndCount.first / 2, 5);
  }
  select("  1");
  for (const auto& [index, bookAndCount] : counts) count("  1", index.c_str(), bookAndCount.second, 5);

  // Each child is killed further into what is left of the close.
  for (std::uint64_t kill = GetParam(); kill <= 3 * GetParam(); kill += GetParam()) {
    testing::ChildProcess child([&] {
      testing::FaultSeam killer;
      killer.killAt(kill);
      native::ScopedIoSeam seam(killer);
      close();
      return true;
    });
    child.wait();
    EXPECT_EQ(child.exitCode(), -SIGKILL) << "killed in the middle of the close at call " << kill;
  }
  const CloseResult last = close();
  EXPECT_FALSE(last.partial);

  std::map<std::string, double> posted;
  for (const documents::DocumentPosition& p : positions(documents::DocumentSet::Approved))
    posted[catalogue::trimmed(p.index)] += (p.key.sign == "+" ? 1 : -1) * p.quantity;
  for (const auto& [index, bookAndCount] : counts) {
    const cards::StockCard c = cardOf("  1", index.c_str());
    EXPECT_DOUBLE_EQ(c.stock, bookAndCount.second) << index;
    EXPECT_DOUBLE_EQ(posted[index], bookAndCount.second - bookAndCount.first) << index;
    EXPECT_FALSE(c.stocktaking) << index;
    double inLots = 0;
    for (const cards::Lot& l : lots())
      if (catalogue::trimmed(l.index) == index) inLots += l.stock;
    EXPECT_DOUBLE_EQ(inLots, c.stock) << "lots of " << index;
  }
  EXPECT_TRUE(rows().empty());
  for (const auto& h : headers(documents::DocumentSet::Approved)) {
    bool hasPositions = false;
    for (const auto& p : positions(documents::DocumentSet::Approved)) hasPositions |= p.key == h.key;
    EXPECT_TRUE(hasPositions) << "no header without positions: " << h.key.number;
  }
}

INSTANTIATE_TEST_SUITE_P(KillPoints, KilledCloseTest, ::testing::Values(40, 110, 230));

class KilledBatchTest : public StocktakingTest {
 protected:
  KilledBatchTest() : console_(std::make_unique<console::HeadlessBackend>()), consoleScope_(console_) {
    screen::buildColourRoles(screen::kDefaultColourSlots);
  }
  // Each card closed (out of the stocktaking, at its count, its row gone)
  // or left whole (in it, at its book stock, its row there).
  std::vector<std::string> halfClosedCards(const std::map<std::string, std::pair<double, double>>& counts) {
    std::vector<std::string> half;
    for (const auto& [index, bookAndCount] : counts) {
      const cards::StockCard c = cardOf("  1", index.c_str());
      bool hasRow = false;
      for (const CountRow& r : rows()) hasRow |= catalogue::trimmed(r.index) == index;
      const bool closed = !c.stocktaking && !hasRow && c.stock == bookAndCount.second;
      const bool whole = c.stocktaking && hasRow && c.stock == bookAndCount.first;
      if (!closed && !whole) half.push_back(index);
    }
    return half;
  }

  console::Console console_;
  console::ConsoleScope consoleScope_;
};

TEST_F(KilledBatchTest, OpeningTheStocktakingFinishesTheBatchAKilledCloseWasWriting) {
  const std::map<std::string, std::pair<double, double>> counts{{"A1", {10, 4}}, {"B2", {10, 13}}, {"C3", {6, 6}}};
  for (const auto& [index, bookAndCount] : counts) {
    product(index.c_str());
    card("  1", index.c_str(), bookAndCount.first, bookAndCount.first * 5, 5);
  }
  select("  1");
  for (const auto& [index, bookAndCount] : counts) count("  1", index.c_str(), bookAndCount.second, 5);
  testing::ChildProcess child([&] {
    testing::FaultSeam killer;
    killer.killAfter(native::IoCall::Write, "INWENT");  // the cards written, their rows not yet
    native::ScopedIoSeam seam(killer);
    close();
    return true;
  });
  child.wait();
  ASSERT_EQ(child.exitCode(), -SIGKILL);
  ASSERT_FALSE(halfClosedCards(counts).empty()) << "the kill left the batch half written";

  documents::logInWithLevel('1');
  auto& script = static_cast<console::HeadlessBackend&>(console_.backend());
  for (int key : {int('3'), console::key::Enter, console::key::Esc, console::key::Esc}) script.push(key);
  warehouse::processingLauncher(console_, {false, 0, 3, 2});  // "3 Inwentaryzacja", and out again
  EXPECT_TRUE(halfClosedCards(counts).empty());
  for (const auto& [index, bookAndCount] : counts) EXPECT_FALSE(cardOf("  1", index.c_str()).stocktaking) << index;
}

}  // namespace
}  // namespace gm::stocktaking
