// Random inserts and removes against a sorted reference, on page sizes that
// force many splits and merges (long keys give few items per page).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "ntx_test_support.h"
#include "platform/codepage/pl852.h"
#include "platform/table/ntx_index.h"
#include "support/temp_dir.h"

namespace gm::table {
namespace {

using native::File;
using namespace testing;

struct RandomCase {
  int keyLength;  // 200: two items a page; 100: eight; 20: thirty-two
  bool descending;
  int operations;
};

class NtxRandomChanges : public ::testing::TestWithParam<RandomCase> {};

bool before(const IndexEntry& a, const IndexEntry& b, bool descending) {
  const int c = codepage::compareN(a.key.data(), b.key.data(), a.key.size());
  if (c != 0) return descending ? c > 0 : c < 0;
  return a.recno < b.recno;
}

TEST_P(NtxRandomChanges, TreeStaysValidAndEqualToTheReference) {
  const RandomCase c = GetParam();
  gm::testing::TempDir dir;
  std::mt19937 random(static_cast<unsigned>(c.keyLength) * 31 + c.descending);
  const std::string path = dir.file("r.ntx");
  NtxIndex index = NtxIndex::create(path, characterDefinition(c.keyLength, false, c.descending),
                                    randomEntries(random, 300, c.keyLength), File::Share::Shared);
  std::vector<IndexEntry> ref = referenceOrder(walkNtx(path).entries, c.descending, false);
  std::uint32_t nextRecno = 1000;
  const auto cmp = [&](const IndexEntry& a, const IndexEntry& b) { return before(a, b, c.descending); };

  for (int step = 1; step <= c.operations; ++step) {
    // Inserts win slightly more often while the index is small.
    const bool insert = ref.empty() || random() % 100 < (ref.size() < 400 ? 60u : 45u);
    if (insert) {
      const IndexEntry e{randomKey(random, c.keyLength), nextRecno++};
      index.insert(e.key, e.recno);
      ref.insert(std::lower_bound(ref.begin(), ref.end(), e, cmp), e);
    } else {
      const std::size_t at = random() % ref.size();
      index.remove(ref[at].key, ref[at].recno);
      ref.erase(ref.begin() + static_cast<std::ptrdiff_t>(at));
    }
    if (!ref.empty() && step % 50 == 0) {
      // A cursor left on an entry still finds its successor after changes.
      const IndexEntry& mark = ref[random() % ref.size()];
      ASSERT_TRUE(index.find(mark.key, mark.recno));
      const IndexEntry added{randomKey(random, c.keyLength), nextRecno++};
      index.insert(added.key, added.recno);
      ref.insert(std::lower_bound(ref.begin(), ref.end(), added, cmp), added);
      const auto successor = std::upper_bound(ref.begin(), ref.end(), IndexEntry{index.key(), index.recno()}, cmp);
      EXPECT_EQ(index.skip(1), successor != ref.end());
      if (successor != ref.end()) {
        EXPECT_EQ(index.recno(), successor->recno);
      }
    }
    if (step % 500 == 0 || step == c.operations) {
      const NtxWalk walk = walkNtx(path);
      ASSERT_EQ(firstDifference(walk.entries, ref), "") << "after step " << step;
      ASSERT_TRUE(walk.ordered && walk.sameDepthLeaves && walk.halfFullPages) << "after step " << step;
      ASSERT_TRUE(walk.writtenInSlotOrder) << "after step " << step;
    }
  }
  // Everything removed and the index closed: the pages let go are on the
  // free list, which feeds the next open's inserts; the file does not grow.
  for (const IndexEntry& e : ref) index.remove(e.key, e.recno);
  EXPECT_FALSE(index.goTop());
  index.close();
  index = NtxIndex::open(path, File::Access::ReadWrite, File::Share::Shared);
  const auto size = std::filesystem::file_size(path);
  for (std::uint32_t i = 1; i <= 50; ++i) index.insert(randomKey(random, c.keyLength), i);
  EXPECT_EQ(walkNtx(path).entries.size(), 50u);
  EXPECT_EQ(std::filesystem::file_size(path), size);
}

INSTANTIATE_TEST_SUITE_P(PageSizes, NtxRandomChanges,
                         ::testing::Values(RandomCase{200, false, 3000}, RandomCase{100, true, 4000},
                                           RandomCase{20, false, 6000}));

}  // namespace
}  // namespace gm::table
