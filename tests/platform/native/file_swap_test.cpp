// The swap of a set of files: all old or all new, after a failed rename, a
// failed undoing, or a process killed at any system call.
#include "platform/native/file_swap.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "platform/native/file_names.h"
#include "platform/native/os_error.h"
#include "support/child_process.h"
#include "support/fault_seam.h"
#include "support/file_contents.h"
#include "support/temp_dir.h"

namespace gm::native {
namespace {

using gm::testing::FaultSeam;
using gm::testing::readFile;
using gm::testing::writeFile;

class FileSwapTest : public ::testing::Test {
 protected:
  // A and B are replaced, C removed.
  void SetUp() override {
    for (const char* name : {"A", "B", "C"}) writeFile(dir_.file(name), std::string("old ") + name);
    for (const char* name : {"A", "B"}) writeFile(dir_.file(std::string("$") + name), std::string("new ") + name);
    steps_ = {{dir_.file("$A"), dir_.file("A")}, {dir_.file("$B"), dir_.file("B")}, {{}, dir_.file("C")}};
  }
  std::string journal() const { return dir_.file("A.$$J"); }

  // "old", "new", or "mixed" for the three files, and whether anything
  // besides them is left in the directory.
  std::string state() const {
    const bool old = readFile(dir_.file("A")) == "old A" && readFile(dir_.file("B")) == "old B" &&
                     readFile(dir_.file("C")) == "old C";
    const bool fresh = readFile(dir_.file("A")) == "new A" && readFile(dir_.file("B")) == "new B" &&
                       !std::filesystem::exists(dir_.file("C"));
    return old ? "old" : fresh ? "new" : "mixed";
  }
  std::size_t leftovers() const {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      const std::string name = entry.path().filename().string();
      count += name != "A" && name != "B" && name != "C" ? 1 : 0;
    }
    return count;
  }

  gm::testing::TempDir dir_;
  std::vector<SwapStep> steps_;
};

TEST_F(FileSwapTest, ReplacesAndRemovesAtOnceLeavingNothingBehind) {
  ASSERT_TRUE(commitSwap(journal(), steps_).ok());
  EXPECT_EQ(state(), "new");
  EXPECT_EQ(leftovers(), 0u);
  EXPECT_TRUE(recoverSwap(journal()).ok());
  EXPECT_EQ(state(), "new");
}

TEST_F(FileSwapTest, AFailedStepPutsTheOldFilesBack) {
  struct Case {
    IoCall call;
    int n;
  };
  for (const Case c : {Case{IoCall::Rename, 2}, Case{IoCall::Rename, 3}, Case{IoCall::Remove, 1}}) {
    SCOPED_TRACE(static_cast<int>(c.call) * 10 + c.n);
    SetUp();
    FaultSeam faults;
    // Rename 1 puts the journal in place; the steps follow.
    faults.failCall(c.call, c.n, EACCES, c.call == IoCall::Remove ? "/C" : "");
    ScopedIoSeam seam(faults);
    const IoStatus status = commitSwap(journal(), steps_);
    EXPECT_EQ(status.osCode, kOsAccessDenied);
    EXPECT_EQ(state(), "old");
    EXPECT_EQ(leftovers(), 0u);
  }
}

TEST_F(FileSwapTest, WhenTheUndoingFailsTooTheRecoveryCompletesTheSwap) {
  {
    FaultSeam faults;
    faults.failCall(IoCall::Rename, 3, EIO);
    faults.failCall(IoCall::Link, 4, EIO);  // three second names made, then the undoing's link
    ScopedIoSeam seam(faults);
    EXPECT_FALSE(commitSwap(journal(), steps_).ok());
  }
  EXPECT_EQ(state(), "mixed");
  EXPECT_TRUE(std::filesystem::exists(journal()));
  ASSERT_TRUE(recoverSwap(journal()).ok());
  EXPECT_EQ(state(), "new");
  EXPECT_EQ(leftovers(), 0u);
}

TEST_F(FileSwapTest, AProcessKilledAtAnyCallLeavesTheOldOrTheNewFiles) {
  std::uint64_t calls = 0;
  {
    FaultSeam counting;
    ScopedIoSeam seam(counting);
    ASSERT_TRUE(commitSwap(journal(), steps_).ok());
    calls = counting.calls();
  }
  ASSERT_GT(calls, 10u);
  bool sawOld = false, sawNew = false;
  for (std::uint64_t n = 1; n <= calls; ++n) {
    SCOPED_TRACE(n);
    // A process killed before its journal was in place leaves its new files
    // (unreached, under temporary names); they go before the next round.
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) std::filesystem::remove(entry.path());
    SetUp();
    gm::testing::ChildProcess child([&] {
      FaultSeam killer;
      killer.killAt(n);
      ScopedIoSeam seam(killer);
      return commitSwap(journal(), steps_).ok();
    });
    child.wait();
    EXPECT_EQ(child.exitCode(), -SIGKILL);
    ASSERT_TRUE(recoverSwap(journal()).ok());
    const std::string found = state();
    EXPECT_NE(found, "mixed");
    sawOld = sawOld || found == "old";
    sawNew = sawNew || found == "new";
    EXPECT_FALSE(std::filesystem::exists(journal()));
  }
  EXPECT_TRUE(sawOld && sawNew);
}

}  // namespace
}  // namespace gm::native
