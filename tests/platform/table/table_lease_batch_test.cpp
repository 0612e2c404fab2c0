// The index changes of a shared table's write lease stay in memory until
// the lease ends (its first change flags the file, its end writes the pages
// and takes the flag off). Another open - of this process or another - sees
// them once it gets the lock, also when the process's reaper ended the
// lease; when the end of a lease fails, the next operation builds the order
// again. A process killed at each write of an index file in turn leaves
// every order reaching each record exactly once under the record's key -
// a flagged order is built again from its table.
#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/native/io_seam.h"
#include "platform/native/read_lease.h"
#include "platform/table/ntx_layout.h"
#include "support/file_contents.h"
#include "support/child_process.h"
#include "support/fault_seam.h"
#include "table_consistency.h"
#include "table_fixture.h"

namespace gm::table {
namespace {

using testing::TableTest;
using xbase::Value;

// Kills the process just before its n-th write to a file whose path holds
// `pathPart` (0: never; the writes are only counted).
class KillAtWrite final : public native::IoSeam {
 public:
  KillAtWrite(std::uint64_t n, std::string pathPart) : n_(n), pathPart_(std::move(pathPart)) {}
  int before(const native::IoRequest& request, std::size_t&) override {
    if (request.call == native::IoCall::Write && request.path.find(pathPart_) != std::string_view::npos &&
        ++seen_ == n_)
      ::raise(SIGKILL);
    return 0;
  }
  std::uint64_t seen() const { return seen_; }

 private:
  std::uint64_t n_;
  std::string pathPart_;
  std::atomic<std::uint64_t> seen_{0};
};

class TableLeaseBatch : public TableTest {
 protected:
  // 40 records; an order on KOD and one on ILE for even ILE.
  void build() {
    std::filesystem::remove_all(dir_.path());
    std::filesystem::create_directories(dir_.path());
    Table& t = create("lease", {{"KOD", 'C', 8, 0}, {"ILE", 'N', 6, 0}});
    for (int i = 1; i <= 40; ++i) add(t, {Value("K" + std::to_string(1000 - i)), Value(i)});
    t.buildOrder({file("A"), "KOD"});
    t.buildOrder({file("B"), "STR(ILE,6)", "ILE % 2 = 0"});
    areas().closeAll();
  }
  std::vector<std::string> orders() const { return {file("A.NTX"), file("B.NTX")}; }

  // Appends and replaces in quick succession on the shared table, so that
  // several changes fall in each write lease, then closes it.
  void change(WorkAreas& areas) const {
    if (!areas.use({file("lease.DBF"), "", false, false})) throw std::runtime_error("no open");
    Table& t = areas.requireCurrent();
    for (const std::string& order : orders()) t.openOrder(order);
    for (int i = 0; i < 12; ++i) {
      t.appendRecord({{0, Value("N" + std::to_string(i))}, {1, Value(100 + i)}});
      t.unlockAll();
    }
    for (std::uint32_t recno = 1; recno <= 8; ++recno) {
      t.goTo(recno);
      if (!t.lockRecord(recno)) throw std::runtime_error("no lock");
      t.setField(0, Value("R" + std::to_string(recno)));
      t.setField(1, Value(static_cast<int>(recno) * 3));
      t.unlockAll();
    }
    areas.closeAll();
  }
};

bool flagged(const std::string& order) {
  return (gm::testing::readFile(order)[1] & (kNtxFlagChangesPending >> 8)) != 0;
}

TEST_F(TableLeaseBatch, ChangesReachOtherOpensWhenTheLeaseEnds) {
  build();
  Table& t = open("lease", false);
  t.openOrder(file("A"));
  ASSERT_TRUE(t.appendRecord({{0, Value("Z1")}, {1, Value(1)}}));
  // The reaper ends the idle lease: the pages are written, the flag is off.
  std::this_thread::sleep_for(5 * native::ReadLease::kLeaseTime);
  EXPECT_FALSE(flagged(file("A.NTX")));
  gm::testing::ChildProcess child([&] {
    xbase::Context context;
    xbase::ContextScope scope(context);
    WorkAreas& areas = context.extension<WorkAreas>();
    if (!areas.use({file("lease.DBF"), "", false, false})) return false;
    Table& seen = areas.requireCurrent();
    seen.openOrder(file("A"));
    return seen.seek(Value("Z1")) && seen.recno() == 41;
  });
  EXPECT_TRUE(child.wait());
  // Another open of this process ends the lease at once.
  ASSERT_TRUE(t.appendRecord({{0, Value("Z2")}, {1, Value(2)}}));
  areas().select(2);
  Table& other = open("lease", false, "OTHER");
  other.openOrder(file("A"));
  EXPECT_TRUE(other.seek(Value("Z2")));
  EXPECT_EQ(other.recno(), 42u);
  areas().closeAll();
}

// The end step's write fails (in the reaper thread, where nothing can be
// reported): the flag stays, and the next operation builds the order again.
TEST_F(TableLeaseBatch, AFailedEndOfALeaseIsMendedByTheNextOperation) {
  build();
  Table& t = open("lease", false);
  t.openOrder(file("A"));
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(t.appendRecord({{0, Value("Z" + std::to_string(i))}, {1, Value(i)}}));
  {
    gm::testing::FaultSeam faults;
    faults.failCall(native::IoCall::Write, 1, EIO, "A.NTX");
    native::ScopedIoSeam seam(faults);
    std::this_thread::sleep_for(5 * native::ReadLease::kLeaseTime);
    native::releaseIdleLeases();  // the reaper is done with the seam
  }
  EXPECT_TRUE(flagged(file("A.NTX")));
  EXPECT_TRUE(t.seek(Value("Z4")));
  EXPECT_EQ(t.recno(), 45u);
  areas().closeAll();
  EXPECT_FALSE(flagged(file("A.NTX")));
  EXPECT_EQ(testing::tableProblem(areas(), file("lease.DBF"), {file("A.NTX")}, testing::Entries::Exact), "");
}

TEST_F(TableLeaseBatch, EveryOrderAgreesWithItsTableWhereverAKillFallsAmongAnIndexsWrites) {
  build();
  std::uint64_t writes = 0;
  {
    KillAtWrite counting(0, "A.NTX");
    native::ScopedIoSeam seam(counting);
    change(areas());
    writes = counting.seen();
  }
  ASSERT_GE(writes, 3u);
  int kills = 0, flaggedKills = 0;
  for (std::uint64_t n = 1; n <= writes; ++n) {
    SCOPED_TRACE(n);
    build();
    gm::testing::ChildProcess child([&] {
      xbase::Context context;
      xbase::ContextScope scope(context);
      KillAtWrite killer(n, "A.NTX");
      native::ScopedIoSeam seam(killer);
      change(context.extension<WorkAreas>());
      return true;
    });
    child.wait();
    const bool cutShort = flagged(file("A.NTX"));
    kills += child.exitCode() == -SIGKILL ? 1 : 0;
    flaggedKills += cutShort ? 1 : 0;
    EXPECT_EQ(testing::tableProblem(areas(), file("lease.DBF"), orders()), "");
    // A flagged order was built again from the table: it holds exactly its
    // records' entries.
    if (cutShort) {
      EXPECT_EQ(testing::tableProblem(areas(), file("lease.DBF"), {file("A.NTX")}, testing::Entries::Exact), "");
    }
  }
  EXPECT_GT(kills, 0);
  EXPECT_GT(flaggedKills, 0) << "no kill fell inside a lease's changes";
}

}  // namespace
}  // namespace gm::table
