#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "platform/codepage/pl852.h"
#include "platform/table/ntx_build.h"

namespace gm::table {
namespace {

struct SortCase {
  int keyLength;
  std::vector<int> varying;  // the places of the key's bytes that vary; the others are blank
  bool descending;
  bool unique;
};

// Keys over a few PL852 letters (A, A-ogonek, S-acute, Z-dot, blank) at a
// few places, so that many keys are equal or share long prefixes; a few
// entries are given twice and the records come in no particular order.
std::vector<IndexEntry> sample(const SortCase& c, std::mt19937& random) {
  static constexpr char kLetters[] = "A\xA4\x97\xBD ";
  std::uniform_int_distribution<int> letter(0, static_cast<int>(sizeof kLetters) - 2);
  std::vector<IndexEntry> entries;
  for (std::uint32_t recno = 1; recno <= 5000; ++recno) {
    std::string key(static_cast<std::size_t>(c.keyLength), ' ');
    for (const int at : c.varying) key[static_cast<std::size_t>(at)] = kLetters[letter(random)];
    entries.push_back({key, recno});
    if (recno % 20 == 0) entries.push_back(entries[random() % entries.size()]);
  }
  std::shuffle(entries.begin(), entries.end(), random);
  return entries;
}

// The order by the collation's own comparison: by key (reversed when
// descending), then record; the same entry once; with `unique` the lowest
// record of each key.
std::vector<std::tuple<std::string, std::uint32_t>> reference(std::vector<IndexEntry> entries, const SortCase& c) {
  std::sort(entries.begin(), entries.end(), [&](const IndexEntry& a, const IndexEntry& b) {
    const int byKey = codepage::compare(a.key, b.key) * (c.descending ? -1 : 1);
    return byKey != 0 ? byKey < 0 : a.recno < b.recno;
  });
  std::vector<std::tuple<std::string, std::uint32_t>> out;
  for (const IndexEntry& e : entries) {
    if (!out.empty() && std::get<0>(out.back()) == e.key && (c.unique || std::get<1>(out.back()) == e.recno)) continue;
    out.emplace_back(e.key, e.recno);
  }
  return out;
}

class NtxSort : public ::testing::TestWithParam<SortCase> {};

TEST_P(NtxSort, OrdersAsTheCollationDoes) {
  const SortCase& c = GetParam();
  std::mt19937 random(static_cast<unsigned>(c.keyLength));
  const std::vector<IndexEntry> entries = sample(c, random);
  const EntryBuffer buffer(c.keyLength, entries);
  std::vector<std::tuple<std::string, std::uint32_t>> sorted;
  for (const std::uint32_t at : sortEntries(buffer, c.descending, c.unique))
    sorted.emplace_back(std::string(buffer.key(at)), buffer.recno(at));
  EXPECT_EQ(sorted, reference(entries, c));
}

// Keys inside one window of weights, keys that differ only past it (in the
// second and a later window, and in the last byte), keys of one byte, and
// keys where most bytes are equal in every entry.
INSTANTIATE_TEST_SUITE_P(Keys, NtxSort,
                         ::testing::Values(SortCase{12, {0, 5, 11}, false, false},
                                           SortCase{12, {0, 5, 11}, true, true},
                                           SortCase{40, {3, 20, 39}, false, false},
                                           SortCase{40, {3, 20, 39}, true, false},
                                           SortCase{40, {17, 33}, false, true},
                                           SortCase{100, {50, 99}, true, true},
                                           SortCase{100, {0, 1, 2, 3, 60, 61, 62}, false, false},
                                           SortCase{1, {0}, false, false}, SortCase{1, {0}, true, true}),
                         [](const ::testing::TestParamInfo<SortCase>& info) {
                           const SortCase& c = info.param;
                           return "Key" + std::to_string(c.keyLength) + "Varying" + std::to_string(c.varying.size()) +
                                  (c.descending ? "Descending" : "") + (c.unique ? "Unique" : "");
                         });

TEST(NtxSortEmpty, GivesNothing) { EXPECT_TRUE(sortEntries(EntryBuffer(8), false, false).empty()); }

}  // namespace
}  // namespace gm::table
