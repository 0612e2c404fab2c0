// Two processes on one index: a change made by one is seen by the other's
// next move, whose cursor keeps its place.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "ntx_test_support.h"
#include "platform/codepage/pl852.h"
#include "platform/table/ntx_index.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace gm::table {
namespace {

using native::File;
using namespace testing;

// Runs `change` on the index in another process and waits for it.
bool inAnotherProcess(const std::string& path, const std::function<void(NtxIndex&)>& change) {
  // The writer opens its own NtxIndex, so the reader can learn of the change through the index
  // file alone. Variables that `change` modifies keep their old values in the calling process.
  gm::testing::ChildProcess child([&] {
    NtxIndex writer = NtxIndex::open(path, File::Access::ReadWrite, File::Share::Shared);
    change(writer);
    return true;
  });
  return child.wait();
}

TEST(NtxProcesses, ReaderSeesAnInsertAndItsCursorStaysRight) {
  gm::testing::TempDir dir;
  const std::string path = dir.file("p.ntx");
  NtxIndex::create(path, characterDefinition(2), {{"BB", 1}, {"DD", 2}, {"FF", 3}, {"HH", 4}}, File::Share::Shared)
      .close();
  NtxIndex reader = NtxIndex::open(path, File::Access::ReadOnly, File::Share::Shared);
  ASSERT_TRUE(reader.seek("DD"));

  ASSERT_TRUE(inAnotherProcess(path, [](NtxIndex& writer) { writer.insert("EE", 5); }));
  // The cursor was placed on DD before EE existed. A reader still relying on its old page would
  // move to FF, record 3, instead.
  ASSERT_TRUE(reader.skip(1));
  EXPECT_EQ(reader.key(), "EE");
  ASSERT_TRUE(reader.skip(1));
  EXPECT_EQ(reader.recno(), 3u);
  ASSERT_TRUE(reader.skip(-1));
  ASSERT_TRUE(reader.skip(-1));
  EXPECT_EQ(reader.key(), "DD");
}

TEST(NtxProcesses, ReaderWhoseEntryWasRemovedMovesToItsNeighbours) {
  gm::testing::TempDir dir;
  const std::string path = dir.file("q.ntx");
  std::mt19937 random(9);
  NtxIndex::create(path, characterDefinition(30), randomEntries(random, 500, 30), File::Share::Shared).close();
  NtxIndex reader = NtxIndex::open(path, File::Access::ReadOnly, File::Share::Shared);
  ASSERT_TRUE(reader.goTop());
  for (int i = 0; i < 250; ++i) ASSERT_TRUE(reader.skip(1));
  // Copied before the other process runs, since the entry will be gone from the file when its
  // neighbours are worked out.
  const IndexEntry held{reader.key(), reader.recno()};

  // The other process removes the held entry and grows the tree around it.
  ASSERT_TRUE(inAnotherProcess(path, [&](NtxIndex& writer) {
    // New records are numbered 1000 to 2999, clear of the original 1 to 500, so a record number
    // identifies one entry.
    writer.remove(held.key, held.recno);
    for (std::uint32_t i = 0; i < 2000; ++i) writer.insert(randomKey(random, 30), 1000 + i);
  }));
  const std::vector<IndexEntry> now = walkNtx(path).entries;
  // Finds the first entry past the removed one in index order. Keys vary in three bytes only, so
  // an equal key with a higher record number may be the successor, and comparing keys alone would
  // miss it.
  const auto after = std::find_if(now.begin(), now.end(), [&](const IndexEntry& e) {
    const int c = codepage::compareN(e.key.data(), held.key.data(), held.key.size());
    return c > 0 || (c == 0 && e.recno > held.recno);
  });
  // Both neighbours must exist, because the checks below dereference `after` and the entry before
  // it.
  ASSERT_NE(after, now.end());
  ASSERT_NE(after, now.begin());
  ASSERT_TRUE(reader.skip(1));
  EXPECT_EQ(reader.recno(), after->recno);
  // Going back from the successor gives the entry that stood before the removed one, since nothing
  // is left between them.
  ASSERT_TRUE(reader.skip(-1));
  EXPECT_EQ(reader.recno(), (after - 1)->recno);
}

}  // namespace
}  // namespace gm::table
