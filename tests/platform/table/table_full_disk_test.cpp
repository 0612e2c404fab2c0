// A full disk never leaves a table and its indexes out of step: a failed
// append is undone and a failed replace taken back, each with the disk-full
// error, and every index holds exactly its records' entries (the room for
// a change's index pages is made before the change). Tried with the fault
// seam at many fill levels, on a real small tmpfs where this machine lets
// a test mount one, and with a file size limit (RLIMIT_FSIZE).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <vector>

#include "platform/native/io_seam.h"
#include "platform/native/os_error.h"
#include "support/child_process.h"
#include "support/fault_seam.h"
#include "table_consistency.h"
#include "table_fixture.h"

namespace gm::table {
namespace {

using testing::TableTest;
using xbase::Value;

constexpr int kCannotMount = 77;

// Appends and replaces on the table in `dir` until writes have failed a few
// times; every failure must be the disk-full error. Returns what is wrong.
std::string fillUp(WorkAreas& areas, const std::string& dir, int appends) {
  WorkAreas::createTable(dir + "/FULL.DBF", {{"KOD", 'C', 20, 0}, {"ILE", 'N', 8, 0}, {"OPIS", 'M', 10, 0}});
  if (!areas.use({dir + "/FULL.DBF", "", false, false})) return "no open";
  Table& t = areas.requireCurrent();
  t.createOrder({dir + "/F1", "KOD"});
  t.createOrder({dir + "/F2", "STR(ILE,8)+KOD", "ILE % 3 <> 0"});
  int failures = 0;
  // Runs a step; a failure must be the disk-full error.
  std::string wrong;
  const auto attempt = [&](const std::function<void()>& step) {
    try {
      step();
    } catch (const xbase::RuntimeError& e) {
      ++failures;
      if (e.error().osCode != native::kOsDiskFull) wrong = "not the disk-full error: " + e.error().description;
    }
  };
  for (int i = 0; i < appends && failures < 5 && wrong.empty(); ++i) {
    attempt([&] {
      const Table::FieldValues values{
          {0, Value("K" + std::to_string(i * 7919 % 100000))}, {1, Value(i)}, {2, Value(std::string(300, 'm'))}};
      // Every other record is appended whole, the others blank and filled.
      if (i % 2 == 1) {
        if (!t.appendRecord(values)) throw std::runtime_error("append refused");
      } else {
        if (!t.appendBlank()) throw std::runtime_error("append refused");
        for (const auto& [index, value] : values) t.setField(index, value);
      }
      t.unlockAll();
      t.goTo(static_cast<std::uint32_t>(i / 2 + 1));
      if (t.lockRecord(t.recno())) {
        t.setField(0, Value("R" + std::to_string(i)));
        t.unlockAll();
      }
    });
    // After a failed step the program lets go of its locks, which writes
    // what the buffer holds - and may fail again.
    attempt([&] { t.unlockAll(); });
  }
  attempt([&] { areas.closeAll(); });
  if (!wrong.empty()) return wrong;
  if (failures == 0) return "the disk never filled";
  return testing::tableProblem(areas, dir + "/FULL.DBF", {dir + "/F1.NTX", dir + "/F2.NTX"}, testing::Entries::Exact);
}

class TableFullDisk : public TableTest {};

TEST_F(TableFullDisk, InjectedAtManyFillLevels) {
  for (std::uint64_t room = 2000; room < 60000; room += 3917) {
    SCOPED_TRACE(room);
    std::filesystem::remove_all(dir_.path());
    std::filesystem::create_directories(dir_.path());
    gm::testing::FaultSeam faults;
    faults.fillDiskAfter(room);
    std::string problem;
    {
      native::ScopedIoSeam seam(faults);
      try {
        problem = fillUp(areas(), dir_.path(), 400);
      } catch (const xbase::RuntimeError& e) {
        problem = "index build failed: " + e.error().description;  // room too small for the set-up
      }
    }
    if (problem.rfind("index build failed", 0) == 0) continue;
    EXPECT_EQ(problem, "");
    areas().closeAll();
  }
}

// Records appended in batches to an exclusive table: a batch the disk
// cannot hold leaves none of its records and no index entry of them.
TEST_F(TableFullDisk, BatchAppendsLeaveWholeBatches) {
  // small batches join the end-of-file marker in one write, large ones
  // (over 64 KiB) are written where they are with the marker after them
  struct Case {
    std::uint32_t batch;
    std::uint64_t firstRoom, lastRoom, step;
  };
  for (const Case c : {Case{7, 3000, 40000, 4111}, Case{3000, 90000, 400000, 61111}}) {
    for (std::uint64_t room = c.firstRoom; room < c.lastRoom; room += c.step) {
      SCOPED_TRACE(room);
      std::filesystem::remove_all(dir_.path());
      std::filesystem::create_directories(dir_.path());
      const std::string dir = dir_.path();
      WorkAreas::createTable(dir + "/BULK.DBF", {{"KOD", 'C', 20, 0}, {"ILE", 'N', 8, 0}});
      ASSERT_TRUE(areas().use({dir + "/BULK.DBF", "", true, false}));
      Table& t = areas().requireCurrent();
      t.createOrder({dir + "/B1", "KOD"});
      t.createOrder({dir + "/B2", "STR(ILE,8)+KOD"});
      gm::testing::FaultSeam faults;
      faults.fillDiskAfter(room);
      int failures = 0;
      {
        native::ScopedIoSeam seam(faults);
        for (int batch = 0; batch < 200 && failures < 3; ++batch) {
          std::vector<Table::FieldValues> records;
          for (std::uint32_t i = 0; i < c.batch; ++i) {
            const int n = batch * static_cast<int>(c.batch) + static_cast<int>(i);
            records.push_back({{0, Value("K" + std::to_string(n * 7919 % 100000))}, {1, Value(n)}});
          }
          try {
            t.appendRecords(records);
          } catch (const xbase::RuntimeError& e) {
            ++failures;
            EXPECT_EQ(e.error().osCode, native::kOsDiskFull) << e.error().description;
          }
        }
      }
      EXPECT_GT(failures, 0);
      EXPECT_EQ(t.recordCount() % c.batch, 0u);
      areas().closeAll();
      EXPECT_EQ(testing::tableProblem(areas(), dir + "/BULK.DBF", {dir + "/B1.NTX", dir + "/B2.NTX"},
                                      testing::Entries::Exact),
                "");
      areas().closeAll();
    }
  }
}

// An error is reported while the append that raised it still holds the
// append lock, and the report asks every open table its count (as the
// program's error report does): the count is the one before the append,
// given at once, though the append's record lies half written past it.
TEST_F(TableFullDisk, AReportDuringAFailedAppendCountsWithoutWaitingForItsOwnLock) {
  gm::testing::ChildProcess child([&] {
    ::alarm(120);  // a report waiting for its own lock would never end
    int halfWritten = 0;
    std::string wrong;
    for (std::uint64_t room = 16000; room < 44000 && wrong.empty(); room += 1231) {
      const std::string dir = dir_.file("r" + std::to_string(room));
      std::filesystem::create_directories(dir);
      const std::string path = dir + "/T.DBF";
      xbase::Context context;
      xbase::ContextScope scope(context);
      WorkAreas& areas = context.extension<WorkAreas>();
      WorkAreas::createTable(path, {{"KOD", 'C', 20, 0}, {"ILE", 'N', 8, 0}});
      if (!areas.use({path, "", false, false})) return false;
      Table& t = areas.requireCurrent();
      t.createOrder({dir + "/T1", "KOD"});
      std::uint32_t before = 0;
      std::uintmax_t sizeBefore = 0;
      context.setErrorHandler([&](xbase::Error&) {
        if (const std::uint32_t count = t.recordCount(); count != before)
          wrong = "the report counted " + std::to_string(count) + " records of " + std::to_string(before);
        if (std::filesystem::file_size(path) > sizeBefore) ++halfWritten;
        return xbase::ErrorAnswer{};
      });
      gm::testing::FaultSeam faults;
      faults.fillDiskAfter(room);
      {
        native::ScopedIoSeam seam(faults);
        try {
          for (int i = 0; i < 400; ++i) {
            t.commit();  // the count written: the next append takes its lock afresh
            before = t.recordCount();
            sizeBefore = std::filesystem::file_size(path);
            t.appendRecord({{0, Value("K" + std::to_string(i * 7919 % 100000))}, {1, Value(i)}});
          }
        } catch (const xbase::RuntimeError&) {
        }
      }
      context.setErrorHandler({});
      areas.closeAll();
      if (const std::string problem = testing::tableProblem(areas, path, {dir + "/T1.NTX"}, testing::Entries::Exact);
          !problem.empty())
        wrong = problem;
    }
    if (halfWritten == 0) wrong += " (no append failed with its record half written)";
    if (!wrong.empty()) std::fprintf(stderr, "%s\n", wrong.c_str());
    return wrong.empty();
  });
  EXPECT_TRUE(child.wait());
}

// A small tmpfs of the test's own, in a mount namespace of its own (and a
// user namespace when the test does not run as root).
bool mountSmallTmpfs(const std::string& dir) {
  const uid_t uid = ::getuid();
  const gid_t gid = ::getgid();
  if (::unshare(CLONE_NEWNS | (uid == 0 ? 0 : CLONE_NEWUSER)) != 0) return false;
  if (uid != 0) {
    const auto put = [](const char* file, const std::string& text) {
      const int fd = ::open(file, O_WRONLY);
      const bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
      if (fd >= 0) ::close(fd);
      return ok;
    };
    put("/proc/self/setgroups", "deny");
    if (!put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
      return false;
  }
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  return ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=96k") == 0;
}

TEST_F(TableFullDisk, OnASmallTmpfs) {
  const std::string dir = dir_.file("tmpfs");
  std::filesystem::create_directories(dir);
  gm::testing::ChildProcess child([&] {
    if (!mountSmallTmpfs(dir)) ::_exit(kCannotMount);
    xbase::Context context;
    xbase::ContextScope scope(context);
    const std::string problem = fillUp(context.extension<WorkAreas>(), dir, 5000);
    if (!problem.empty()) std::fprintf(stderr, "tmpfs: %s\n", problem.c_str());
    return problem.empty();
  });
  child.wait();
  if (child.exitCode() == kCannotMount) GTEST_SKIP() << "this machine does not let the test mount a tmpfs";
  EXPECT_EQ(child.exitCode(), 0);
}

TEST_F(TableFullDisk, WithAFileSizeLimit) {
  gm::testing::ChildProcess child([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 40 * 1024;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    xbase::Context context;
    xbase::ContextScope scope(context);
    const std::string problem = fillUp(context.extension<WorkAreas>(), dir_.path(), 5000);
    if (!problem.empty()) std::fprintf(stderr, "file size limit: %s\n", problem.c_str());
    return problem.empty();
  });
  EXPECT_TRUE(child.wait());
}

}  // namespace
}  // namespace gm::table
