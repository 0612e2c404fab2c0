/*
 * Compares the index with plain sorted lists: its entries as read from the file, its cursor in
 * both directions, and its seeks. Random entries come from fixed seeds, so a failing case can be
 * repeated. The smaller tests use a few hand-made entries to fix the edges: an empty index,
 * stepping past either end, duplicate keys, negative numbers and reopening. Each test makes its
 * files in its own temporary directory.
 */
#include "platform/table/ntx_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "ntx_test_support.h"
#include "platform/codepage/pl852.h"
#include "platform/table/ntx_key.h"
#include "platform/xbase/error.h"
#include "support/temp_dir.h"

namespace gm::table {
namespace {

using native::File;
using namespace testing;

// Both goTop and skip return false when there is no entry to stand on, so an empty index gives an
// empty list and nothing is read past the end.
std::vector<IndexEntry> cursorWalk(NtxIndex& index) {
  std::vector<IndexEntry> out;
  for (bool more = index.goTop(); more; more = index.skip(1)) out.push_back({index.key(), index.recno()});
  return out;
}

std::vector<IndexEntry> cursorWalkBack(NtxIndex& index) {
  std::vector<IndexEntry> out;
  for (bool more = index.goBottom(); more; more = index.skip(-1)) out.push_back({index.key(), index.recno()});
  // Turned round so that both walks can be compared with the same reference.
  std::reverse(out.begin(), out.end());
  return out;
}

struct OrderCase {
  bool unique;
  bool descending;
};

class NtxOrders : public ::testing::TestWithParam<OrderCase> {};

// One build, one index filled by inserts: both equal the reference, walked
// from the file and by the cursor in both directions.
TEST_P(NtxOrders, BuildEqualsInsertsAndTheReference) {
  const OrderCase c = GetParam();
  gm::testing::TempDir dir;
  std::mt19937 random(7);
  // 3000 keys of 12 bytes cannot fit in one page, which is why a depth of at least 2 is expected
  // below.
  const std::vector<IndexEntry> entries = randomEntries(random, 3000, 12);
  const IndexDefinition d = characterDefinition(12, c.unique, c.descending);
  const std::vector<IndexEntry> expected = referenceOrder(entries, c.descending, c.unique);

  NtxIndex built = NtxIndex::create(dir.file("built.ntx"), d, entries, File::Share::Shared);
  NtxIndex inserted = NtxIndex::create(dir.file("inserted.ntx"), d, std::vector<IndexEntry>{}, File::Share::Shared);
  for (const IndexEntry& e : entries) inserted.insert(e.key, e.recno);

  for (const std::string name : {"built.ntx", "inserted.ntx"}) {
    // Both indexes are still open here, so the inserts must be visible in the file without a
    // close. The two trees may differ in shape; only the entries and the tree rules have to agree.
    const NtxWalk walk = walkNtx(dir.file(name));
    EXPECT_EQ(firstDifference(walk.entries, expected), "") << name;
    EXPECT_TRUE(walk.ordered && walk.sameDepthLeaves && walk.halfFullPages) << name;
    EXPECT_GE(walk.depth, 2) << name;
  }
  EXPECT_EQ(firstDifference(cursorWalk(built), expected), "");
  EXPECT_EQ(firstDifference(cursorWalkBack(built), expected), "");
  EXPECT_EQ(firstDifference(cursorWalk(inserted), expected), "");
  EXPECT_EQ(firstDifference(cursorWalkBack(inserted), expected), "");
}

INSTANTIATE_TEST_SUITE_P(Orders, NtxOrders,
                         ::testing::Values(OrderCase{false, false}, OrderCase{true, false}, OrderCase{false, true},
                                           OrderCase{true, true}));

// The reference answer of a seek: the first entry not below the partial
// key (or, with `last`, the last one beginning with it when there is one).
struct Expected {
  bool found;
  std::size_t at;  // == size(): at the end
};

// Only the first key.size() bytes are compared, so a partial key equals each entry that begins
// with it. Take AA, AB, BA: "A" gives first = 0 and past = 2, so the answer is 0, or 1 with
// `last`. "AB1" would equal nothing and give the next entry, not found. A descending order flips
// the sign, and the same two searches then work on the reversed list.
Expected referenceSeek(const std::vector<IndexEntry>& ref, const std::string& key, bool descending, bool last) {
  auto compare = [&](const IndexEntry& e) {
    const int c = codepage::compareN(e.key.data(), key.data(), key.size());
    return descending ? -c : c;
  };
  const auto first = std::find_if(ref.begin(), ref.end(), [&](const IndexEntry& e) { return compare(e) >= 0; });
  const auto past = std::find_if(first, ref.end(), [&](const IndexEntry& e) { return compare(e) > 0; });
  const bool found = first != past;
  // `last` matters only when something was found; otherwise the position is that of the first
  // entry beyond the key, or size() if there is none.
  return {found, static_cast<std::size_t>((last && found ? past - 1 : first) - ref.begin())};
}

TEST(NtxIndex, SeekExactSoftPartialAndLastAgainstTheReference) {
  gm::testing::TempDir dir;
  std::mt19937 random(11);
  const std::vector<IndexEntry> entries = randomEntries(random, 2500, 8);
  // The empty probe matches every entry, so it must land on the first one, or on the last one with
  // `last`.
  std::vector<std::string> probes = {"", "\x01", "\xFF\xFF", "A", "\xA4", "Z\xBD", "zz", "\xBE\xBE\xBE"};
  for (int i = 0; i < 60; ++i) {
    probes.push_back(entries[random() % entries.size()].key);  // present
    // One to three of the eight characters, so that several entries, or none, may begin with it.
    probes.push_back(randomKey(random, 8).substr(0, 1 + random() % 3));  // partial, maybe absent
  }
  for (const bool descending : {false, true}) {
    const std::vector<IndexEntry> ref = referenceOrder(entries, descending, false);
    NtxIndex index = NtxIndex::create(dir.file("seek.ntx"), characterDefinition(8, false, descending), entries,
                                      File::Share::Shared);
    for (const std::string& probe : probes)
      for (const bool last : {false, true}) {
        const Expected want = referenceSeek(ref, probe, descending, last);
        SCOPED_TRACE("probe '" + probe + "' last " + std::to_string(last) + " descending " + std::to_string(descending));
        EXPECT_EQ(index.seek(probe, last), want.found);
        // ASSERT, because the checks of record and key below mean something only if both sides
        // agree on being at the end.
        ASSERT_EQ(index.eof(), want.at == ref.size());
        if (want.at < ref.size()) {
          EXPECT_EQ(index.recno(), ref[want.at].recno);
          EXPECT_EQ(index.key(), ref[want.at].key);
          // The cursor moves on from where the seek left it.
          if (want.at + 1 < ref.size()) {
            ASSERT_TRUE(index.skip(1));
            EXPECT_EQ(index.recno(), ref[want.at + 1].recno);
          }
        }
      }
  }
}

TEST(NtxIndex, FindPositionsOnTheEntryOrAtTheEnd) {
  gm::testing::TempDir dir;
  const IndexDefinition d = characterDefinition(3);
  // Equal keys are ordered by record number, so the order is AAA 1, AAA 3, BBB 2, whatever the
  // order given. That is why one step from AAA 3 reaches record 2.
  NtxIndex index = NtxIndex::create(dir.file("f.ntx"), d, {{"AAA", 3}, {"AAA", 1}, {"BBB", 2}}, File::Share::Shared);
  EXPECT_TRUE(index.find("AAA", 3));
  EXPECT_EQ(index.recno(), 3u);
  ASSERT_TRUE(index.skip(1));
  EXPECT_EQ(index.recno(), 2u);
  // Key and record both exist, but not together. Unlike seek, find does not stop on a nearby
  // entry.
  EXPECT_FALSE(index.find("AAA", 2));
  EXPECT_TRUE(index.eof());
}

TEST(NtxIndex, EndsOfTheCursor) {
  gm::testing::TempDir dir;
  NtxIndex index = NtxIndex::create(dir.file("e.ntx"), characterDefinition(2), std::vector<IndexEntry>{}, File::Share::Shared);
  EXPECT_FALSE(index.goTop());
  // An empty index is at both ends at once, and a failed step or seek leaves it so.
  EXPECT_TRUE(index.eof() && index.bof());
  EXPECT_FALSE(index.skip(-1));
  EXPECT_FALSE(index.seek("A"));
  EXPECT_TRUE(index.eof() && index.bof());

  index.insert("BB", 1);
  index.insert("AA", 2);
  // AA was inserted second but comes first, so the top is record 2.
  ASSERT_TRUE(index.goTop());
  EXPECT_FALSE(index.skip(-1));  // stays on the first entry
  EXPECT_TRUE(index.bof());
  EXPECT_EQ(index.recno(), 2u);
  ASSERT_TRUE(index.goBottom());
  EXPECT_FALSE(index.skip(1));
  EXPECT_TRUE(index.eof());
  EXPECT_FALSE(index.bof());
  // Past the last entry the record number is 0, yet the cursor can still step back onto that
  // entry.
  EXPECT_EQ(index.recno(), 0u);
  ASSERT_TRUE(index.skip(-1));  // from the end back to the last entry
  EXPECT_EQ(index.recno(), 1u);

  index.remove("AA", 2);
  index.remove("BB", 1);
  index.remove("BB", 1);  // absent: nothing
  EXPECT_FALSE(index.goTop());
  EXPECT_TRUE(index.bof());
}

// In the build, the lowest record of a key wins, not the first one listed: 4 is kept over 9. On
// insert, the entry already there wins, so record 1 is turned away although it is lower.
TEST(NtxIndex, UniqueOrderKeepsTheFirstRecordOfAKey) {
  gm::testing::TempDir dir;
  const IndexDefinition d = characterDefinition(2, true);
  NtxIndex built = NtxIndex::create(dir.file("u.ntx"), d, {{"KK", 9}, {"KK", 4}, {"AA", 5}}, File::Share::Shared);
  built.insert("KK", 1);
  built.insert("BB", 7);
  const std::vector<IndexEntry> want = {{"AA", 5}, {"BB", 7}, {"KK", 4}};
  EXPECT_EQ(firstDifference(cursorWalk(built), want), "");
}

TEST(NtxIndex, NumericKeysWithNegativesSortNumerically) {
  gm::testing::TempDir dir;
  IndexDefinition d;
  d.keyExpression = "AMOUNT";
  describeKey(xbase::Value::number(0, 9, 2), d);
  // 100000 with two decimals fills the nine characters exactly. -3 and -3.01 lie next to each
  // other, as they do in the sorted list, so a key that orders negatives the wrong way round would
  // show.
  const std::vector<double> numbers = {12.5, -3, 0, -1000.25, 999.99, -0.5, 7, -3.01, 100000};
  std::vector<IndexEntry> entries;
  for (std::size_t i = 0; i < numbers.size(); ++i)
    entries.push_back({makeKey(xbase::Value(numbers[i]), d), static_cast<std::uint32_t>(i + 1)});
  NtxIndex index = NtxIndex::create(dir.file("n.ntx"), d, entries, File::Share::Shared);
  std::vector<double> walked;
  // The record number leads back to the original number, so the lists can be compared exactly
  // without decoding a key.
  for (const IndexEntry& e : cursorWalk(index)) walked.push_back(numbers[e.recno - 1]);
  std::vector<double> sorted = numbers;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(walked, sorted);
  EXPECT_TRUE(index.seek(makeSeekKey(xbase::Value(-3.01), d)));
  EXPECT_EQ(numbers[index.recno() - 1], -3.01);
}

TEST(NtxIndex, ReopenedIndexKeepsItsDefinition) {
  gm::testing::TempDir dir;
  // The expressions are just stored text in this test: the key is handed over ready-made, and
  // neither expression names anything that exists here.
  IndexDefinition d = characterDefinition(5, true, true);
  d.forExpression = "QTY > 0";
  d.keyExpression = "UPPER(NAME)";
  NtxIndex::create(dir.file("d.ntx"), d, {{"ABCDE", 1}}, File::Share::Shared).close();
  NtxIndex index = NtxIndex::open(dir.file("d.ntx"), File::Access::ReadOnly, File::Share::Shared);
  EXPECT_EQ(index.definition().keyExpression, "UPPER(NAME)");
  EXPECT_EQ(index.definition().forExpression, "QTY > 0");
  EXPECT_EQ(index.definition().keyLength, 5);
  EXPECT_TRUE(index.definition().unique);
  EXPECT_TRUE(index.definition().descending);
  EXPECT_TRUE(index.seek("ABC"));
  // The index was opened read-only, so a change must raise an error.
  EXPECT_THROW(index.insert("XXXXX", 2), xbase::RuntimeError);  // read-only
}

}  // namespace
}  // namespace gm::table
