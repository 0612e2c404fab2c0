// A month close killed at points spread over its run, then run again:
// the data end exactly as after a close that was never stopped.
#include <gtest/gtest.h>

#include <filesystem>

#include "warehouse/periods/close/close_fixture.h"
#include "support/child_process.h"
#include "support/fault_seam.h"

namespace gm::periods {
namespace {

namespace fs = std::filesystem;

class CloseRecoveryTest : public CloseTest {
 protected:
  CloseRecoveryTest() {
    set.parameter("MKCMC", xbase::Value("2406")).parameter("MEMOMC", xbase::Value(3.0));
    set.parameter("MEMARCH", xbase::Value("T"));
    useArchive();
    approved(key("PZ", "+", "PZ/1"), {posted("A1", 2, 10, "2407"), posted("B1", 1, 4, "2408")});
    approved(key("WZ", "-", "WZ/1"), {posted("A1", 1, 1, "2403"), posted("B1", 1, 1, "2402")});
    approved(key("WZ", "-", "WZ/2"), {posted("A1", 1, 1, "2403"), posted("A1", 1, 1, "2404")});
    approved(key("RW", "-", "EMPTY"), {});
  }

  void saveDataSet() { fs::copy(set.root(), saved_.path(), fs::copy_options::recursive); }
  void restoreDataSet() {
    for (const auto& entry : fs::directory_iterator(set.root())) fs::remove_all(entry.path());
    fs::copy(saved_.path(), set.root(), fs::copy_options::recursive);
    set.parameter("MKCMC", xbase::Value("2406"));
  }

  testing::TempDir saved_;
};

TEST_F(CloseRecoveryTest, AKilledCloseRunAgainEndsAsAnUninterruptedOne) {
  saveDataSet();
  testing::FaultSeam counter;
  {
    native::ScopedIoSeam installed(counter);
    closeMonthConfirmed();
  }
  const std::uint64_t calls = counter.calls();
  const std::string expected = snapshot();
  ASSERT_NE(expected.find("MKCMC 2407"), std::string::npos);
  ASSERT_GT(calls, 50u);
  for (const int percent : {5, 20, 35, 50, 65, 80, 95}) {
    restoreDataSet();
    testing::ChildProcess child([&] {
      testing::FaultSeam killer;
      native::ScopedIoSeam installed(killer);
      killer.killAt(calls * static_cast<std::uint64_t>(percent) / 100);
      closeMonthConfirmed();
      return true;
    });
    child.wait();
    ASSERT_EQ(child.exitCode(), -SIGKILL) << percent;
    closeMonthConfirmed();
    EXPECT_EQ(snapshot(), expected) << "killed at " << percent << "% of the close";
  }
}

}  // namespace
}  // namespace gm::periods
