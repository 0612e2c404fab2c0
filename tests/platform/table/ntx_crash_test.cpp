// A run of index changes killed at each of its system calls in turn: every
// change is whole or undone, so the file then holds the entries from just
// before or just after one change of the run, in a tree of the right shape,
// and the rest of the run can be made on it. Long keys (few items a page)
// make nearly every change split or merge pages, up to the root; a run of
// removals in key order from full pages makes each borrow move several keys.
#include <gtest/gtest.h>

#include <random>

#include "ntx_test_support.h"
#include "platform/native/io_seam.h"
#include "platform/table/ntx_index.h"
#include "support/child_process.h"
#include "support/fault_seam.h"
#include "support/file_contents.h"
#include "support/temp_dir.h"

namespace gm::table {
namespace {

using native::File;
using namespace testing;

struct Change {
  bool insert;
  IndexEntry entry;
};

// The changes of a run and the order after each (states[0]: before the first).
struct ChangeRun {
  std::vector<Change> changes;
  std::vector<std::vector<IndexEntry>> states;
};

ChangeRun randomRun(std::mt19937& random, std::vector<IndexEntry> entries, int keyLength, int count) {
  ChangeRun run;
  run.states.push_back(referenceOrder(entries, false, false));
  std::uint32_t recno = 1000;
  for (int i = 0; i < count; ++i) {
    if (random() % 2 == 0) {
      run.changes.push_back({true, {randomKey(random, keyLength), recno++}});
      entries.push_back(run.changes.back().entry);
    } else {
      const auto at = entries.begin() + static_cast<std::ptrdiff_t>(random() % entries.size());
      run.changes.push_back({false, *at});
      entries.erase(at);
    }
    run.states.push_back(referenceOrder(entries, false, false));
  }
  return run;
}

// Removes the `count` lowest entries one after the other (or the highest,
// from the top down).
ChangeRun removalsInKeyOrder(const std::vector<IndexEntry>& entries, int count, bool fromTop) {
  ChangeRun run;
  std::vector<IndexEntry> left = referenceOrder(entries, false, false);
  run.states.push_back(left);
  for (int i = 0; i < count; ++i) {
    const auto at = fromTop ? left.end() - 1 : left.begin();
    run.changes.push_back({false, *at});
    left.erase(at);
    run.states.push_back(left);
  }
  return run;
}

void apply(const std::string& path, const std::vector<Change>& changes, std::size_t from = 0) {
  NtxIndex index = NtxIndex::open(path, File::Access::ReadWrite, File::Share::Shared);
  for (std::size_t i = from; i < changes.size(); ++i) {
    const Change& c = changes[i];
    c.insert ? index.insert(c.entry.key, c.entry.recno) : index.remove(c.entry.key, c.entry.recno);
  }
  index.close();
}

enum class RunKind { Random, LowestRemoved, HighestRemoved };

struct CrashCase {
  int keyLength;  // 200: two items a page; 40: eighteen
  RunKind run;
};

class NtxCrash : public ::testing::TestWithParam<CrashCase> {};

TEST_P(NtxCrash, EveryChangeIsWholeOrUndoneWhereverTheKillFalls) {
  const auto [keyLength, kind] = GetParam();
  gm::testing::TempDir dir;
  const std::string path = dir.file("k.ntx");
  std::mt19937 random(static_cast<unsigned>(keyLength));
  const std::vector<IndexEntry> initial = randomEntries(random, kind == RunKind::Random ? 24 : 72, keyLength);
  NtxIndex::create(path, characterDefinition(keyLength), initial, File::Share::Shared).close();
  const std::string original = gm::testing::readFile(path);
  const ChangeRun run = kind == RunKind::Random ? randomRun(random, initial, keyLength, 30)
                                                : removalsInKeyOrder(initial, 24, kind == RunKind::HighestRemoved);

  std::uint64_t calls = 0;
  {
    gm::testing::FaultSeam counting;
    native::ScopedIoSeam seam(counting);
    apply(path, run.changes);
    calls = counting.calls();
  }
  ASSERT_EQ(firstDifference(walkNtx(path).entries, run.states.back()), "");
  for (std::uint64_t n = 1; n <= calls; ++n) {
    SCOPED_TRACE("killed at call " + std::to_string(n));
    gm::testing::writeFile(path, original);
    gm::testing::ChildProcess child([&] {
      gm::testing::FaultSeam killer;
      killer.killAt(n);
      native::ScopedIoSeam seam(killer);
      apply(path, run.changes);
      return true;
    });
    child.wait();
    const NtxWalk walk = walkNtx(path);
    std::size_t done = 0;
    while (done < run.states.size() && firstDifference(walk.entries, run.states[done]) != "") ++done;
    ASSERT_LT(done, run.states.size()) << "the entries are those of no moment of the run";
    ASSERT_TRUE(walk.ordered && walk.sameDepthLeaves && walk.halfFullPages);
    apply(path, run.changes, done);
    ASSERT_EQ(firstDifference(walkNtx(path).entries, run.states.back()), "");
  }
}

INSTANTIATE_TEST_SUITE_P(PageSizes, NtxCrash,
                         ::testing::Values(CrashCase{200, RunKind::Random}, CrashCase{40, RunKind::Random},
                                           CrashCase{40, RunKind::LowestRemoved},
                                           CrashCase{40, RunKind::HighestRemoved}));

}  // namespace
}  // namespace gm::table
