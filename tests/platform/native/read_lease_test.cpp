// Read leases: held across operations without a system call, given up by
// the reaper when the owner goes idle, so another process's write lock
// waits only a moment; a forked child gets leases of its own.
#include "platform/native/read_lease.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "support/child_process.h"
#include "support/fault_seam.h"
#include "support/file_contents.h"
#include "support/temp_dir.h"

namespace gm::native {
namespace {

using Clock = std::chrono::steady_clock;
constexpr std::uint64_t kByte = 1'000'000'000;
constexpr std::uint64_t kMark = kByte + 1;  // its waiters' mark

// A one-byte file opened shared, as every process of a test opens it.
class ReadLeaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gm::testing::writeFile(dir_.file("f"), "x");
    ASSERT_TRUE(openShared(file_));
  }
  bool openShared(File& file) {
    return File::open(dir_.file("f"), File::Access::ReadWrite, File::Share::Shared, file).ok();
  }

  gm::testing::TempDir dir_;
  File file_;
};

// Runs `run` from a fresh start (no lease held, no cool-down) until one run
// fits in one lease - on a loaded machine the process may be put aside
// longer than that, and then the lease rightly ends in the middle - and
// returns whether one did, with the calls that run made.
bool runInOneLease(ReadLease& lease, const std::function<void()>& run, std::uint64_t& calls) {
  { ReadLease::Hold warm(lease); }  // the reaper is started before the first run
  for (int attempt = 0; attempt < 50; ++attempt) {
    lease.release();
    std::this_thread::sleep_for(ReadLease::kCoolDown + std::chrono::milliseconds(1));
    gm::testing::FaultSeam counting;
    ScopedIoSeam seam(counting);
    const auto start = Clock::now();
    run();
    calls = counting.calls();
    if (Clock::now() - start < ReadLease::kLeaseTime) return true;
  }
  return false;
}

struct OperationsRun {
  int fresh = 0;  // operations that took the lock
  std::uint64_t calls = 0;
};

// 100 operations (reads, or with `writes` writes and reads in turn) after
// `start`, in one lease (runInOneLease); none when no run fitted.
std::optional<OperationsRun> operationsInOneLease(ReadLease& lease, bool writes,
                                                  const std::function<void()>& start = [] {}) {
  OperationsRun result;
  const bool fitted = runInOneLease(
      lease,
      [&] {
        start();
        result.fresh = 0;
        for (int i = 0; i < 100; ++i) {
          ReadLease::Hold hold(lease, writes && i % 2 == 0 ? File::LockKind::Write : File::LockKind::Read);
          result.fresh += hold.status().ok() && hold.fresh() ? 1 : 0;
        }
      },
      result.calls);
  return fitted ? std::optional(result) : std::nullopt;
}

TEST_F(ReadLeaseTest, RunsOfOperationsLockOnceAndAnIdleOwnerLetsAWriterIn) {
  ReadLease lease(file_, kByte, kMark);
  const std::optional<OperationsRun> run = operationsInOneLease(lease, false);
  ASSERT_TRUE(run) << "no run of operations fitted in one lease";
  EXPECT_EQ(run->fresh, 1);
  EXPECT_EQ(run->calls, 1u);
  // The owner now idles holding the lease; a writer elsewhere gets in.
  gm::testing::ChildProcess writer([&] {
    File other;
    if (!openShared(other)) return false;
    const auto start = Clock::now();
    if (!other.lock(kByte, 1, File::LockKind::Write).ok()) return false;
    return Clock::now() - start < std::chrono::seconds(2);
  });
  EXPECT_TRUE(writer.wait());
  // The next operation takes the lock again and says so.
  ReadLease::Hold hold(lease);
  EXPECT_TRUE(hold.fresh());
}

TEST_F(ReadLeaseTest, AForkedChildLeasesAndReleasesOnItsOwn) {
  ReadLease lease(file_, kByte, kMark);
  { ReadLease::Hold hold(lease); }  // the parent's reaper is running
  lease.release();
  gm::testing::ChildProcess child([&] {
    File own;
    if (!openShared(own)) return false;
    ReadLease childLease(own, kByte, kMark);
    { ReadLease::Hold hold(childLease); }
    // Without a reaper in the child, this lease would block the parent
    // until the child ends.
    std::this_thread::sleep_for(std::chrono::seconds(60));
    return true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(file_.lock(kByte, 1, File::LockKind::Write).ok());
  file_.unlock(kByte, 1);
  // The child was still running: its own reaper let the lease go.
  child.kill();
  EXPECT_EQ(child.exitCode(), -SIGKILL);
}

// The end step a lease carries runs when the lease ends - here in the
// reaper thread, the owner idle - and before the lock goes: a writer that
// waited for the lock finds what the step wrote, and the owner's next
// operation sees that it ran, once.
TEST_F(ReadLeaseTest, AnIdleOwnersEndStepRunsBeforeTheLockGoes) {
  int ended = 0;  // guarded by the lease
  ReadLease lease(file_, kByte, kMark, [&] {
    ++ended;
    file_.writeAt(0, "y", 1);
  });
  { ReadLease::Hold hold(lease, File::LockKind::Write); }
  gm::testing::ChildProcess writer([&] {
    File other;
    if (!openShared(other) || !other.lock(kByte, 1, File::LockKind::Write).ok()) return false;
    char byte = 0;
    return other.readExactAt(0, &byte, 1).ok() && byte == 'y';
  });
  EXPECT_TRUE(writer.wait());
  ReadLease::Hold hold(lease);
  EXPECT_TRUE(hold.fresh());
  EXPECT_EQ(ended, 1);
}

// A change turns the owner's read lease into a write lease at once; the
// write lease serves the reads and changes after it, and an idle owner
// lets another process's reader in.
TEST_F(ReadLeaseTest, AWriteLeaseServesWhatFollowsAndAnIdleOwnerLetsAReaderIn) {
  ReadLease lease(file_, kByte, kMark);
  bool read = false, turned = false, served = true;
  std::uint64_t calls = 0;
  ASSERT_TRUE(runInOneLease(
      lease,
      [&] {
        {
          ReadLease::Hold hold(lease);
          read = hold.fresh() && !hold.firstWrite();
        }
        {
          ReadLease::Hold hold(lease, File::LockKind::Write);
          turned = !hold.fresh() && hold.firstWrite();
        }
        served = true;
        for (int i = 0; i < 20; ++i) {
          ReadLease::Hold hold(lease, i % 2 == 0 ? File::LockKind::Write : File::LockKind::Read);
          served = served && !hold.fresh() && !hold.firstWrite();
        }
      },
      calls))
      << "no run of operations fitted in one lease";
  EXPECT_TRUE(read && turned && served);
  EXPECT_EQ(calls, 2u) << "the read lock, then the write lock over it";
  gm::testing::ChildProcess reader([&] {
    File other;
    if (!openShared(other)) return false;
    const auto start = Clock::now();
    if (!other.lock(kByte, 1, File::LockKind::Read).ok()) return false;
    return Clock::now() - start < std::chrono::seconds(2);
  });
  EXPECT_TRUE(reader.wait());
}

// A lease that ends with nobody waiting for the byte is followed by a new
// lease at once: the operations after it lock once between them, not one
// by one.
TEST_F(ReadLeaseTest, AnEndedLeaseWithNobodyWaitingIsFollowedByANewOne) {
  ReadLease lease(file_, kByte, kMark);
  const std::optional<OperationsRun> run = operationsInOneLease(lease, true, [&] {
    { ReadLease::Hold first(lease, File::LockKind::Write); }
    lease.release();
  });
  ASSERT_TRUE(run) << "no run of operations fitted in one lease";
  EXPECT_EQ(run->fresh, 1);
}

// An owner that never idles still lets a process that waits for the byte
// in: the lease that ends while it waits leaves the byte free between
// operations for a while. Each side waits as the table engine does.
TEST_F(ReadLeaseTest, AProcessWaitingForTheByteGetsInWhileTheOwnerIsBusy) {
  ReadLease lease(file_, kByte, kMark);
  { ReadLease::Hold hold(lease, File::LockKind::Write); }
  gm::testing::Signal waiting, got;
  gm::testing::ChildProcess waiter([&] {
    File other;
    if (!openShared(other)) return false;
    waiting.post();
    if (!lockAsWaiter(other, kByte, kMark, File::LockKind::Write).ok()) return false;
    got.post();
    return true;
  });
  ASSERT_TRUE(waiting.wait());
  bool in = false;
  for (int i = 0; i < 100000 && !in; ++i) {
    { ReadLease::Hold hold(lease, File::LockKind::Write); }
    std::this_thread::sleep_for(std::chrono::microseconds(20));
    in = got.wait(0);
  }
  EXPECT_TRUE(in) << "the waiter never got the byte";
  EXPECT_TRUE(waiter.wait());
}

// The lease reaper calls the I/O seam from its own thread, at any time: a
// seam's scope ends only once the calls under way through it have
// returned, so that the seam may go at once. Another thread calls through
// the seam without pause while seams come and go.
TEST(IoSeamScope, EndsOnlyOnceTheCallsOfOtherThreadsHaveReturned) {
  struct Guarded final : IoSeam {
    std::atomic<bool> alive{true};
    ~Guarded() override { alive = false; }
    int before(const IoRequest&, std::size_t&) override {
      std::this_thread::yield();
      if (!alive) std::abort();  // the seam went while a call was in it
      return 0;
    }
  };
  std::atomic<bool> stop{false};
  std::thread caller([&] {
    while (!stop) seamCheck(IoRequest{IoCall::Stat, "f"});
  });
  for (int round = 0; round < 50000; ++round) {
    auto seam = std::make_unique<Guarded>();
    { ScopedIoSeam scope(*seam); }
    seam.reset();
  }
  stop = true;
  caller.join();
}

}  // namespace
}  // namespace gm::native
