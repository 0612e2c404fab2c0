// A close killed at any point (a real process, SIGKILL) is finished by the
// next run: every card ends at its count, each difference is posted
// exactly once, the lots hold the cards' stock and nothing stays in the
// stocktaking.
#include <csignal>
#include <map>

#include "platform/native/io_seam.h"
#include "stocktaking_fixture.h"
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

}  // namespace
}  // namespace gm::stocktaking
